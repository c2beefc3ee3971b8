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

// The last month of a one-year loan: the payment covers the balance and its
// interest, so it is lowered to exactly that and nothing is left owed.
TEST(ScheduleRunTest, LastPaymentLeavesExactlyNothingOwed)
{
    loan::ScheduleRun run(100000, 0.005, 8606.64);
    for (int month = 1; month <= 12; ++month)
        run.step();
    const double left = run.balance();
    EXPECT_NEAR(left, 0.0366, 0.0005); // shown as 0.04
    const loan::MonthFigures& last = run.step();
    EXPECT_EQ(last.capital, left);
    EXPECT_EQ(last.payment, left + left * 0.005);
    EXPECT_EQ(run.balance(), 0.0);
    const loan::MonthFigures& after = run.step();
    EXPECT_EQ(after.payment, 0.0);
    EXPECT_EQ(after.capital, 0.0);
    EXPECT_EQ(run.balance(), 0.0);
    EXPECT_EQ(run.totals().extra, 0.0);
}

TEST(ScheduleRunTest, ExtraIsAppliedUpToWhatIsStillOwed)
{
    loan::ScheduleRun run(1000, 0.01, 100);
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
    loan::ScheduleRun run(-1000, 0.01, 100);
    const loan::MonthFigures& month = run.step(500);
    EXPECT_FALSE(month.counted());
    EXPECT_EQ(month.extra, 0.0);
    EXPECT_EQ(run.balance(), -1000.0);
    EXPECT_EQ(run.totals().payments, 0.0);
}

TEST(ScheduleRunTest, GuardsNameTheMonthAndTheFigure)
{
    loan::ScheduleRun run(1e308, 1e-10, -1e308);
    try {
        run.step();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The schedule cannot be computed: the balance after month 1 is too large."));
    }
}

// The arithmetic alone, over many random loans: once the loan is repaid, the
// capital and the extras add up to the loan amount, and the payments are always
// the interest, the capital and the extras.
TEST(ScheduleRunTest, TotalsAddUpToTheCentForRandomLoans)
{
    RandomLoans loans(7211);
    int repaid = 0;
    for (int loanIndex = 0; loanIndex < 2000; ++loanIndex) {
        SCOPED_TRACE(loanIndex);
        const auto [amount, rate, years] = loans.next({100, 5000000, 25, 40, false});
        const loan::PaymentResult payment = loan::annuityPayment(amount, rate, years);
        ASSERT_TRUE(payment.ok());
        // The schedule reads the payment as shown, to the cent.
        loan::ScheduleRun run(amount, loan::scheduleMonthlyRate(rate),
                              std::round(payment.payment * 100) / 100);
        const int months = static_cast<int>(years) * 12 + loans.pick(1, 3);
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
        if (run.balance() == 0.0) {
            ++repaid;
            EXPECT_LT(std::fabs(run.totals().capital + run.totals().extra - amount), 0.005);
        }
    }
    EXPECT_GT(repaid, 1800);
}

} // namespace
} // namespace quillmere::test
