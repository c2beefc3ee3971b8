// A loan on a bank's terms, on plain numbers: interest rounded to the cent each
// month, the payment from an initial repayment rate, the balance when a fixed
// rate ends, interest-only months and payment holidays, what a rate change does
// to the payment, and the payment that never repays.
//
// Where a figure needs more than a few steps by hand, it was worked out month by
// month in exact decimal arithmetic (each month's interest = balance × rate / 1200
// rounded half up to the cent; capital = payment − interest), and the level
// payments with the annuity formula P = B × r / (1 − (1 + r)^−n), r = rate / 1200,
// rounded to the cent.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/bankterms.h"
#include "loan/loancommands.h"
#include "loan/loanmath.h"
#include "loanrows.h"
#include "randomloans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace quillmere::test {
namespace {

using loan::KeepOnChange;
using loan::MonthRange;
using loan::RateChange;
using loan::RunTerms;
using loan::ScheduleRun;

RunTerms inCents()
{
    RunTerms terms;
    terms.cents = true;
    return terms;
}

// A month as the schedule shows it: balance, interest, capital, payment.
QStringList shown(const loan::MonthFigures& month)
{
    return {FormatAmount(month.balance), FormatAmount(month.interest), FormatAmount(month.capital),
            FormatAmount(month.payment)};
}

struct Ran {
    std::vector<loan::MonthFigures> months; // months[0] is month 1
    loan::ScheduleTotals totals;
    double balance = 0.0; // after the last month run
    // The last month that paid anything.
    int lastPaying() const
    {
        int last = 0;
        for (const loan::MonthFigures& month : months) {
            if (month.payment > 0.0) {
                last = month.month;
            }
        }
        return last;
    }
    const loan::MonthFigures& month(int m) const { return months.at(static_cast<std::size_t>(m - 1)); }
};

Ran runFor(ScheduleRun run, int months, const std::map<int, double>& extras = {})
{
    Ran ran;
    for (int m = 1; m <= months; ++m) {
        run.beginMonth();
        if (const auto extra = extras.find(m); extra != extras.end()) {
            run.applyExtra(extra->second);
        }
        ran.months.push_back(run.month());
        run.endMonth();
    }
    ran.totals = run.totals();
    ran.balance = run.balance();
    return ran;
}

ScheduleRun loanAt(double amount, double ratePercent, double payment, int termMonths,
                   RunTerms terms = inCents(), std::vector<RateChange> changes = {},
                   bool lowerPayment = false)
{
    return ScheduleRun(amount, loan::scheduleMonthlyRate(ratePercent), payment, termMonths, lowerPayment,
                       std::move(changes), std::move(terms));
}

std::int64_t cents(double amount)
{
    return std::llround(amount * 100.0);
}

// --- Interest rounded to the cent each month -------------------------------------

TEST(CentInterest, IsTheExactDecimalProductRoundedHalfUp)
{
    struct Case {
        double amount;
        double percent;
        int per;
        double expected;
    };
    const Case cases[] = {
        // 124,958.00 × 3 / 1200 = 124,958 × 0.0025 = 312.395 exactly: half up gives 312.40,
        // where the double product 312.39499999... would round down.
        {124958.00, 3, 1200, 312.40},
        {-124958.00, 3, 1200, -312.40}, // half away from zero below 0 too
        // 200,000 × 2 / 1200 = 333.333...: 333.33.
        {200000, 2, 1200, 333.33},
        // 184,650.46 × 1000 / 1200 = 153,875.3833...: 153,875.38.
        {184650.46, 1000, 1200, 153875.38},
        // 100,000 × 3.123456 / 1200 = 260.288: six decimals of the rate count.
        {100000, 3.123456, 1200, 260.29},
        // 184,650.46 × 5 / 100 = 9,232.523: an allowance of 5 %.
        {184650.46, 5, 100, 9232.52},
        // 0.01 × 50 / 100 = 0.005: half a cent goes up.
        {0.01, 50, 100, 0.01},
        {0, 3, 1200, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loan::percentageToCents(c.amount, c.percent, c.per), c.expected)
            << c.amount << " × " << c.percent << " / " << c.per;
    }
    // Beyond what cents take: no figure.
    EXPECT_TRUE(std::isinf(loan::percentageToCents(1e13, 3, 1200)));
    EXPECT_TRUE(std::isinf(loan::percentageToCents(1000, 1e13, 1200)));
    EXPECT_TRUE(std::isinf(loan::percentageToCents(1000, std::nan(""), 1200)));
    // 9,999,999,999,999.99 at 12 %: 99,999,999,999.9999 a month, just within.
    EXPECT_EQ(loan::percentageToCents(9999999999999.99, 12, 1200), 100000000000.00);
}

// A bank's published table: 200,000 at 2 % paying 833.33 (2 % interest and 3 %
// initial repayment), Years 30, start of the loan in month 1.
TEST(CentInterest, GivesTheBanksPublishedFigures)
{
    const Ran ran = runFor(loanAt(200000, 2, 833.33, 360), 120);
    // Month 1: 200,000 × 2 / 1200 = 333.333 → 333.33; capital 833.33 − 333.33 = 500.00.
    EXPECT_EQ(shown(ran.month(1)), (QStringList{"200,000.00", "333.33", "500.00", "833.33"}));
    // Month 120 from the bank's table: interest 223.75, capital 609.58, then 133,640.67 owed.
    EXPECT_EQ(FormatAmount(ran.month(120).interest), "223.75");
    EXPECT_EQ(FormatAmount(ran.month(120).capital), "609.58");
    EXPECT_EQ(FormatAmount(ran.balance), "133,640.67");
    // The balance before month 120 with its interest: 133,640.67 + 609.58 = 134,250.25.
    EXPECT_EQ(FormatAmount(ran.month(120).balance), "134,250.25");

    // The same loan with the interest left unrounded drifts from the bank by 6 cents.
    const Ran exact = runFor(loanAt(200000, 2, 833.33, 360, RunTerms{}), 120);
    EXPECT_EQ(FormatAmount(exact.balance), "133,640.61");
}

// 200,000 at 3 % paying 666.67 (3 % interest, 1 % repayment), Years 50.
TEST(CentInterest, RunsALongLoanToTheCent)
{
    const Ran tenYears = runFor(loanAt(200000, 3, 666.67, 600), 120);
    EXPECT_EQ(FormatAmount(tenYears.balance), "176,709.30");

    // Month 121 started from 176,700.00: 176,700 × 0.0025 = 441.75 exactly.
    const Ran from = runFor(loanAt(176700.00, 3, 666.67, 480), 1);
    EXPECT_EQ(shown(from.month(1)), (QStringList{"176,700.00", "441.75", "224.92", "666.67"}));

    // Month by month in decimals: paid off in month 556 (which pays the 136.21 left
    // and its 0.34 of interest), 170,138.40 interest in all.
    const Ran whole = runFor(loanAt(200000, 3, 666.67, 600), 600);
    EXPECT_EQ(whole.lastPaying(), 556);
    EXPECT_EQ(shown(whole.month(556)), (QStringList{"136.21", "0.34", "136.21", "136.55"}));
    EXPECT_EQ(FormatAmount(whole.totals.interest), "170,138.40");
    EXPECT_EQ(whole.balance, 0.0);

    // 10,000 extra in month 12: paid off in month 501, 143,852.56 interest.
    const Ran extra = runFor(loanAt(200000, 3, 666.67, 600), 600, {{12, 10000}});
    EXPECT_EQ(extra.lastPaying(), 501);
    EXPECT_EQ(FormatAmount(extra.totals.interest), "143,852.56");
    EXPECT_EQ(FormatAmount(extra.totals.extra), "10,000.00");
}

// Whatever the loan: in cents every figure is whole cents, every row chains to
// the cent (balance − capital = next balance, the capital with the extra), and
// every total is the sum of its rows' figures, exactly.
TEST(CentInterest, EveryRowChainsToTheCentForRandomLoans)
{
    RandomLoans loans(3119);
    for (int index = 0; index < 400; ++index) {
        SCOPED_TRACE(index);
        const auto [amount, rate, years] = loans.next({100, 2000000, 15, 35, false});
        const int term = static_cast<int>(years) * 12;
        const loan::PaymentResult payment = loan::annuityPayment(amount, rate, years);
        ASSERT_TRUE(payment.ok());
        std::map<int, double> extras;
        for (int e = loans.pick(0, 4); e > 0; --e) {
            extras[loans.pick(1, term)] = std::round(loans.uniform(1, amount / 4) * 1000) / 1000; // to a mill
        }
        const Ran ran = runFor(loanAt(amount, rate, payment.payment, term), term, extras);
        std::int64_t interest = 0;
        std::int64_t capital = 0;
        std::int64_t paid = 0;
        std::int64_t extra = 0;
        for (std::size_t i = 0; i < ran.months.size(); ++i) {
            const loan::MonthFigures& m = ran.months[i];
            for (double figure : {m.balance, m.interest, m.capital, m.payment, m.extra}) {
                ASSERT_EQ(figure, static_cast<double>(cents(figure)) / 100.0) << "month " << m.month;
            }
            const double next = i + 1 < ran.months.size() ? ran.months[i + 1].balance : ran.balance;
            ASSERT_EQ(cents(m.balance) - cents(m.capital), cents(next)) << "month " << m.month;
            ASSERT_EQ(cents(m.payment), cents(m.interest) + cents(m.capital) - cents(m.extra))
                << "month " << m.month;
            interest += cents(m.interest);
            capital += cents(m.capital) - cents(m.extra);
            paid += cents(m.payment) + cents(m.extra);
            extra += cents(m.extra);
        }
        EXPECT_EQ(ran.balance, 0.0);
        EXPECT_EQ(cents(ran.totals.interest), interest);
        EXPECT_EQ(cents(ran.totals.capital), capital);
        EXPECT_EQ(cents(ran.totals.payments), paid);
        EXPECT_EQ(cents(ran.totals.extra), extra);
        EXPECT_EQ(capital + extra, cents(amount));
    }
}

TEST(CentInterest, TakesThePaymentAndTheExtrasToTheCent)
{
    // 1,000 at 0 % paying 100.004 (100.00) with 50.006 extra (50.01) in month 1:
    // owed after it 1,000 − 100.00 − 50.01 = 849.99.
    const Ran ran = runFor(loanAt(1000, 0, 100.004, 12), 1, {{1, 50.006}});
    EXPECT_EQ(ran.month(1).payment, 100.00);
    EXPECT_EQ(ran.month(1).extra, 50.01);
    EXPECT_EQ(ran.balance, 849.99);
}

TEST(CentInterest, AnAmountTooLargeForCentsIsAnErrorNamingTheMonth)
{
    ScheduleRun run = loanAt(2e13, 3, 1e11, 12);
    try {
        run.step();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.message(), "The schedule cannot be computed: the interest of month 1 is too large.");
    }
}

