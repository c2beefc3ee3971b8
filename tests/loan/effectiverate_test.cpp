// The effective annual rate (EU consumer credit and mortgage credit directives,
// annex I): the solver on plain cash flows, checked against the worked examples
// of the annex to the 1998 amendment and cases worked out by hand, and the rate
// of a loan from its schedule and fees.

#include "loan/effectiverate.h"

#include "loan/loanmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere::test {
namespace {

using loan::CashFlow;
using loan::Fee;

struct SolverCase {
    const char* name;
    std::vector<CashFlow> drawdowns;
    std::vector<CashFlow> repayments;
    double exact;   // percent
    double rounded; // to two decimals
};

void PrintTo(const SolverCase& c, std::ostream* os)
{
    *os << c.name;
}

class EffectiveRateSolverTest : public ::testing::TestWithParam<SolverCase> {};

TEST_P(EffectiveRateSolverTest, SolvesTheAnnexEquation)
{
    const SolverCase& c = GetParam();
    const std::optional<double> rate = loan::annualPercentageRate(c.drawdowns, c.repayments);
    ASSERT_TRUE(rate.has_value());
    EXPECT_NEAR(*rate, c.exact, 1e-8);
    EXPECT_EQ(loan::roundToCents(*rate), c.rounded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectiveRateSolverTest,
    ::testing::Values(
        // The annex's first example: 1,000 lent, 1,200 repaid after 546 days (t = 546 / 365
        // years): 1,000 = 1,200 × (1 + X)^−1.4959, X = 1.2^(365 / 546) − 1 = 12.962 %.
        SolverCase{"AnnexOnePayment", {{0, 1000}}, {{546.0 / 365.0, 1200}}, 12.96203770807, 12.96},
        // Its second: 600 after one year and 600 after two: with v = 1 / (1 + X),
        // 600v² + 600v − 1,000 = 0, v = (−600 + √(600² + 4 × 600 × 1,000)) / 1,200 =
        // 0.884437, X = 13.066 %.
        SolverCase{"AnnexTwoPayments", {{0, 1000}}, {{1, 600}, {2, 600}}, 13.06623862918, 13.07},
        // A fee of 100 taken from 10,000 paid out, 10,300 repaid after a year:
        // 9,900 = 10,300 / (1 + X), X = 10,300 / 9,900 − 1 = 4.0404 %.
        SolverCase{"FeeAtTheDrawdown", {{0, 9900}}, {{1, 10300}}, 4.04040404040, 4.04},
        // The same fee as a repayment at t = 0 gives the same equation.
        SolverCase{"FeeAsARepaymentAtTheStart", {{0, 10000}}, {{0, 100}, {1, 10300}}, 4.04040404040, 4.04},
        // A fee of 50 with the second of two payments of 600 for 1,000: 650v² + 600v −
        // 1,000 = 0, v = (−600 + √(600² + 4 × 650 × 1,000)) / 1,300 = 0.861896, X = 16.023 %.
        SolverCase{"FeeWithALaterPayment", {{0, 1000}}, {{1, 600}, {2, 650}}, 16.02325267043, 16.02},
        // Two drawdowns, 500 now and 500 after a year, and 1,076.25 repaid after two:
        // at 5 % both grow to 500 × 1.05² + 500 × 1.05 = 551.25 + 525.00 = 1,076.25 by
        // then, so the rate is exactly 5 %.
        SolverCase{"TwoDrawdowns", {{0, 500}, {1, 500}}, {{2, 1076.25}}, 5.0, 5.00},
        // Less repaid than lent: 1,000 lent, 900 back after a year, X = −10 %.
        SolverCase{"BelowZero", {{0, 1000}}, {{1, 900}}, -10.0, -10.00}),
    [](const ::testing::TestParamInfo<SolverCase>& info) { return std::string(info.param.name); });

TEST(EffectiveRateSolver, NoRateWithoutRepaymentsOrWithoutAnythingPaidOut)
{
    EXPECT_FALSE(loan::annualPercentageRate({{0, 1000}}, {}).has_value());
    EXPECT_FALSE(loan::annualPercentageRate({}, {{1, 1000}}).has_value());
    EXPECT_FALSE(loan::annualPercentageRate({{0, 1000}}, {{1, std::nan("")}}).has_value());
}

TEST(EffectiveRate, OfALoanWithoutFeesIsItsMonthlyRateCompounded)
{
    // 100,000 at 3.00 % paid monthly, Years 30: every flow of the schedule is discounted
    // at 0.25 % a month, so X = 1.0025^12 − 1 = 3.0416 %: 3.04 %.
    const double r = loan::scheduleMonthlyRate(3);
    const loan::PaymentResult payment = loan::annuityPayment(100000, 3, 30);
    ASSERT_TRUE(payment.ok());
    const double shown = loan::roundToCents(payment.payment);
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(100000, r, shown, 360)), 3.04);
    loan::RunTerms cents;
    cents.cents = true;
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(100000, r, shown, 360, false, {}, cents)), 3.04);

    // 200,000 at 2 % paying 833.33 over Years 10, the rest paid in month 120:
    // 1.0016667^12 − 1 = 2.0184 %: 2.02 %.
    EXPECT_EQ(loan::effectiveAnnualRate(
                  loan::ScheduleRun(200000, loan::scheduleMonthlyRate(2), 833.33, 120, false, {}, cents)),
              2.02);
}

