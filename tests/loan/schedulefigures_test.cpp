// The loan commands on plain data: the payment and the schedule's months and
// totals from the first property's texts, with no grid.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"
#include "loan/plan.h"
#include "loanrows.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

PropertyRow firstProperty(const char* amount, const char* rate, const char* years, const char* payment)
{
    return propertyRow(QStringLiteral("Harbour View Flat"), amount, rate, years, payment);
}

TEST(MonthlyPayment, IsTheAnnuityOfTheFirstProperty)
{
    EXPECT_EQ(FormatAmount(loan::monthlyPayment(firstProperty("100000", "6", "1", ""))),
              QStringLiteral("8,606.64"));
    EXPECT_THROW(loan::monthlyPayment(firstProperty("100000", "six", "1", "")), CellValueError);
    EXPECT_THROW(loan::monthlyPayment(firstProperty("100000", "6", "0", "")), ArithmeticError);
}

TEST(ComputeSchedule, AFreshScheduleAppendsEveryCountedMonthOfTheTerm)
{
    const loan::Schedule schedule = loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 0);
    // Month, balance, interest, capital and payment, from the closed form of the
    // annuity at 0.5 % a month: the balance at the start of month k is
    // 100,000 * 1.005^(k-1) - 8,606.64 * (1.005^(k-1) - 1) / 0.005, its interest a
    // 0.5 % of it; the last month pays what is left and its interest.
    const QList<QStringList> expected = {
        {"1", "100,000.00", "500.00", "8,106.64", "8,606.64"},
        {"2", "91,893.36", "459.47", "8,147.17", "8,606.64"},
        {"3", "83,746.19", "418.73", "8,187.91", "8,606.64"},
        {"4", "75,558.28", "377.79", "8,228.85", "8,606.64"},
        {"5", "67,329.43", "336.65", "8,269.99", "8,606.64"},
        {"6", "59,059.44", "295.30", "8,311.34", "8,606.64"},
        {"7", "50,748.09", "253.74", "8,352.90", "8,606.64"},
        {"8", "42,395.19", "211.98", "8,394.66", "8,606.64"},
        {"9", "34,000.53", "170.00", "8,436.64", "8,606.64"},
        {"10", "25,563.89", "127.82", "8,478.82", "8,606.64"},
        {"11", "17,085.07", "85.43", "8,521.21", "8,606.64"},
        {"12", "8,563.86", "42.82", "8,563.86", "8,606.68"},
    };
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), static_cast<std::size_t>(expected.size()));
    for (std::size_t i = 0; i < schedule.months.size(); ++i) {
        EXPECT_EQ(monthTexts(schedule.months[i]), expected[static_cast<qsizetype>(i)]) << "month " << i + 1;
    }
    // Eleven payments of 8,606.64 and the last of 8,606.68 repay the 100,000.00.
    EXPECT_EQ(FormatAmount(schedule.totals.interest), QStringLiteral("3,279.72"));
    EXPECT_EQ(FormatAmount(schedule.totals.capital), QStringLiteral("100,000.00"));
    EXPECT_EQ(FormatAmount(schedule.totals.payments), QStringLiteral("103,279.72"));
    EXPECT_EQ(schedule.totals.extra, 0.0);
}

// The run covers the term, or the month rows on screen when there are more, and
// appends no month past both.
TEST(ComputeSchedule, ExtrasOfTheRowsOnScreenAreRepaidAndTheRunCoversTheTermOrThoseRows)
{
    loan::Plan plan;
    plan.extras[3] = loan::Extra::typed(QStringLiteral("10000"));
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 12, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(monthTexts(schedule.months[2]),
              (QStringList{"3", "83,746.19", "418.73", "18,187.91", "8,606.64"}));
    EXPECT_EQ(schedule.totals.extra, 10000.0);

    const loan::Schedule longer =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 19, plan);
    ASSERT_FALSE(longer.failure);
    ASSERT_EQ(longer.months.size(), 19u);
    EXPECT_EQ(monthTexts(longer.months.back()), (QStringList{"19", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(longer.totals.capital + longer.totals.extra, 100000.0);
}

TEST(ComputeSchedule, MonthsOutsideTheLoanShowZerosOnScreenAndAreNotAppended)
{
    // A negative loan: months 1 to 3 have rows, which show zeros; no month after them is appended.
    const loan::Schedule schedule = loan::computeSchedule(firstProperty("-1000", "6", "1", "100"), 3);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 3u);
    EXPECT_EQ(monthTexts(schedule.months[1]), (QStringList{"2", "0", "0", "0", "0"}));
    EXPECT_EQ(schedule.totals.payments, 0.0);
}

TEST(ComputeSchedule, AFailingMonthKeepsTheMonthsBeforeItAndNoTotals)
{
    loan::Plan plan;
    plan.extras[5] = loan::Extra::typed(QStringLiteral("five"));
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 12, plan);
    ASSERT_TRUE(schedule.failure);
    EXPECT_EQ(schedule.months.size(), 4u);
    try {
        std::rethrow_exception(schedule.failure);
    } catch (const CellValueError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral(
                      "The \u201cExtra\u201d of month 5 holds \u201cfive\u201d, which is not a number."));
    }
    EXPECT_EQ(schedule.totals.payments, 0.0);
}

