// A loan as the bank runs it: rate changes in the plan, the payment they bring,
// how they meet the extras in both after-extra modes, and the overview of the
// rate periods and the calendar months.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"
#include "loan/overview.h"
#include "loan/plan.h"
#include "loanrows.h"
#include "randomloans.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillmere::test {
namespace {

PropertyRow property(const QString& amount, const QString& rate, const QString& years, const QString& payment)
{
    return propertyRow(QStringLiteral("A"), amount, rate, years, payment);
}

// The first property of the sample list, as Expand reads it without Calculate Payment.
PropertyRow harbourViewFlat()
{
    return property(QStringLiteral("185000"), QStringLiteral("4.2"), QStringLiteral("25"),
                    QStringLiteral("997.04"));
}

QStringList figures(const loan::MonthFigures& month)
{
    return {FormatAmount(month.balance), FormatAmount(month.interest), FormatAmount(month.capital),
            FormatAmount(month.payment)};
}

QStringList totalTexts(const loan::ScheduleTotals& totals)
{
    return {FormatAmount(totals.interest), FormatAmount(totals.capital), FormatAmount(totals.payments),
            FormatAmount(totals.extra)};
}

loan::RateChange change(int fromMonth, double rate, std::optional<double> payment = std::nullopt)
{
    return {fromMonth, rate, payment};
}

struct FixedRateEndsCase {
    const char* name;
    std::optional<double> payment; // of the change at month 121 to 5.5 %
    double extraInMonth12;
    QStringList month121; // balance, interest, capital, payment
    QStringList month300;
    QStringList totals; // interest, capital, payments, extra
};

void PrintTo(const FixedRateEndsCase& c, std::ostream* os)
{
    *os << c.name;
}

class FixedRateEndsTest : public ::testing::TestWithParam<FixedRateEndsCase> {};

// Harbour View Flat's 4.2 % fixed for ten years, then 5.5 %: the payment from
// month 121 on repays what is owed then over the 180 months left, or, when the
// change names its payment, that one, and month 300 pays what is left.
TEST_P(FixedRateEndsTest, GivesTheBanksFigures)
{
    const FixedRateEndsCase& c = GetParam();
    loan::Plan plan;
    plan.rates = {change(121, 5.5, c.payment)};
    if (c.extraInMonth12 > 0)
        plan.extras[12] = loan::Extra::of(c.extraInMonth12);
    const loan::Schedule schedule = loan::computeSchedule(harbourViewFlat(), 0, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 300u);
    EXPECT_EQ(figures(schedule.months[120]), c.month121);
    EXPECT_EQ(figures(schedule.months[299]), c.month300);
    EXPECT_EQ(totalTexts(schedule.totals), c.totals);
    EXPECT_EQ(FormatAmount(schedule.months[119].payment), QStringLiteral("997.04")) << "month 120 at 4.2 %";
    EXPECT_EQ(schedule.balanceAfter, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    HarbourViewFlat, FixedRateEndsTest,
    ::testing::Values(FixedRateEndsCase{"LevelPaymentOverTheMonthsLeft",
                                        std::nullopt,
                                        0,
                                        {"132,983.86", "609.51", "477.08", "1,086.59"},
                                        {"1,081.39", "4.96", "1,081.39", "1,086.35"},
                                        {"130,230.76", "185,000.00", "315,230.76", "0.00"}},
                      FixedRateEndsCase{"WithAnExtraInMonth12",
                                        std::nullopt,
                                        5000,
                                        {"125,691.86", "576.09", "450.92", "1,027.01"},
                                        {"1,021.60", "4.68", "1,021.60", "1,026.28"},
                                        {"124,505.87", "180,000.00", "309,505.87", "5,000.00"}},
                      FixedRateEndsCase{"ItsOwnPaymentLeavesABalloon",
                                        997.04,
                                        0,
                                        {"132,983.86", "609.51", "387.53", "997.04"},
                                        {"25,840.03", "118.43", "25,840.03", "25,958.46"},
                                        {"139,073.42", "185,000.00", "324,073.42", "0.00"}}),
    [](const ::testing::TestParamInfo<FixedRateEndsCase>& info) { return std::string(info.param.name); });

// 100,000 at 6 % over a year: 20,000 extra in month 3, and the rate 12 % from a
// month near it. With "lower payment" the payment after the extra is figured at
// the rate of the extra's month, and a change at the start of the next month
// comes after it: the change's own payment wins, or its level payment over the
// months left. With "shorter term" a change repays over the months left too.
struct ChangeNearAnExtraCase {
    const char* name;
    loan::AfterExtra afterExtra;
    int changeMonth;
    std::optional<double> changePayment;
    int lastMonthPaying = 11; // the last month that pays the payment before the loan ends
};

void PrintTo(const ChangeNearAnExtraCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeNearAnExtraTest : public ::testing::TestWithParam<ChangeNearAnExtraCase> {};

TEST_P(ChangeNearAnExtraTest, ThePaymentFromMonth4)
{
    const ChangeNearAnExtraCase& c = GetParam();
    loan::Plan plan;
    plan.afterExtra = c.afterExtra;
    plan.extras[3] = loan::Extra::typed(QStringLiteral("20000"));
    plan.rates = {change(c.changeMonth, 12.0, c.changePayment)};
    const loan::Schedule schedule = loan::computeSchedule(property("100000", "6", "1", "8,606.64"), 0, plan);
    ASSERT_FALSE(schedule.failure);
    ASSERT_EQ(schedule.months.size(), 12u);
    const double balance4 = schedule.months[3].balance;
    // The payment months 4 to 11 should pay, as the bank would figure it.
    double expected = 8606.64;
    if (c.changePayment)
        expected = *c.changePayment;
    else if (c.changeMonth == 4 || c.afterExtra == loan::AfterExtra::LowerPayment)
        expected = loan::roundToCents(loan::levelPayment(balance4, 0.01, 9)); // at 12 %
    if (c.changeMonth == 4 && !c.changePayment) {
        EXPECT_EQ(FormatAmount(expected), QStringLiteral("6,485.89")) << "55,558.28 over 9 months at 12 %";
    }
    for (int m = 3; m < c.lastMonthPaying; ++m)
        EXPECT_EQ(schedule.months[m].payment, expected) << "month " << m + 1;
    EXPECT_EQ(schedule.months[3].interest, balance4 * 0.01);
    // The loan ends within its term: month 12 pays what is left, or the payment
    // kept after the extra clears it sooner.
    const loan::MonthFigures& last = schedule.months[static_cast<std::size_t>(c.lastMonthPaying)];
    EXPECT_EQ(last.capital, last.balance);
    EXPECT_LT(last.payment, c.lastMonthPaying == 11 ? 1e9 : expected);
    EXPECT_EQ(schedule.balanceAfter, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, ChangeNearAnExtraTest,
    ::testing::Values(
        ChangeNearAnExtraCase{"LowerPaymentAtTheRateOfTheExtrasMonth", loan::AfterExtra::LowerPayment, 3, {}},
        ChangeNearAnExtraCase{
            "LowerPaymentThenTheChangesLevelPayment", loan::AfterExtra::LowerPayment, 4, {}},
        ChangeNearAnExtraCase{"LowerPaymentThenTheChangesOwnPayment", loan::AfterExtra::LowerPayment, 4,
                              7000.0},
        ChangeNearAnExtraCase{"ShorterTermThenTheChangesLevelPayment", loan::AfterExtra::ShorterTerm, 4, {}},
        ChangeNearAnExtraCase{"ShorterTermKeepsThePaymentOfAnEarlierChange", loan::AfterExtra::ShorterTerm, 3,
                              8606.64, 9}),
    [](const ::testing::TestParamInfo<ChangeNearAnExtraCase>& info) { return std::string(info.param.name); });

// The interest of the months after a change is at the new rate; a change without
// interest repays in equal parts; one after the term's last month changes only
// the rate, so the months of the term stay as they were.
TEST(RateChanges, RateOnlyAfterTheTermAndEqualPartsWithoutInterest)
{
    const PropertyRow loan = property("100000", "6", "1", "8,606.64");
    loan::Plan plan;
    plan.rates = {change(7, 0.0)};
    const loan::Schedule free = loan::computeSchedule(loan, 0, plan);
    ASSERT_FALSE(free.failure);
    EXPECT_EQ(free.months[6].interest, 0.0);
    EXPECT_EQ(free.months[6].payment, loan::roundToCents(free.months[6].balance / 6));
    EXPECT_EQ(free.balanceAfter, 0.0);

    const loan::Schedule plain = loan::computeSchedule(loan, 15);
    plan.rates = {change(13, 9.0, 5000.0)};
    const loan::Schedule after = loan::computeSchedule(loan, 15, plan);
    ASSERT_EQ(after.months.size(), plain.months.size());
    for (std::size_t m = 0; m < plain.months.size(); ++m) {
        EXPECT_EQ(after.months[m].payment, plain.months[m].payment) << m + 1;
        EXPECT_EQ(after.months[m].balance, plain.months[m].balance) << m + 1;
    }
    EXPECT_EQ(after.totals.payments, plain.totals.payments);
}

TEST(RateChanges, BelowZeroIsRefusedNamingTheMonth)
{
    loan::Plan plan;
    plan.rates = {change(121, -0.5)};
    try {
        loan::computeSchedule(harbourViewFlat(), 0, plan);
        ADD_FAILURE() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The rate change of month 121 is -0.5 %: a rate cannot be below 0."));
    }
}

// For random loans, rate changes and extras in both modes: the loan ends with its
// term, the totals reconcile, the same inputs give the same schedule, and changes
// after the term leave the months of the term as a plan without changes has them.
TEST(RateChangesProperty, EveryLoanEndsWithItsTermAndItsTotalsReconcile)
{
    RandomLoans loans(20261219);
    const LoanRanges ranges{1000, 2000000, 15, 40, true};
    int stopped = 0;
    for (int i = 0; i < 300; ++i) {
        const RandomLoan random = loans.next(ranges);
        PropertyRow first =
            property(QString::number(random.amount, 'f', 2), QString::number(random.rate, 'f', 2),
                     QString::number(random.years, 'f', 3), QString());
        first.field(InfoCol::Payment) = FormatAmount(loan::monthlyPayment(first));
        const int term = static_cast<int>(loan::roundHalfToEven(random.years * 12));
        loan::Plan plan;
        plan.afterExtra = i % 2 ? loan::AfterExtra::LowerPayment : loan::AfterExtra::ShorterTerm;
        for (int e = loans.pick(0, 4); e > 0; --e)
            plan.extras[loans.pick(1, term)] =
                loan::Extra::typed(FormatAmount(loans.uniform(1, random.amount / 3)));
        const loan::Plan withoutChanges = plan;
        for (int c = loans.pick(1, 3); c > 0; --c) {
            std::optional<double> payment;
            if (loans.pick(0, 2) == 0)
                payment = loan::roundToCents(loans.uniform(0, random.amount / 10));
            plan.rates.push_back(
                change(loans.pick(1, term), loans.pick(0, 5) == 0 ? 0.0 : loans.uniform(0, 15), payment));
        }
        std::sort(
            plan.rates.begin(), plan.rates.end(),
            [](const loan::RateChange& a, const loan::RateChange& b) { return a.fromMonth < b.fromMonth; });

        const loan::Schedule schedule = loan::computeSchedule(first, 0, plan);
        if (schedule.failure) {
            // A change's own payment below its month's interest stops the run there.
            try {
                std::rethrow_exception(schedule.failure);
            } catch (const Error& error) {
                ASSERT_TRUE(error.message().contains(QStringLiteral("would never be repaid")))
                    << i << ": " << error.message().toStdString();
            }
            ++stopped;
            continue;
        }
        ASSERT_LE(static_cast<int>(schedule.months.size()), term) << i;
        EXPECT_EQ(schedule.balanceAfter, 0.0) << i;
        double interest = 0, capital = 0, extra = 0, payments = 0;
        for (const loan::MonthFigures& month : schedule.months) {
            interest += month.interest;
            capital += month.capital;
            extra += month.extra;
            payments += month.payment + month.extra;
            ASSERT_GE(month.payment, 0.0) << i << " month " << month.month;
        }
        const double tolerance = 1e-6 * random.amount;
        EXPECT_NEAR(capital, random.amount, tolerance) << i;
        EXPECT_NEAR(schedule.totals.extra, extra, tolerance) << i;
        EXPECT_NEAR(schedule.totals.interest, interest, tolerance) << i;
        EXPECT_NEAR(schedule.totals.payments, payments, tolerance) << i;
        EXPECT_NEAR(schedule.totals.payments, schedule.totals.interest + capital, tolerance) << i;

        const loan::Schedule again = loan::computeSchedule(first, 0, plan);
        ASSERT_EQ(again.months.size(), schedule.months.size()) << i;
        EXPECT_EQ(again.totals.payments, schedule.totals.payments) << i;
        EXPECT_EQ(again.totals.interest, schedule.totals.interest) << i;

        // Changes from after the term on change nothing the term shows.
        loan::Plan late = withoutChanges;
        late.rates = {change(term + 1, loans.uniform(0, 15), 1.0)};
        const loan::Schedule today = loan::computeSchedule(first, 0, withoutChanges);
        const loan::Schedule withLate = loan::computeSchedule(first, 0, late);
        ASSERT_EQ(withLate.months.size(), today.months.size()) << i;
        EXPECT_EQ(withLate.totals.payments, today.totals.payments) << i;
        EXPECT_EQ(withLate.totals.interest, today.totals.interest) << i;
    }
    // Most random loans run to their end; those that stop are the few whose own payment is too low.
    EXPECT_LT(stopped, 100);
}

// --- the overview --------------------------------------------------------------------

QString lineValue(const QList<loan::OverviewLine>& lines, const QString& label)
{
    for (const loan::OverviewLine& line : lines)
        if (line.label == label)
            return line.value;
    return QStringLiteral("(no line \u201c%1\u201d)").arg(label);
}

// With a start month the overview names the calendar month the loan is paid off.
TEST(RatesOverview, PaidOffInACalendarMonth)
{
    loan::Plan plan;
    plan.extras[12] = loan::Extra::typed(QStringLiteral("5000"));
    plan.start = QDate(2025, 3, 1);
    const loan::OverviewFigures figures =
        loan::overviewFigures(loan::computeSchedule(harbourViewFlat(), 0, plan));
    const QList<loan::OverviewLine> lines = loan::overviewLines(figures);
    EXPECT_EQ(lineValue(lines, "Paid off"), QStringLiteral("in month 287 of 300 (January 2049)"));
    EXPECT_TRUE(figures.ratePeriods.empty()) << "one rate: no periods to tell apart";
    EXPECT_EQ(figures.finalMonth, 0);
    plan.start = {};
    EXPECT_EQ(lineValue(loan::overviewLines(
                            loan::overviewFigures(loan::computeSchedule(harbourViewFlat(), 0, plan))),
                        "Paid off"),
              QStringLiteral("in month 287 of 300"));
}

// Each rate period with its months and payment, and what is owed when the fixed
// rate ends, with the extras and without them.
TEST(RatesOverview, OwedWhenTheFixedRateEnds)
{
    loan::Plan plan;
    plan.extras[12] = loan::Extra::typed(QStringLiteral("5000"));
    plan.rates = {change(121, 5.5)};
    plan.start = QDate(2025, 3, 1);
    const loan::OverviewFigures figures =
        loan::overviewFigures(loan::computeSchedule(harbourViewFlat(), 0, plan));
    ASSERT_EQ(figures.ratePeriods.size(), 2u);
    const auto& fixed = figures.ratePeriods[0];
    EXPECT_EQ(fixed.fromMonth, 1);
    EXPECT_EQ(fixed.toMonth, 120);
    EXPECT_EQ(fixed.rate, 4.2);
    EXPECT_EQ(FormatAmount(fixed.owedAfter), QStringLiteral("125,691.86"));
    ASSERT_TRUE(fixed.owedAfterWithoutExtras);
    EXPECT_EQ(FormatAmount(*fixed.owedAfterWithoutExtras), QStringLiteral("132,983.86"));
    EXPECT_EQ(figures.ratePeriods[1].fromMonth, 121);
    EXPECT_EQ(figures.ratePeriods[1].toMonth, 300);
    EXPECT_EQ(FormatAmount(figures.ratePeriods[1].payment), QStringLiteral("1,027.01"));

    const QList<loan::OverviewLine> lines = loan::overviewLines(figures);
    EXPECT_EQ(lineValue(lines, "At 4.2 %"),
              QStringLiteral("March 2025 to February 2035 (months 1 to 120), paying 997.04"));
    EXPECT_EQ(lineValue(lines, "Owed when 4.2 % ends after month 120"),
              QStringLiteral("125,691.86; without the extras 132,983.86"));
    EXPECT_EQ(lineValue(lines, "At 5.5 %"),
              QStringLiteral("March 2035 to February 2050 (months 121 to 300), paying 1,027.01"));
    EXPECT_EQ(lineValue(lines, "Paid off"), QStringLiteral("in month 300 of 300 (February 2050)"));
    EXPECT_EQ(figures.finalMonth, 0) << "the last payment is below the regular one";

    // Without extras, and without a start: the months alone, one balance.
    plan.extras.clear();
    plan.start = {};
    const QList<loan::OverviewLine> plain =
        loan::overviewLines(loan::overviewFigures(loan::computeSchedule(harbourViewFlat(), 0, plan)));
    EXPECT_EQ(lineValue(plain, "At 4.2 %"), QStringLiteral("months 1 to 120, paying 997.04"));
    EXPECT_EQ(lineValue(plain, "Owed when 4.2 % ends after month 120"), QStringLiteral("132,983.86"));
}

// A change that keeps a payment too low for the new rate: the last month's
// balloon is called out.
TEST(RatesOverview, AFinalPaymentAboveTheRegularOneIsCalledOut)
{
    loan::Plan plan;
    plan.rates = {change(121, 5.5, 997.04)};
    const loan::OverviewFigures figures =
        loan::overviewFigures(loan::computeSchedule(harbourViewFlat(), 0, plan));
    EXPECT_EQ(figures.finalMonth, 300);
    EXPECT_EQ(
        lineValue(loan::overviewLines(figures), "Final payment"),
        QStringLiteral("Month 300 pays 25,958.46: the payment no longer repays the loan within its term"));
}

} // namespace
} // namespace quillmere::test