TEST(EffectiveRate, CountsTheFeesWhenTheyArePaid)
{
    // 10,000 at 6 % over one month: 10,050 paid at t = 1/12, so without fees
    // 1.005^12 − 1 = 6.168 %.
    const double r = loan::scheduleMonthlyRate(6);
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(10000, r, 10050, 1)), 6.17);
    // A fee of 50 paid out less: 9,950 = 10,050 × (1 + X)^(−1/12), X = (10,050 / 9,950)^12
    // − 1 = 12.750 %.
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(10000, r, 10050, 1), {{0, 50}}), 12.75);
    // The same fee with month 1's payment: 10,000 = 10,100 × (1 + X)^(−1/12),
    // X = 1.01^12 − 1 = 12.683 %.
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(10000, r, 10050, 1), {Fee{1, 50}}), 12.68);
}

TEST(EffectiveRate, PaysTheTermsLastMonthWhatIsLeft)
{
    // 2,000 at 0 % paying 600 over two months: month 2 pays the 1,400 left, and
    // nothing paid beyond what was lent makes 0 %.
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(2000, 0.0, 600, 2)), 0.0);
    // A fee of 100 with month 2: with w = (1 + X)^(−1/12), 2,000 = 600w + 1,500w²,
    // w = (−600 + √(600² + 4 × 1,500 × 2,000)) / 3,000 = 0.971893, X = w^−12 − 1 = 40.79 %.
    EXPECT_EQ(loan::effectiveAnnualRate(loan::ScheduleRun(2000, 0.0, 600, 2), {{2, 100}}), 40.79);
    // A fee due after the term still counts, when it falls due: 100 in month 14 on
    // 1,200 repaid in month 1 costs something, and less than the same fee paid with
    // month 1 (1,200 = 1,300 × (1 + X)^(−1/12), X = (13 / 12)^12 − 1 = 161.30 %).
    const std::optional<double> late =
        loan::effectiveAnnualRate(loan::ScheduleRun(1200, 0.0, 1200, 1), {{14, 100}});
    const std::optional<double> early =
        loan::effectiveAnnualRate(loan::ScheduleRun(1200, 0.0, 1200, 1), {{1, 100}});
    ASSERT_TRUE(late.has_value() && early.has_value());
    EXPECT_EQ(*early, 161.30);
    EXPECT_GT(*late, 0.0);
    EXPECT_LT(*late, *early);
}

} // namespace
} // namespace quillmere::test
