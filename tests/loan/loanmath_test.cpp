#include "loan/loanmath.h"

#include "common/error.h"
#include "randomloans.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere::test {
namespace {

struct RoundingCase {
    double value;
    double rounded;
};

void PrintTo(const RoundingCase& c, std::ostream* os)
{
    *os << c.value;
}

class RoundHalfToEvenTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundHalfToEvenTest, RoundsHalvesToTheEvenNeighbour)
{
    EXPECT_EQ(loan::roundHalfToEven(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundHalfToEvenTest,
                         ::testing::Values(RoundingCase{13.5, 14}, RoundingCase{30.5, 30},
                                           RoundingCase{14.5, 14}, RoundingCase{0.5, 0}, RoundingCase{1.5, 2},
                                           RoundingCase{-2.5, -2}, RoundingCase{-3.5, -4},
                                           RoundingCase{-0.5, 0}, RoundingCase{2.4999999999999996, 2},
                                           RoundingCase{2.5000000000000004, 3}, RoundingCase{87.6, 88},
                                           RoundingCase{32767.5, 32768}, RoundingCase{-32768.5, -32768},
                                           RoundingCase{1e300, 1e300},
                                           RoundingCase{4503599627370497.0, 4503599627370497.0}));

// How the last month of the term ends a loan of 100000 at 0.5 % a month over 12
// months, whatever the payment: it pays the balance and its interest, and nothing
// is left owed.
struct TermEndCase {
    const char* name;
    double payment;
    int termMonths;
    int lastMonth;      // the month that clears the loan
    bool paymentRaised; // the last payment is more than the payment given
};

void PrintTo(const TermEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class TermEndTest : public ::testing::TestWithParam<TermEndCase> {};

TEST_P(TermEndTest, TheLoanEndsWithItsTerm)
{
    const TermEndCase& c = GetParam();
    loan::ScheduleRun run(100000, 0.005, c.payment, c.termMonths);
    for (int month = 1; month < c.lastMonth; ++month) {
        run.step();
        ASSERT_GT(run.balance(), 0.0) << "month " << month;
    }
    const double left = run.balance();
    const loan::MonthFigures& last = run.step();
    EXPECT_EQ(last.month, c.lastMonth);
    EXPECT_EQ(last.capital, left);
    EXPECT_EQ(last.payment, left + left * 0.005);
    EXPECT_EQ(last.payment > c.payment, c.paymentRaised);
    EXPECT_EQ(run.balance(), 0.0);
    EXPECT_NEAR(run.totals().capital, 100000.0, 1e-6);

    // Months past the end repay nothing and cost nothing.
    for (int month = c.lastMonth + 1; month <= c.lastMonth + 3; ++month) {
        const loan::MonthFigures& after = run.step(500);
        EXPECT_EQ(after.payment, 0.0) << "month " << month;
        EXPECT_EQ(after.capital, 0.0) << "month " << month;
        EXPECT_EQ(after.extra, 0.0) << "month " << month;
        EXPECT_EQ(run.balance(), 0.0) << "month " << month;
    }
    EXPECT_NEAR(run.totals().payments, run.totals().interest + 100000.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Payments, TermEndTest,
                         ::testing::Values(
                             // The annuity payment rounded to the cent is a little below the exact one:
                             // month 12 pays the 8,563.86 left and its 42.82 of interest.
                             TermEndCase{"AnnuityRoundedToTheCent", 8606.64, 12, 12, true},
                             // A payment that does not even cover the interest: the balance grows, and
                             // the last month pays all of it.
                             TermEndCase{"PaymentTooLowToRepay", 100, 12, 12, true},
                             // A payment above the annuity repays the loan before the term ends.
                             TermEndCase{"PaymentAboveTheAnnuity", 10000, 12, 11, false},
                             // A term below one month is over at once: the first month pays everything.
                             TermEndCase{"TermOfNoMonths", 8606.64, 0, 1, true},
                             TermEndCase{"NegativeTerm", 8606.64, -5, 1, true}),
                         [](const ::testing::TestParamInfo<TermEndCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ScheduleRunTest, NegativeLoanIsNotEndedByTheTerm)
{
    loan::ScheduleRun run(-1000, 0.01, 100, 1);
    const loan::MonthFigures& month = run.step();
    EXPECT_FALSE(month.counted());
    EXPECT_EQ(run.balance(), -1000.0);
    EXPECT_EQ(run.totals().payments, 0.0);
}

TEST(ScheduleRunTest, ExtraIsAppliedUpToWhatIsStillOwed)
{
    loan::ScheduleRun run(1000, 0.01, 100, 12);
    const loan::MonthFigures& month = run.step(5000);
    EXPECT_EQ(month.capital, 1000.0);
    EXPECT_EQ(month.extra, 910.0);
    EXPECT_EQ(run.balance(), 0.0);
    EXPECT_EQ(run.totals().payments, 1010.0);
    EXPECT_EQ(run.totals().capital + run.totals().extra, 1000.0);
    // Nothing more is owed: a later extra repays nothing.
    EXPECT_EQ(run.step(300).extra, 0.0);
    EXPECT_EQ(run.totals().extra, 910.0);
}

TEST(ScheduleRunTest, NegativeBalanceTakesNoExtra)
{
    loan::ScheduleRun run(-1000, 0.01, 100, 12);
    const loan::MonthFigures& month = run.step(500);
    EXPECT_FALSE(month.counted());
    EXPECT_EQ(month.extra, 0.0);
    EXPECT_EQ(run.balance(), -1000.0);
    EXPECT_EQ(run.totals().payments, 0.0);
}

TEST(ScheduleRunTest, GuardsNameTheMonthAndTheFigure)
{
    loan::ScheduleRun run(1e308, 1e-10, -1e308, 12);
    try {
        run.step();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The schedule cannot be computed: the balance after month 1 is too large."));
    }
}

// The arithmetic alone, over many random loans: every loan is repaid by the end
// of its term, the capital and the extras then add up to the loan amount, and the
// payments are always the interest, the capital and the extras.
TEST(ScheduleRunTest, TotalsAddUpToTheCentForRandomLoans)
{
    RandomLoans loans(7211);
    for (int loanIndex = 0; loanIndex < 2000; ++loanIndex) {
        SCOPED_TRACE(loanIndex);
        const auto [amount, rate, years] = loans.next({100, 5000000, 25, 40, false});
        const loan::PaymentResult payment = loan::annuityPayment(amount, rate, years);
        ASSERT_TRUE(payment.ok());
        // The schedule reads the payment as shown, to the cent.
        const int term = static_cast<int>(years) * 12;
        loan::ScheduleRun run(amount, loan::scheduleMonthlyRate(rate),
                              std::round(payment.payment * 100) / 100, term);
        const int months = term + loans.pick(0, 3);
        std::vector<double> extras(static_cast<std::size_t>(months + 1), 0.0);
        for (int e = loans.pick(0, 4); e > 0; --e)
            extras[static_cast<std::size_t>(loans.pick(1, months))] = loans.extra(5, amount / 20, amount);
        for (int month = 1; month <= months; ++month) {
            const double extra = extras[static_cast<std::size_t>(month)];
            const loan::MonthFigures& figures = extra != 0.0 ? run.step(extra) : run.step();
            ASSERT_GE(run.balance(), 0.0) << "month " << month;
            ASSERT_LE(figures.extra, extra > 0 ? extra : 0.0) << "month " << month;
            const loan::ScheduleTotals& t = run.totals();
            ASSERT_LT(std::fabs(t.payments - (t.interest + t.capital + t.extra)), 0.005) << "month " << month;
        }
        EXPECT_EQ(run.balance(), 0.0);
        EXPECT_LT(std::fabs(run.totals().capital + run.totals().extra - amount), 0.005);
    }
}

} // namespace
} // namespace quillmere::test
