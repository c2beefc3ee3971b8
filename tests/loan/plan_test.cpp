// A property's repayment plan on plain data: its extras in the months Expand
// appends and in the months on screen, and the lower payment after an extra.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"
#include "loan/plan.h"
#include "loanrows.h"
#include "randomloans.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere::test {
namespace {

// The sample list's first property with 5,000 kept for month 12, expanded over a
// schedule without month rows: the kept extra is applied in the month it names.
TEST(PlanExtras, AreAppliedInTheMonthsExpandAppends)
{
    loan::Plan plan;
    plan.extras[12] = loan::Extra::of(5000);
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("Harbour View Flat", "185000", "4.2", "25", "997.04"), 0, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 300u);
    EXPECT_EQ(monthTexts(schedule.months[11]),
              (QStringList{"12", "181,087.06", "633.80", "5,363.24", "997.04"}));
    EXPECT_EQ(FormatAmount(schedule.months[11].extra), QStringLiteral("5,000.00"));
    EXPECT_EQ(totalTexts(schedule.totals),
              (QStringList{"105,732.40", "180,000.00", "290,732.40", "5,000.00"}));

    // Without a plan, Expand gives the figures it always gave.
    const loan::Schedule plain =
        loan::computeSchedule(propertyRow("Harbour View Flat", "185000", "4.2", "25", "997.04"), 0);
    EXPECT_EQ(plain.totals.extra, 0.0);
    EXPECT_EQ(monthTexts(plain.months[11]), (QStringList{"12", "181,087.06", "633.80", "363.24", "997.04"}));
}

// The months with a row and the months appended after them take their extras
// from the plan alike: with rows for months 1 to 3, the extras of months 2, 3
// and 5 are each repaid in full, 100 + 300 + 200 = 600 in all.
TEST(PlanExtras, MonthsOnScreenAndAppendedTakeThePlansExtras)
{
    loan::Plan plan;
    plan.extras[2] = loan::Extra::typed(QStringLiteral("100"));
    plan.extras[3] = loan::Extra::typed(QStringLiteral("300"));
    plan.extras[5] = loan::Extra::typed(QStringLiteral("200"));
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 3, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(schedule.months[0].extra, 0.0);
    EXPECT_EQ(schedule.months[1].extra, 100.0);
    EXPECT_EQ(schedule.months[2].extra, 300.0);
    EXPECT_EQ(schedule.months[3].extra, 0.0);
    EXPECT_EQ(schedule.months[4].extra, 200.0);
    EXPECT_EQ(schedule.totals.extra, 600.0);
}

// 100,000 at 6 % over a year, 20,000 extra in month 3: the payment of months 4 to
// 11 is the level payment of what is owed then over the nine months left.
TEST(LowerPayment, RepaysTheBalanceOverTheMonthsLeft)
{
    loan::Plan plan;
    plan.afterExtra = loan::AfterExtra::LowerPayment;
    plan.extras[3] = loan::Extra::typed(QStringLiteral("20000"));
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 12, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(FormatAmount(schedule.months[m].payment), QStringLiteral("8,606.64")) << "month " << m + 1;
    EXPECT_EQ(FormatAmount(schedule.months[3].balance), QStringLiteral("55,558.28"));
    for (int m = 3; m < 11; ++m)
        EXPECT_EQ(FormatAmount(schedule.months[m].payment), QStringLiteral("6,328.50")) << "month " << m + 1;
    EXPECT_EQ(monthTexts(schedule.months[11]),
              (QStringList{"12", "6,296.99", "31.48", "6,296.99", "6,328.47"}));
    EXPECT_EQ(totalTexts(schedule.totals), (QStringList{"2,776.39", "80,000.00", "102,776.39", "20,000.00"}));
}

// The lower payment is levelled from what is owed as carried, not as shown:
// 100,000 at 6 % over a year paying 8,606.64, 1,000 extra in month 10. Carried
// unrounded, 16,085.07199... is owed after month 10, and its level payment over
// the two months left, b × 0.005 / (1 − 1.005^−2), is 8,102.90516, so 8,102.91;
// levelled from the shown 16,085.07 it would be 8,102.90415, so 8,102.90.
TEST(LowerPayment, IsLevelledFromTheBalanceAsCarried)
{
    loan::Plan plan;
    plan.afterExtra = loan::AfterExtra::LowerPayment;
    plan.extras[10] = loan::Extra::typed(QStringLiteral("1000"));
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 12, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(FormatAmount(schedule.months[10].payment), QStringLiteral("8,102.91"));
}

