// The yearly allowance for extra repayments: how much a year allows, and each
// year's extras against it, in calendar years and in contract years.

#include "loan/allowance.h"

#include <gtest/gtest.h>

#include <QDate>

namespace quillmere::test {
namespace {

using loan::AllowanceYear;
using loan::AllowanceYearFigures;

TEST(Allowance, IsThePercentOfTheLoanAmountToTheCent)
{
    EXPECT_EQ(loan::yearlyAllowance(5, 200000), 10000.00);     // 200,000 × 5 / 100
    EXPECT_EQ(loan::yearlyAllowance(5, 184650.46), 9232.52);   // 9,232.523
    EXPECT_EQ(loan::yearlyAllowance(2.5, 123456.78), 3086.42); // 3,086.4195
    EXPECT_EQ(loan::yearlyAllowance(10, 0.05), 0.01);          // 0.005, half up
    EXPECT_EQ(loan::yearlyAllowance(0, 200000), 0.0);
    EXPECT_EQ(loan::yearlyAllowance(100, 1234.56), 1234.56);
}

// Extras on a loan whose month 1 is April 2025, against 10,000.00 a year:
//   month 3 (June 2025) 6,000, month 9 (December 2025) 5,000,
//   month 10 (January 2026) 10,000,
//   month 24 (March 2027) 4,000, month 30 (September 2027) 8,000.
const std::map<int, double> kExtras = {{3, 6000}, {9, 5000}, {10, 10000}, {24, 4000}, {30, 8000}};

TEST(Allowance, CalendarYearsFromTheStartMonth)
{
    const loan::AllowanceYears result =
        loan::allowanceYears(kExtras, 10000, AllowanceYear::Calendar, QDate(2025, 4, 1));
    EXPECT_EQ(result.counted, AllowanceYear::Calendar);
    EXPECT_FALSE(result.calendarWithoutStart);
    const std::vector<AllowanceYearFigures> expected = {
        // April to December 2025 are months 1 to 9, a part year with the whole allowance:
        // 6,000 + 5,000 = 11,000, above 10,000 from month 9 on, 1,000 over.
        {2025, 1, 9, 11000, 10000, 9, 1000},
        // January 2026 is month 10 (1 + 9), December month 21: exactly the allowance is
        // not over it.
        {2026, 10, 21, 10000, 10000, 0, 0},
        // 2027 is months 22 to 33: 4,000 + 8,000 = 12,000 of 10,000.00 allowed, passed in
        // month 30, 2,000.00 over.
        {2027, 22, 33, 12000, 10000, 30, 2000},
    };
    EXPECT_EQ(result.years, expected);
}

TEST(Allowance, ContractYearsFromMonthOne)
{
    const std::vector<AllowanceYearFigures> expected = {
        // Months 1 to 12: 6,000 + 5,000 + 10,000 = 21,000; the running sum is 11,000
        // after month 9, above 10,000 there; 11,000 over.
        {1, 1, 12, 21000, 10000, 9, 11000},
        {2, 13, 24, 4000, 10000, 0, 0},
        {3, 25, 36, 8000, 10000, 0, 0},
    };
    const loan::AllowanceYears contract =
        loan::allowanceYears(kExtras, 10000, AllowanceYear::Contract, QDate());
    EXPECT_EQ(contract.counted, AllowanceYear::Contract);
    EXPECT_FALSE(contract.calendarWithoutStart);
    EXPECT_EQ(contract.years, expected);
    // A start month does not change contract years.
    EXPECT_EQ(loan::allowanceYears(kExtras, 10000, AllowanceYear::Contract, QDate(2025, 4, 1)).years,
              expected);

    // Calendar years without a start month: contract years, and it is said.
    const loan::AllowanceYears noStart =
        loan::allowanceYears(kExtras, 10000, AllowanceYear::Calendar, QDate());
    EXPECT_EQ(noStart.counted, AllowanceYear::Contract);
    EXPECT_TRUE(noStart.calendarWithoutStart);
    EXPECT_EQ(noStart.years, expected);
}

TEST(Allowance, AStartInJanuaryMakesCalendarYearsOfTwelveMonths)
{
    const loan::AllowanceYears result = loan::allowanceYears(std::map<int, double>{{12, 100}, {13, 200}}, 150,
                                                             AllowanceYear::Calendar, QDate(2030, 1, 15));
    const std::vector<AllowanceYearFigures> expected = {{2030, 1, 12, 100, 150, 0, 0},
                                                        {2031, 13, 24, 200, 150, 13, 50}};
    EXPECT_EQ(result.years, expected);
}

TEST(Allowance, SumsCentsAndLeavesOutWhatIsNoExtra)
{
    // Three extras of 3,333.333, each 3,333.33: 9,999.99, under 10,000.00; 0.01 more is
    // exactly the allowance; another 0.01 goes 0.01 over it, in month 5.
    const std::map<int, double> extras = {{1, 3333.333}, {2, 3333.333}, {3, 3333.333}, {4, 0.01},
                                          {5, 0.01},     {6, 0},        {7, -50},      {0, 99999}};
    const loan::AllowanceYears result = loan::allowanceYears(extras, 10000, AllowanceYear::Contract, QDate());
    ASSERT_EQ(result.years.size(), 1u);
    EXPECT_EQ(result.years[0].extras, 10000.01);
    EXPECT_EQ(result.years[0].passedInMonth, 5);
    EXPECT_EQ(result.years[0].over, 0.01);
    EXPECT_TRUE(
        loan::allowanceYears(std::map<int, double>{}, 10000, AllowanceYear::Contract, QDate()).years.empty());
}

TEST(Allowance, OverARunsMonths)
{
    // The extras the months applied, 7,000 and 4,000 in contract year 1.
    std::vector<loan::MonthFigures> months(14);
    for (std::size_t i = 0; i < months.size(); ++i) {
        months[i].month = static_cast<int>(i) + 1;
    }
    months[1].extra = 7000;
    months[10].extra = 4000;
    months[13].extra = 500;
    const loan::AllowanceYears result = loan::allowanceYears(months, 10000, AllowanceYear::Contract, QDate());
    const std::vector<AllowanceYearFigures> expected = {{1, 1, 12, 11000, 10000, 11, 1000},
                                                        {2, 13, 24, 500, 10000, 0, 0}};
    EXPECT_EQ(result.years, expected);
}

} // namespace
} // namespace quillmere::test
