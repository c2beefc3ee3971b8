// The loan commands on plain data: the payment and the schedule's months and
// totals from the first property's texts, with no grid.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"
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
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 1, {});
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
    QList<QString> extras(12);
    extras[2] = QStringLiteral("10000");
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 13, extras);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(monthTexts(schedule.months[2]),
              (QStringList{"3", "83,746.19", "418.73", "18,187.91", "8,606.64"}));
    EXPECT_EQ(schedule.totals.extra, 10000.0);

    extras.resize(19);
    const loan::Schedule longer =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 20, extras);
    ASSERT_FALSE(longer.failure);
    ASSERT_EQ(longer.months.size(), 19u);
    EXPECT_EQ(monthTexts(longer.months.back()), (QStringList{"19", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(longer.totals.capital + longer.totals.extra, 100000.0);
}

TEST(ComputeSchedule, MonthsOutsideTheLoanShowZerosOnScreenAndAreNotAppended)
{
    // A negative loan: months 1 to 3 have rows, which show zeros; no month after them is appended.
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("-1000", "6", "1", "100"), 4, QList<QString>(3));
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 3u);
    EXPECT_EQ(monthTexts(schedule.months[1]), (QStringList{"2", "0", "0", "0", "0"}));
    EXPECT_EQ(schedule.totals.payments, 0.0);
}

TEST(ComputeSchedule, AFailingMonthKeepsTheMonthsBeforeItAndNoTotals)
{
    QList<QString> extras(12);
    extras[4] = QStringLiteral("five");
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 13, extras);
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
    EXPECT_THROW(loan::computeSchedule(firstProperty("100000", "6", "1", ""), 1, {}), CellValueError);
    EXPECT_THROW(loan::computeSchedule(firstProperty("100000", "6", "3000", "1"), 1, {}), ArithmeticError);
}

} // namespace
} // namespace quillmere::test