// --- The payment from an initial repayment rate, and how long a payment takes ----

TEST(RepaymentRate, GivesTheAmountTimesBothRatesToTheCent)
{
    struct Case {
        double amount;
        double rate;
        double repayment;
        double payment;
    };
    const Case cases[] = {
        {200000, 2, 3, 833.33},         // 200,000 × 5 / 1200 = 833.333
        {124958, 1, 2, 312.40},         // 124,958 × 3 / 1200 = 312.395, half up
        {100000, 1.5, 2.5, 333.33},     // 100,000 × 4 / 1200 = 333.333
        {184650.46, 3.5, 2, 846.31},    // 184,650.46 × 5.5 / 1200 = 846.3146
        {250000, 3.85, 1.15, 1041.67},  // 250,000 × 5 / 1200 = 1,041.666
        {100000, 0.75, 5.25, 500.00},   // 100,000 × 6 / 1200 = 500
        {100000, 4.125, 1.875, 500.00}, // the rates' decimals add exactly: 6 %
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loan::paymentFromRepaymentRate(c.amount, c.rate, c.repayment), c.payment)
            << c.amount << " at " << c.rate << " + " << c.repayment;
    }
}

TEST(RepaymentRate, SaysHowLongThePaymentTakesAndWhatIsOwedWhenTheTermEndsFirst)
{
    struct Case {
        const char* name;
        double balance;
        double rate;
        double payment;
        int term;
        bool cents;
        int months;
        double lastPayment;
        double owedAtTermEnd;
    };
    const Case cases[] = {
        // 10,000 without interest paying 1,000: ten months, the last pays 1,000.
        {"TenEqualParts", 10000, 0, 1000, 12, false, 10, 1000, 0},
        // Paying 300: 33 × 300 = 9,900, month 34 pays the 100 left; a term of 12 ends
        // first, its month 12 owing 10,000 − 11 × 300 = 6,700.
        {"TermEndsFirst", 10000, 0, 300, 12, false, 34, 100, 6700},
        // 200,000 at 2 % paying 833.33 in cents, Years 10: by the published table
        // 133,640.67 is owed after month 120, so month 120 owes that and its payment,
        // 133,640.67 + 833.33 = 134,474.00. The whole loan takes 307 months: n =
        // ln(P / (P − rB)) / ln(1 + r) = ln(833.33 / 500.00) / ln(1.0016667) = 306.75;
        // in decimals month 307 pays the 626.09 left and its 1.04 of interest.
        {"BanksTable", 200000, 2, 833.33, 120, true, 307, 627.13, 134474.00},
        // The same without cents: 307 months too.
        {"BanksTableUnrounded", 200000, 2, 833.33, 360, false, 307, -1, 0},
        // A payment that is only the interest never repays: 100,000 × 6 / 1200 = 500.
        {"OnlyTheInterest", 100000, 6, 500, 0, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const loan::RepaymentTime time =
            loan::repaymentTime(c.balance, loan::scheduleMonthlyRate(c.rate), c.payment, c.term, c.cents);
        EXPECT_EQ(time.months, c.months);
        if (c.lastPayment >= 0) {
            EXPECT_EQ(FormatAmount(time.lastPayment), FormatAmount(c.lastPayment));
        }
        EXPECT_EQ(FormatAmount(time.owedAtTermEnd), FormatAmount(c.owedAtTermEnd));
        EXPECT_EQ(time.endsWithinTerm(c.term), c.months > 0 && c.months <= c.term);
    }
}

// --- The fixed-rate period ---------------------------------------------------------

TEST(FixedRate, OwedWhenItEndsWithAndWithoutExtras)
{
    const ScheduleRun run = loanAt(200000, 2, 833.33, 360);
    // Fixed until month 120 (with a start of 2025-04: until Mar 2035): the published 133,640.67.
    EXPECT_EQ(FormatAmount(loan::owedAfterMonth(run, 120)), "133,640.67");
    // 5,000 extra in month 12 grows to about 5,000 × (1 + 0.02 / 12)^108 = 5,986.19 less
    // owed by month 120 (133,640.67 − 5,986.19 = 127,654.48); month by month in cents
    // it is 127,655.37.
    EXPECT_EQ(FormatAmount(loan::owedAfterMonth(run, 120, {{12, 5000}})), "127,655.37");
    // A run part-way goes on from where it stands.
    ScheduleRun partWay = loanAt(200000, 2, 833.33, 360);
    partWay.step();
    EXPECT_EQ(FormatAmount(loan::owedAfterMonth(partWay, 1)), "199,500.00");
    EXPECT_EQ(FormatAmount(loan::owedAfterMonth(partWay, 120)), "133,640.67");
}

TEST(FixedRate, ARateChangeAtOrBeforeItsEndIsRefusedNamingIt)
{
    const QString refusal96 =
        "The rate change of month 96 falls within the fixed-rate period, which ends with "
        "month 120: the rate can change from month 121 on.";
    EXPECT_EQ(loan::fixedRateRefusal({{121, 4.5}, {96, 3.0}}, 120), refusal96);
    EXPECT_EQ(
        loan::fixedRateRefusal({{120, 4.5}}, 120),
        "The rate change of month 120 falls within the fixed-rate period, which ends with month 120: the "
        "rate can change from month 121 on.");
    EXPECT_EQ(loan::fixedRateRefusal({{121, 4.5}}, 120), QString());
    EXPECT_EQ(loan::fixedRateRefusal({}, 120), QString());
}

// --- Interest-only months and payment holidays ------------------------------------

RunTerms interestOnly(int from, int to, bool byRepaymentRate = false)
{
    RunTerms terms = inCents();
    terms.interestOnly = {{from, to}};
    terms.paymentByRepaymentRate = byRepaymentRate;
    return terms;
}

// A development loan: 100,000 at 0.75 %, Years 30, the first 12 months free of
// repayment. Each of them pays 100,000 × 0.75 / 1200 = 62.50 and repays nothing;
// month 13 pays the level payment of the 100,000 over the 348 months left:
// 100,000 × 0.000625 / (1 − 1.000625^−348) = 319.8277 → 319.83.
TEST(InterestOnly, PaysTheInterestThenTheLevelPaymentOverTheMonthsLeft)
{
    const Ran ran = runFor(loanAt(100000, 0.75, 0, 360, interestOnly(1, 12)), 360);
    for (int m = 1; m <= 12; ++m) {
        ASSERT_EQ(shown(ran.month(m)), (QStringList{"100,000.00", "62.50", "0.00", "62.50"}))
            << "month " << m;
    }
    EXPECT_EQ(FormatAmount(ran.month(13).payment), "319.83");
    EXPECT_EQ(FormatAmount(ran.month(359).payment), "319.83");
    EXPECT_EQ(ran.balance, 0.0); // month 360 pays what is left
    EXPECT_EQ(FormatAmount(ran.totals.capital), "100,000.00");

    // What Calculate Payment writes: the payment after the repayment-free months.
    const loan::PaymentResult payment = loan::annuityPaymentAfterInterestOnly(100000, 0.75, 30, 12);
    ASSERT_TRUE(payment.ok());
    EXPECT_EQ(FormatAmount(payment.payment), "319.83");
    // Without such months it is the annuity over the whole term: 100,000 × 0.000625 /
    // (1 − 1.000625^−360) = 62.50 / 0.20143 = 310.29.
    EXPECT_EQ(FormatAmount(loan::annuityPaymentAfterInterestOnly(100000, 0.75, 30, 0).payment), "310.29");
}

TEST(InterestOnly, WhatHappensInAndAfterThem)
{
    struct Case {
        const char* name;
        RunTerms terms;
        std::vector<RateChange> changes;
        std::map<int, double> extras;
        double payment;
        int month;
        QStringList figures; // balance, interest, capital, payment of that month
    };
    const Case cases[] = {
        // The payment set by a repayment rate (0.75 % + 5.25 %: 100,000 × 6 / 1200 =
        // 500.00) is paid after them: capital 500.00 − 62.50 = 437.50.
        {"RepaymentRatePaymentAfterThem",
         interestOnly(1, 12, true),
         {},
         {},
         500.00,
         13,
         {"100,000.00", "62.50", "437.50", "500.00"}},
        // A rate change inside them changes only the rate: from month 6 the interest is
        // 100,000 × 1.5 / 1200 = 125.00 ...
        {"RateChangeInsideThem",
         interestOnly(1, 12),
         {{6, 1.5}},
         {},
         0,
         6,
         {"100,000.00", "125.00", "0.00", "125.00"}},
        // ... and month 13 levels at the new rate over the 348 months left:
        // 100,000 × 0.00125 / (1 − 1.00125^−348) = 354.5518 → 354.55.
        {"LevelledAtTheNewRate",
         interestOnly(1, 12),
         {{6, 1.5}},
         {},
         0,
         13,
         {"100,000.00", "125.00", "229.55", "354.55"}},
        // A change in the first month after them that names its own payment wins.
        {"ChangeWithItsPaymentWins",
         interestOnly(1, 12),
         {{13, 1.5, 400.0}},
         {},
         0,
         13,
         {"100,000.00", "125.00", "275.00", "400.00"}},
        // An extra in them repays as in any month: 90,000 owed from month 7, whose
        // interest is 90,000 × 0.0625 % = 56.25, and month 13 levels the 90,000:
        // 90,000 × 0.000625 / (1 − 1.000625^−348) = 287.8449 → 287.84.
        {"ExtraInsideThem",
         interestOnly(1, 12),
         {},
         {{6, 10000}},
         0,
         7,
         {"90,000.00", "56.25", "0.00", "56.25"}},
        {"LevelledAfterTheExtra",
         interestOnly(1, 12),
         {},
         {{6, 10000}},
         0,
         13,
         {"90,000.00", "56.25", "231.59", "287.84"}},
        // Months in the middle: 12,000 at 12 % (1 % a month) paying 1,000, months 2 and 3
        // interest only. Month 1: interest 120.00, capital 880.00, 11,120.00 owed; months 2
        // and 3 pay 111.20; month 4 levels 11,120 over the 9 months left of Years 1:
        // 11,120 × 0.01 / (1 − 1.01^−9) = 111.20 / 0.08566 = 1,298.15, capital 1,186.95.
        {"InTheMiddle", interestOnly(2, 3), {}, {}, 1000, 4, {"11,120.00", "111.20", "1,186.95", "1,298.15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool small = c.month == 4;
        const Ran ran = small
                            ? runFor(loanAt(12000, 12, c.payment, 12, c.terms, c.changes), 12, c.extras)
                            : runFor(loanAt(100000, 0.75, c.payment, 360, c.terms, c.changes), 360, c.extras);
        EXPECT_EQ(shown(ran.month(c.month)), c.figures);
        EXPECT_EQ(ran.balance, 0.0);
    }
}

RunTerms holidays(int from, int to)
{
    RunTerms terms = inCents();
    terms.holidays = {{from, to}};
    return terms;
}

// 10,000 at 12 % (1 % a month) paying 1,000, months 2 and 3 a payment holiday:
//   month 1: interest 100.00, capital 900.00, 9,100.00 owed after it;
//   month 2: interest 91.00, nothing paid, capital −91.00, 9,191.00 owed;
//   month 3: interest 91.91, capital −91.91, 9,282.91 owed;
//   month 4: interest 92.8291 → 92.83, the 1,000 again, capital 907.17, 8,375.74 owed.
// Without the holiday the loan ends in month 11 (10,000 at 1 % paying 1,000:
// ln(1000 / 900) / ln(1.01) = 10.6 months); with it, in month 13, paying the
// 784.05 left and its 7.84 of interest, so Years 2 still hold it.
TEST(Holidays, AddTheInterestToWhatIsOwedAndTheLoanEndsLater)
{
    const Ran ran = runFor(loanAt(10000, 12, 1000, 24, holidays(2, 3)), 24);
    EXPECT_EQ(shown(ran.month(1)), (QStringList{"10,000.00", "100.00", "900.00", "1,000.00"}));
    EXPECT_EQ(shown(ran.month(2)), (QStringList{"9,100.00", "91.00", "-91.00", "0.00"}));
    EXPECT_EQ(shown(ran.month(3)), (QStringList{"9,191.00", "91.91", "-91.91", "0.00"}));
    EXPECT_EQ(shown(ran.month(4)), (QStringList{"9,282.91", "92.83", "907.17", "1,000.00"}));
    EXPECT_EQ(ran.lastPaying(), 13);
    EXPECT_EQ(shown(ran.month(13)), (QStringList{"784.05", "7.84", "784.05", "791.89"}));
    // The capital still adds up to the loan: the holidays' −182.91 is repaid later.
    EXPECT_EQ(FormatAmount(ran.totals.capital), "10,000.00");
    EXPECT_EQ(cents(ran.totals.payments), cents(ran.totals.interest) + cents(ran.totals.capital));

    // With Years 1 the term ends first: month 12 pays the 1,766.39 left and its 17.66.
    const Ran shortTerm = runFor(loanAt(10000, 12, 1000, 12, holidays(2, 3)), 12);
    EXPECT_EQ(shown(shortTerm.month(12)), (QStringList{"1,766.39", "17.66", "1,766.39", "1,784.05"}));
    EXPECT_EQ(shortTerm.balance, 0.0);

    // A holiday in the term's last month still pays what is left: Years 0.25, month 3
    // pays 9,191.00 and its 91.91.
    const Ran endsInIt = runFor(loanAt(10000, 12, 1000, 3, holidays(2, 3)), 3);
    EXPECT_EQ(shown(endsInIt.month(3)), (QStringList{"9,191.00", "91.91", "9,191.00", "9,282.91"}));
    EXPECT_EQ(endsInIt.balance, 0.0);
}

TEST(Holidays, ARateChangeInOneChangesOnlyTheRate)
{
    // The same loan, the rate 24 % (2 % a month) from month 3: month 3 adds
    // 9,191.00 × 0.02 = 183.82 (9,374.82 owed); month 4 pays the 1,000 of before, not
    // a payment levelled at the new rate: interest 9,374.82 × 0.02 = 187.4964 → 187.50,
    // capital 812.50.
    const Ran ran = runFor(loanAt(10000, 12, 1000, 24, holidays(2, 3), {{3, 24.0}}), 4);
    EXPECT_EQ(shown(ran.month(3)), (QStringList{"9,191.00", "183.82", "-183.82", "0.00"}));
    EXPECT_EQ(shown(ran.month(4)), (QStringList{"9,374.82", "187.50", "812.50", "1,000.00"}));
    // A payment the change names is not taken either.
    const Ran named = runFor(loanAt(10000, 12, 1000, 24, holidays(2, 3), {{3, 24.0, 2000.0}}), 4);
    EXPECT_EQ(FormatAmount(named.month(4).payment), "1,000.00");
}

TEST(Holidays, AnExtraInOneRepaysUpToWhatIsOwedWithTheInterest)
{
    // 10,000 at 12 %, month 2 a holiday with 9,500 extra: 9,100.00 owed and 91.00 of
    // interest added, so the extra repays all 9,191.00 of it.
    const Ran ran = runFor(loanAt(10000, 12, 1000, 12, holidays(2, 2)), 3, {{2, 9500}});
    EXPECT_EQ(ran.month(2).extra, 9191.00);
    EXPECT_EQ(ran.month(2).capital, 9100.00); // −91.00 and the extra
    EXPECT_EQ(ran.balance, 0.0);
    EXPECT_EQ(ran.month(3).payment, 0.0);
}

// --- What a rate change does to the payment ----------------------------------------

// 100,000 at 6 % (0.5 % a month) over Years 1 paying 8,606.64, the rate 12 % (1 %
// a month) from month 7, in cents. Month by month, 50,748.10 is owed at the start
// of month 7 (30,446.59 with 20,000 extra in month 3), whose interest at 1 % is
// 507.48 (304.47).
struct KeepCase {
    const char* name;
    RateChange change;
    std::map<int, double> extras;
    QString payment7; // what month 7 pays
    int lastMonth;    // the month that pays the loan off
    QString lastPays; // and what it pays
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

RateChange keeping(std::optional<KeepOnChange> keep)
{
    RateChange change{7, 12.0};
    change.keep = keep;
    return change;
}

RateChange withRepaymentRate(double repaymentRate)
{
    RateChange change{7, 12.0};
    change.repaymentRate = repaymentRate;
    return change;
}

class RateChangeKeepTest : public ::testing::TestWithParam<KeepCase> {};

TEST_P(RateChangeKeepTest, SetsThePayment)
{
    const KeepCase& c = GetParam();
    const Ran ran = runFor(loanAt(100000, 6, 8606.64, 12, inCents(), {c.change}), 12, c.extras);
    EXPECT_EQ(FormatAmount(ran.month(7).payment), c.payment7);
    EXPECT_EQ(ran.lastPaying(), c.lastMonth);
    EXPECT_EQ(FormatAmount(ran.month(c.lastMonth).payment), c.lastPays);
    EXPECT_EQ(ran.balance, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    HundredThousandAtSixThenTwelve, RateChangeKeepTest,
    ::testing::Values(
        // The level payment over the 6 months left: 50,748.10 × 0.01 / (1 − 1.01^−6) =
        // 8,756.4959 → 8,756.50; month 12 pays the 8,756.52 left with its interest.
        KeepCase{"TermByDefault", keeping(std::nullopt), {}, "8,756.50", 12, "8,756.52"},
        KeepCase{"Term", keeping(KeepOnChange::Term), {}, "8,756.50", 12, "8,756.52"},
        // Without extras the loan would end with its term, month 12: the same payment.
        KeepCase{"EndWithoutExtras", keeping(KeepOnChange::End), {}, "8,756.50", 12, "8,756.52"},
        // The payment stays; month 12 pays the 9,528.59 left.
        KeepCase{"Payment", keeping(KeepOnChange::Payment), {}, "8,606.64", 12, "9,528.59"},
        // 50,748.10 × (12 + 2) / 1200 = 592.0612 → 592.06: a balloon in month 12.
        KeepCase{"RepaymentRate", withRepaymentRate(2), {}, "592.06", 12, "50,819.84"},
        KeepCase{"NamedPayment", RateChange{7, 12.0, 9000.0}, {}, "9,000.00", 12, "7,502.00"},
        // With 20,000 extra in month 3 the old payment would end the loan in month 10
        // (30,446.59 at 0.5 % paying 8,606.64: 4 months). Keeping the end levels over
        // months 7 to 10: 30,446.59 × 0.01 / (1 − 1.01^−4) = 7,802.8861 → 7,802.89 ...
        KeepCase{"EndAfterAnExtra", keeping(KeepOnChange::End), {{3, 20000}}, "7,802.89", 10, "7,802.88"},
        // ... keeping the term undoes the shorter term: 30,446.59 × 0.01 / (1 − 1.01^−6)
        // = 5,253.5097 → 5,253.51 ...
        KeepCase{"TermAfterAnExtra", keeping(KeepOnChange::Term), {{3, 20000}}, "5,253.51", 12, "5,253.53"},
        // ... and keeping the payment ends in month 10 too, paying the 5,343.07 left.
        KeepCase{
            "PaymentAfterAnExtra", keeping(KeepOnChange::Payment), {{3, 20000}}, "8,606.64", 10, "5,343.07"}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

TEST(RateChangeKeep, AChangeNamesOneOfPaymentRepaymentRateAndKeep)
{
    RateChange both{121, 4.0, 900.0};
    both.keep = KeepOnChange::End;
    EXPECT_EQ(
        loan::rateChangeRefusal(both),
        "The rate change of month 121 names more than one of a payment, a repayment rate and what to keep: "
        "it can name one of them.");
    RateChange rateAndRepayment{121, 4.0, 900.0};
    rateAndRepayment.repaymentRate = 2.0;
    EXPECT_FALSE(loan::rateChangeRefusal(rateAndRepayment).isEmpty());
    EXPECT_TRUE(loan::rateChangeRefusal(RateChange{121, 4.0, 900.0}).isEmpty());
    EXPECT_TRUE(loan::rateChangeRefusal(keeping(KeepOnChange::Payment)).isEmpty());
    EXPECT_TRUE(loan::rateChangeRefusal(withRepaymentRate(2)).isEmpty());
}

// --- The months left when the payment was set by a repayment rate ------------------

// 200,000 at 2 % paying 833.33 (3 % initial repayment), Years 10, in cents.
TEST(RepaymentRateMonthsLeft, TheLowerPaymentAfterAnExtraKeepsTheRepaymentEnd)
{
    RunTerms terms = inCents();
    terms.paymentByRepaymentRate = true;
    // 194,453.97 owed at the start of month 12, which 833.33 takes 296 months to repay
    // (ln(833.33 / (833.33 − 194,453.97 × 0.02 / 12)) / ln(1 + 0.02 / 12) = 295.75); after
    // 10,000 extra in it 183,944.73 is owed, levelled over the 295 months after month 12:
    // 183,944.73 × r / (1 − (1 + r)^−295) = 789.8486 → 789.85.
    const Ran ran = runFor(loanAt(200000, 2, 833.33, 120, terms, {}, true), 120, {{12, 10000}});
    EXPECT_EQ(FormatAmount(ran.month(12).balance), "194,453.97");
    EXPECT_EQ(FormatAmount(ran.month(13).balance), "183,944.73");
    EXPECT_EQ(FormatAmount(ran.month(13).payment), "789.85");
    // The term of Years 10 ends first: month 120 pays what is left (a balloon).
    EXPECT_GT(ran.month(120).payment, 100000.0);
    EXPECT_EQ(ran.balance, 0.0);

    // Levelled over the 108 months left of the term instead, the payment would rise:
    // 183,944.73 × r / (1 − (1 + r)^−108) = 1,862.49.
    const Ran byTerm = runFor(loanAt(200000, 2, 833.33, 120, inCents(), {}, true), 120, {{12, 10000}});
    EXPECT_EQ(FormatAmount(byTerm.month(13).payment), "1,862.49");
}

TEST(RepaymentRateMonthsLeft, ARateChangeThatKeepsTheTermKeepsTheRepaymentEnd)
{
    RunTerms terms = inCents();
    terms.paymentByRepaymentRate = true;
    // 133,640.67 owed after month 120 (the published figure); 833.33 at 2 % would repay
    // it in 187 months (ln(833.33 / (833.33 − 222.73)) / ln(1.0016667) = 186.75); at 4 %
    // over those: 133,640.67 × (0.04 / 12) / (1 − (1 + 0.04 / 12)^−187) = 961.53.
    const Ran ran = runFor(loanAt(200000, 2, 833.33, 360, terms, {{121, 4.0}}), 360);
    EXPECT_EQ(FormatAmount(ran.month(121).balance), "133,640.67");
    EXPECT_EQ(FormatAmount(ran.month(121).payment), "961.53");
    EXPECT_EQ(ran.lastPaying(), 308); // 120 + 187, paying the cent rounding's 1.01 left
    EXPECT_EQ(FormatAmount(ran.month(308).payment), "1.01");

    // Without the repayment rate, over the 240 months left of Years 30:
    // 133,640.67 × (0.04 / 12) / (1 − (1 + 0.04 / 12)^−240) = 809.84.
    const Ran byTerm = runFor(loanAt(200000, 2, 833.33, 360, inCents(), {{121, 4.0}}), 360);
    EXPECT_EQ(FormatAmount(byTerm.month(121).payment), "809.84");

    // A change of repayment rate at the follow-up: 133,640.67 × (4 + 2) / 1200 =
    // 668.2034 → 668.20.
    RateChange follow{121, 4.0};
    follow.repaymentRate = 2.0;
    const Ran changed = runFor(loanAt(200000, 2, 833.33, 360, inCents(), {follow}), 121);
    EXPECT_EQ(FormatAmount(changed.month(121).payment), "668.20");
}

TEST(RepaymentRateMonthsLeft, AChangeOfRepaymentRateCountsThemFromItsMonth)
{
    // 200,000 at 2 % paying 833.33, Years 30, without a repayment rate at first; from
    // month 121 4 % with 2 % repayment (668.20, as above). 10,000 extra in month 130 with
    // the lower payment: 131,609.15 owed at its start, which 668.20 takes 322 months to
    // repay (ln(668.20 / (668.20 − 438.70)) / ln(1 + 0.04 / 12) = 321.14), so the
    // 121,379.65 owed after it is levelled over 321 months:
    // 121,379.65 × (0.04 / 12) / (1 − (1 + 0.04 / 12)^−321) = 616.41, not over the 230
    // months left of the term (756.47).
    RateChange follow{121, 4.0};
    follow.repaymentRate = 2.0;
    const Ran ran = runFor(loanAt(200000, 2, 833.33, 360, inCents(), {follow}, true), 131, {{130, 10000}});
    EXPECT_EQ(FormatAmount(ran.month(130).balance), "131,609.15");
    EXPECT_EQ(FormatAmount(ran.month(131).balance), "121,379.65");
    EXPECT_EQ(FormatAmount(ran.month(131).payment), "616.41");
}

// --- A payment that never repays -----------------------------------------------------

TEST(NeverRepaid, CalculatePaymentRoundsUpWhereTheNearestCentWouldNotRepay)
{
    struct Case {
        const char* amount;
        const char* rate;
        const char* years;
        const char* payment;
    };
    const Case cases[] = {
        // 184,650.46 × 1000 / 1200 = 153,875.3833 interest in month 1; the level payment
        // is that and 184,650.46 × 0.8333 / (1.8333^300 − 1) ≈ 10^−74 more: its nearest
        // cent, 153,875.38, would never repay, so the cent above.
        {"184650.46", "1000", "25", "153,875.39"},
        // 100,000 at 1 % over 2,730 years: interest 83.3333, the level payment 1.2 × 10^−10
        // above it; 83.33 would not repay: 83.34.
        {"100000", "1", "2730", "83.34"},
        // An ordinary loan keeps its nearest cent: 100,000 × 0.005 / (1 − 1.005^−12) =
        // 8,606.6429.
        {"100000", "6", "1", "8,606.64"},
        // A payment below the interest (a negative term) is not rounded up to repay.
        {"100000", "6", "-20", "-216.43"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const PropertyRow row = propertyRow("A", c.amount, c.rate, c.years, "");
        EXPECT_EQ(FormatAmount(loan::monthlyPayment(row)), QString::fromLatin1(c.payment));
    }
}

RunTerms refusing(bool cents = false)
{
    RunTerms terms;
    terms.cents = cents;
    terms.refusePaymentNotAboveInterest = true;
    return terms;
}

QString errorOf(ScheduleRun run, int months)
{
    try {
        for (int m = 1; m <= months; ++m) {
            run.step();
        }
    } catch (const ArithmeticError& error) {
        return error.message();
    }
    return {};
}

TEST(NeverRepaid, AMonthWhosePaymentDoesNotExceedItsInterestStopsTheRun)
{
    // 100,000 at 1 % over 2,730 years paying 83.33: month 1's interest is 83.3333.
    EXPECT_EQ(
        errorOf(loanAt(100000, 1, 83.33, 32760, refusing()), 1),
        "The schedule stops at month 1: its payment of 83.33 does not exceed its interest of 83.33, so the "
        "loan would never be repaid.");
    // In cents the interest is 83.33 and a payment of 83.33 does not exceed it either.
    EXPECT_FALSE(errorOf(loanAt(100000, 1, 83.33, 32760, refusing(true)), 1).isEmpty());
    // The cent above repays, a cent a month at first.
    ScheduleRun repays = loanAt(100000, 1, 83.34, 32760, refusing(true));
    EXPECT_EQ(repays.step().capital, 0.01);

    // A rate change to 1000 % in month 13 paying 1,000 against 100,000 × 1000 / 1200 =
    // 83,333.33 of interest stops in month 13, after twelve good months.
    ScheduleRun changed = loanAt(100000, 6, 599.55, 360, refusing(), {{13, 1000.0, 1000.0}});
    for (int m = 1; m <= 12; ++m) {
        ASSERT_NO_THROW(changed.step()) << "month " << m;
    }
    try {
        changed.step();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_TRUE(error.message().startsWith("The schedule stops at month 13: its payment of 1,000.00"))
            << error.message().toStdString();
    }

    // Without the rule the balance grows and the term's last month clears it.
    EXPECT_EQ(errorOf(loanAt(100000, 6, 100, 12, RunTerms{}), 12), QString());
    // The term's last month pays what is left, whatever the payment: 100,000 at 6 %
    // over one month paying 100 pays 100,500.
    ScheduleRun oneMonth = loanAt(100000, 6, 100, 1, refusing());
    EXPECT_EQ(oneMonth.step().payment, 100500.0);
}

TEST(NeverRepaid, InterestOnlyMonthsAndHolidaysAreNotRefused)
{
    RunTerms terms = refusing(true);
    terms.interestOnly = {{1, 12}};
    terms.holidays = {{13, 15}};
    // 100,000 at 0.75 %: 62.50 interest only, then holidays, then the level payment.
    EXPECT_EQ(errorOf(loanAt(100000, 0.75, 0, 360, terms), 360), QString());
}

TEST(NeverRepaid, HugeFiguresAreLeftOutOfTheMessage)
{
    EXPECT_EQ(
        errorOf(loanAt(1e300, 6, 100, 12, refusing()), 1),
        "The schedule stops at month 1: its payment does not exceed its interest, so the loan would never be "
        "repaid.");
}

// --- The plan's months ---------------------------------------------------------------

TEST(MonthRanges, OutOfOrderOutsideTheTermOrOverlappingAreRefused)
{
    struct Case {
        std::vector<MonthRange> interestOnly;
        std::vector<MonthRange> holidays;
        QString refusal;
    };
    const Case cases[] = {
        {{{1, 12}}, {{37, 39}}, {}},
        {{{1, 12}, {13, 24}}, {}, {}},
        {{{12, 1}},
         {},
         "Months out of order (interest-only months 12 to 1): the first comes after the last."},
        {{},
         {{350, 361}},
         "Months outside the term (payment holiday, months 350 to 361): every month must be from 1 to 360."},
        {{{0, 3}},
         {},
         "Months outside the term (interest-only months 0 to 3): every month must be from 1 to 360."},
        {{{1, 12}},
         {{12, 14}},
         "Months that overlap: interest-only months 1 to 12 and payment holiday, months 12 to 14. A month "
         "can be in one of "
         "them only."},
        {{},
         {{5, 8}, {1, 5}},
         "Months that overlap: payment holiday, months 5 to 8 and payment holiday, months 1 to 5. A month "
         "can be in one "
         "of them only."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loan::monthRangesRefusal(c.interestOnly, c.holidays, 360), c.refusal);
    }
}

} // namespace
} // namespace quillmere::test