TEST(ComputeSchedule, InputsThatAreNoNumbersFailBeforeAnyMonth)
{
    EXPECT_THROW(loan::computeSchedule(firstProperty("100000", "6", "1", ""), 0), CellValueError);
    EXPECT_THROW(loan::computeSchedule(firstProperty("100000", "6", "3000", "1"), 0), ArithmeticError);
}

// One term rule for Calculate Payment and Expand: years × 12 rounded to whole
// months, halves to the even neighbour, within what a schedule counts; a
// positive term below one month is refused.
struct TermCase {
    const char* name;
    double years;
    int months;
    loan::TermFault fault;
};

void PrintTo(const TermCase& c, std::ostream* os)
{
    *os << c.name;
}

class TermOfYearsTest : public ::testing::TestWithParam<TermCase> {};

TEST_P(TermOfYearsTest, CountsWholeMonths)
{
    const TermCase& c = GetParam();
    const loan::TermMonths term = loan::termOfYears(c.years);
    EXPECT_EQ(term.fault, c.fault);
    if (c.fault == loan::TermFault::None) {
        EXPECT_EQ(term.months, c.months);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Years, TermOfYearsTest,
    ::testing::Values(TermCase{"OneYear", 1, 12, loan::TermFault::None},
                      // 0.0834 × 12 = 1.0008 months: one month.
                      TermCase{"JustOverOneMonth", 0.0834, 1, loan::TermFault::None},
                      // 0.125 × 12 = 1.5 goes to 2, 0.375 × 12 = 4.5 to 4; 0.2083 × 12 = 2.4996 to 2.
                      TermCase{"HalfUpToEven", 0.125, 2, loan::TermFault::None},
                      TermCase{"HalfDownToEven", 0.375, 4, loan::TermFault::None},
                      TermCase{"JustBelowAHalf", 0.2083, 2, loan::TermFault::None},
                      // 0.08 × 12 = 0.96 and 0.05 × 12 = 0.6 months: less than one month.
                      TermCase{"NearlyOneMonth", 0.08, 0, loan::TermFault::ShorterThanOneMonth},
                      TermCase{"AboveHalfAMonth", 0.05, 0, loan::TermFault::ShorterThanOneMonth},
                      // No term and a negative one are no fault of the rule: the run ends at once.
                      TermCase{"NoTerm", 0, 0, loan::TermFault::None},
                      TermCase{"Negative", -5, -60, loan::TermFault::None},
                      // 2730.5 × 12 = 32,766; 2730.625 × 12 = 32,767.5 goes to 32,768, one too many.
                      TermCase{"LongestButOne", 2730.5, 32766, loan::TermFault::None},
                      TermCase{"HalfAboveTheLongest", 2730.625, 0, loan::TermFault::TooLong},
                      TermCase{"BeyondAnyNumber", 1e308, 0, loan::TermFault::TooLong},
                      // -2730.625 × 12 = -32,767.5 goes to -32,768, the lowest a schedule counts;
                      // -2730.75 × 12 = -32,769 is below it.
                      TermCase{"LowestByHalvesToEven", -2730.625, -32768, loan::TermFault::None},
                      TermCase{"BelowTheLowest", -2730.75, 0, loan::TermFault::TooNegative}),
    [](const ::testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

TEST(TermOfYears, ATermBelowOneMonthIsRefusedByCalculatePaymentAndExpand)
{
    for (const char* years : {"0.05", "0.08"}) {
        SCOPED_TRACE(years);
        try {
            loan::monthlyPayment(firstProperty("1200", "12", years, ""));
            ADD_FAILURE() << "Calculate Payment gave a payment";
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("The payment cannot be computed: the term of %1 years is "
                                     "shorter than one month.")
                          .arg(QLatin1String(years)));
        }
        try {
            loan::computeSchedule(firstProperty("1200", "12", years, "1,212.00"), 0);
            ADD_FAILURE() << "Expand gave a schedule";
        } catch (const ArithmeticError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The term of %1 years is shorter than one month: the "
                                                      "schedule counts whole months.")
                                           .arg(QLatin1String(years)));
        }
    }

    // 0.0834 years is one month. Without interest the payment is 1,200 / 1.0008
    // (the months kept as a real number) = 1,199.04; at 12 % a year (1 % a month)
    // the one month pays the 1,200.00 and its 12.00 of interest.
    EXPECT_EQ(FormatAmount(loan::monthlyPayment(firstProperty("1200", "0", "0.0834", ""))),
              QStringLiteral("1,199.04"));
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("1200", "12", "0.0834", "1,212.00"), 0);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 1u);
    EXPECT_EQ(monthTexts(schedule.months[0]),
              (QStringList{"1", "1,200.00", "12.00", "1,200.00", "1,212.00"}));
    EXPECT_EQ(schedule.balanceAfter, 0.0);
}

} // namespace
} // namespace quillmere::test
