// The loan commands on plain data: the payment and the schedule's months and
// totals from the first property's texts, with no grid.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

PropertyRow firstProperty(const char* amount, const char* rate, const char* years, const char* payment)
{
    PropertyRow row;
    row.field(InfoCol::Name) = QStringLiteral("Harbour View Flat");
    row.field(InfoCol::LoanAmount) = QString::fromLatin1(amount);
    row.field(InfoCol::Rate) = QString::fromLatin1(rate);
    row.field(InfoCol::Years) = QString::fromLatin1(years);
    row.field(InfoCol::Payment) = QString::fromLatin1(payment);
    return row;
}

QStringList texts(const loan::MonthFigures& month)
{
    loan::MonthRowTexts formatter;
    const auto& row = formatter.texts(month);
    return QStringList(row.begin(), row.end());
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
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(texts(schedule.months.front()),
              (QStringList{"1", "100,000.00", "500.00", "8,106.64", "8,606.64"}));
    EXPECT_EQ(schedule.months.back().month, 12);

    // The months and totals are those of the month-by-month run of the loan.
    loan::ScheduleRun run(100000, loan::scheduleMonthlyRate(6), 8606.64, 12);
    for (const loan::MonthFigures& month : schedule.months) {
        const loan::MonthFigures& expected = run.step();
        EXPECT_EQ(month.balance, expected.balance) << "month " << month.month;
        EXPECT_EQ(month.payment, expected.payment) << "month " << month.month;
    }
    EXPECT_EQ(schedule.totals.interest, run.totals().interest);
    EXPECT_EQ(schedule.totals.payments, run.totals().payments);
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
    EXPECT_EQ(texts(schedule.months[2]), (QStringList{"3", "83,746.19", "418.73", "18,187.91", "8,606.64"}));
    EXPECT_EQ(schedule.totals.extra, 10000.0);

    extras.resize(19);
    const loan::Schedule longer =
        loan::computeSchedule(firstProperty("100000", "6", "1", "8,606.64"), 20, extras);
    ASSERT_FALSE(longer.failure);
    ASSERT_EQ(longer.months.size(), 19u);
    EXPECT_EQ(texts(longer.months.back()), (QStringList{"19", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(longer.totals.capital + longer.totals.extra, 100000.0);
}

TEST(ComputeSchedule, MonthsOutsideTheLoanShowZerosOnScreenAndAreNotAppended)
{
    // A negative loan: months 1 to 3 have rows, which show zeros; no month after them is appended.
    const loan::Schedule schedule =
        loan::computeSchedule(firstProperty("-1000", "6", "1", "100"), 4, QList<QString>(3));
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 3u);
    EXPECT_EQ(texts(schedule.months[1]), (QStringList{"2", "0", "0", "0", "0"}));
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