// The level payment against figures worked out by hand, and the rounding to cents.
TEST(LowerPayment, LevelPaymentAndCents)
{
    EXPECT_EQ(FormatAmount(loan::levelPayment(55558.28, 0.005, 9)), QStringLiteral("6,328.50"));
    EXPECT_EQ(loan::levelPayment(900.0, 0.0, 9), 100.0); // without interest: balance / months left
    EXPECT_EQ(loan::roundToCents(0.125), 0.13);          // an exact half cent goes away from zero
    EXPECT_EQ(loan::roundToCents(-0.125), -0.13);
    EXPECT_EQ(loan::roundToCents(1.005), 1.0); // 1.005 is 1.00499999... in binary
    EXPECT_EQ(loan::roundToCents(6328.4999), 6328.5);
}

// For random loans and extras in both modes: the loan ends at or before its
// term, the totals reconcile with the months and the loan, and the same inputs
// give the same schedule again.
TEST(PlanProperty, EveryLoanEndsWithItsTermAndItsTotalsReconcile)
{
    RandomLoans loans(20261218);
    const LoanRanges ranges{1000, 2000000, 15, 40, true};
    for (int i = 0; i < 300; ++i) {
        const RandomLoan loan = loans.next(ranges);
        const PropertyRow first = propertyRow("A", QByteArray::number(loan.amount, 'f', 2).constData(),
                                              QByteArray::number(loan.rate, 'f', 2).constData(),
                                              QByteArray::number(loan.years, 'f', 3).constData(), "");
        PropertyRow withPayment = first;
        withPayment.field(InfoCol::Payment) = FormatAmount(loan::monthlyPayment(first));
        loan::Plan plan;
        plan.afterExtra = i % 2 ? loan::AfterExtra::LowerPayment : loan::AfterExtra::ShorterTerm;
        const int term = static_cast<int>(loan::roundHalfToEven(loan.years * 12));
        for (int e = loans.pick(0, 4); e > 0; --e)
            plan.extras[loans.pick(1, term)] =
                loan::Extra::typed(FormatAmount(loans.uniform(1, loan.amount / 3)));
        const loan::Schedule schedule = loan::computeSchedule(withPayment, 0, plan);
        ASSERT_FALSE(schedule.failure) << i;
        const int paidOff = static_cast<int>(schedule.months.size());
        ASSERT_LE(paidOff, term) << i;
        EXPECT_EQ(schedule.balanceAfter, 0.0) << i;
        double interest = 0, capital = 0, extra = 0;
        for (const loan::MonthFigures& month : schedule.months) {
            interest += month.interest;
            capital += month.capital;
            extra += month.extra;
            ASSERT_GE(month.payment, 0.0) << i << " month " << month.month;
        }
        EXPECT_NEAR(capital, loan.amount, 1e-6 * loan.amount) << i;
        EXPECT_NEAR(schedule.totals.extra, extra, 1e-6 * loan.amount) << i;
        EXPECT_NEAR(schedule.totals.interest, interest, 1e-6 * loan.amount) << i;
        EXPECT_NEAR(schedule.totals.payments, schedule.totals.interest + capital, 1e-6 * loan.amount) << i;
        const loan::Schedule again = loan::computeSchedule(withPayment, 0, plan);
        ASSERT_EQ(again.months.size(), schedule.months.size());
        EXPECT_EQ(again.totals.payments, schedule.totals.payments);
    }
}

TEST(PlanExtras, BelowZeroAreRefusedNamingTheMonth)
{
    loan::Plan plan;
    plan.extras[7] = loan::Extra::typed(QStringLiteral("-50000"));
    EXPECT_THROW(
        {
            try {
                loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 0, plan);
            } catch (const CellValueError& error) {
                EXPECT_EQ(error.message(),
                          QStringLiteral("The \u201cExtra\u201d of month 7 is \u201c-50000\u201d: "
                                         "an extra repayment cannot be below 0."));
                throw;
            }
        },
        CellValueError);
    // A month with a row too.
    loan::Plan onScreen;
    onScreen.extras[2] = loan::Extra::typed(QStringLiteral("-1"));
    EXPECT_THROW(loan::computeSchedule(propertyRow("A", "100000", "6", "1", "8,606.64"), 3, onScreen),
                 CellValueError);
}

} // namespace
} // namespace quillmere::test
