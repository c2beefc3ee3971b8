// The bank's figures beside the program's: the bank's statement of what is owed
// (compared, or followed by the month after it), payments as made, and a forward
// loan's rate.
//
// Every figure is in cents (interest = balance × rate / 1200 rounded half up to
// the cent, capital = payment − interest), worked out month by month in exact
// decimals. Most cases use one small loan that a person can follow by hand:
// 1,000 at 12 % (1 % a month) paying 300, Years 1. Without anything else it runs
//   month 1: interest 10.00, capital 290.00, 710.00 owed after it;
//   month 2: interest 7.10, capital 292.90, 417.10 owed;
//   month 3: interest 4.171 → 4.17, capital 295.83, 121.27 owed;
//   month 4: interest 1.2127 → 1.21, pays the 121.27 left and its interest, 122.48;
// 22.48 interest, 1,022.48 paid in all.

#include "common/error.h"
#include "loan/allowance.h"
#include "loan/bankterms.h"
#include "loan/effectiverate.h"
#include "loan/loanmath.h"
#include "loan/statements.h"
#include "runmonths.h"

#include <gtest/gtest.h>

#include <QDate>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace quillmere::test {
namespace {

using loan::RunTerms;
using loan::Statement;
using loan::StatementCheck;

RunTerms withStatements(std::map<int, Statement> statements, bool cents = true)
{
    RunTerms terms;
    terms.cents = cents;
    terms.statements = std::move(statements);
    return terms;
}

RunTerms withPaid(std::map<int, double> paid)
{
    RunTerms terms = inCents();
    terms.paid = std::move(paid);
    return terms;
}

Ran smallLoan(const RunTerms& terms, const std::map<int, double>& extras = {}, bool lowerPayment = false)
{
    return runFor(loanAt(1000, 12, 300, 12, terms, {}, lowerPayment), 12, extras);
}

// --- The bank's statement ------------------------------------------------------------

// 200,000 at 3 % paying 666.67, Years 50, interest rounded each month (a
// published example): after month 120 the run owes 176,709.30.
TEST(Statements, TheBanksFigureStartsTheMonthAfterIt)
{
    const Ran ran = runFor(loanAt(200000, 3, 666.67, 600, withStatements({{120, {176700.00, true}}})), 600);
    // 176,700.00 − 176,709.30 = −9.30: the bank says 9.30 less, marked on month 121.
    ASSERT_EQ(ran.checks.size(), 1U);
    EXPECT_EQ(ran.checks[0], (StatementCheck{120, 176700.00, 176709.30, -9.30, true}));
    EXPECT_EQ(ran.checks[0].markedMonth(), 121);
    EXPECT_EQ(loan::statementNote(ran.checks[0]), "bank: 176,700.00, here 176,709.30, 9.30 less");
    // Month 120 (by month-by-month decimals from 176,933.64): 176,933.64 × 0.0025 =
    // 442.3341 → 442.33, capital 224.34, 176,709.30 owed. Month 121 starts from the
    // bank's figure: 176,700 × 0.0025 = 441.75 exactly, and the payment is still
    // 666.67 (capital 666.67 − 441.75 = 224.92).
    EXPECT_EQ(shown(ran.month(120)), (QStringList{"176,933.64", "442.33", "224.34", "666.67"}));
    EXPECT_EQ(shown(ran.month(121)), (QStringList{"176,700.00", "441.75", "224.92", "666.67"}));
    // The drift is no capital: the capital adds up to 200,000 − 9.30 = 199,990.70, and
    // the payments to that and the interest. Month by month in decimals the loan is
    // still paid off in month 556 (paying the 108.71 left and its 0.27), with
    // 170,120.13 interest, 18.27 less than the 170,138.40 without the statement.
    EXPECT_EQ(FormatAmount(ran.totals.capital), "199,990.70");
    EXPECT_EQ(FormatAmount(ran.totals.interest), "170,120.13");
    EXPECT_EQ(FormatAmount(ran.totals.payments), "370,110.83"); // 170,120.13 + 199,990.70
    EXPECT_EQ(ran.lastPaying(), 556);
    EXPECT_EQ(shown(ran.month(556)), (QStringList{"108.71", "0.27", "108.71", "108.98"}));
    EXPECT_EQ(ran.balance, 0.0);

    // Not followed, the statement is only compared: month 121 starts from 176,709.30,
    // whose interest is 176,709.30 × 0.0025 = 441.77325 → 441.77, and the loan runs as
    // without it (paid off in month 556 with 170,138.40 interest, the published figures).
    const Ran compared =
        runFor(loanAt(200000, 3, 666.67, 600, withStatements({{120, {176700.00, false}}})), 600);
    EXPECT_EQ(compared.checks, (std::vector<StatementCheck>{{120, 176700.00, 176709.30, -9.30, false}}));
    EXPECT_EQ(shown(compared.month(121)), (QStringList{"176,709.30", "441.77", "224.90", "666.67"}));
    EXPECT_EQ(FormatAmount(compared.totals.interest), "170,138.40");
    EXPECT_EQ(FormatAmount(compared.totals.capital), "200,000.00");
    EXPECT_EQ(compared.lastPaying(), 556);
}

// The small loan with a statement after month 1, where the run owes 710.00.
TEST(Statements, LessMoreTheSameOrOnlyCompared)
{
    struct Case {
        const char* name;
        Statement statement;
        QStringList month2; // balance, interest, capital, payment
        double drift;
        QString note;
        QString lastPays; // month 4
        QString interest; // in all
        QString capital;  // in all
    };
    const Case cases[] = {
        // 700.00: month 2 interest 7.00, capital 293.00, 407.00 owed; month 3 interest
        // 4.07, capital 295.93, 111.07 owed; month 4 interest 1.1107 → 1.11, pays 112.18.
        // Interest 10.00 + 7.00 + 4.07 + 1.11 = 22.18; capital 1,000 − 10.00 = 990.00.
        {"BankSaysLess",
         {700.00, true},
         {"700.00", "7.00", "293.00", "300.00"},
         -10.00,
         "bank: 700.00, here 710.00, 10.00 less",
         "112.18",
         "22.18",
         "990.00"},
        // 720.00: interest 7.20, capital 292.80, 427.20 owed; 4.272 → 4.27, capital
        // 295.73, 131.47 owed; 1.3147 → 1.31, pays 132.78. Interest 22.78; capital
        // 1,000 + 10.00 = 1,010.00.
        {"BankSaysMore",
         {720.00, true},
         {"720.00", "7.20", "292.80", "300.00"},
         10.00,
         "bank: 720.00, here 710.00, 10.00 more",
         "132.78",
         "22.78",
         "1,010.00"},
        // The run's own figures.
        {"TheSame",
         {710.00, true},
         {"710.00", "7.10", "292.90", "300.00"},
         0.0,
         "bank: 710.00, the same here",
         "122.48",
         "22.48",
         "1,000.00"},
        {"OnlyCompared",
         {700.00, false},
         {"710.00", "7.10", "292.90", "300.00"},
         -10.00,
         "bank: 700.00, here 710.00, 10.00 less",
         "122.48",
         "22.48",
         "1,000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran ran = smallLoan(withStatements({{1, c.statement}}));
        ASSERT_EQ(ran.checks.size(), 1U);
        EXPECT_EQ(ran.checks[0],
                  (StatementCheck{1, c.statement.balance, 710.00, c.drift, c.statement.follow}));
        EXPECT_EQ(loan::statementNote(ran.checks[0]), c.note);
        EXPECT_EQ(shown(ran.month(2)), c.month2);
        EXPECT_EQ(ran.lastPaying(), 4);
        EXPECT_EQ(FormatAmount(ran.month(4).payment), c.lastPays);
        EXPECT_EQ(FormatAmount(ran.totals.interest), c.interest);
        EXPECT_EQ(FormatAmount(ran.totals.capital), c.capital);
        EXPECT_EQ(cents(ran.totals.payments), cents(ran.totals.interest) + cents(ran.totals.capital));
        EXPECT_EQ(ran.balance, 0.0);
    }
}

TEST(Statements, TheRunsOwnFigureUnroundedIsComparedAsShown)
{
    // Interest carried unrounded: 710 + 7.10 − 300 = 417.10 after month 2, then
    // 417.10 + 4.171 − 300 = 121.271 after month 3; the bank says 121.00.
    const Ran ran = smallLoan(withStatements({{3, {121.00, true}}}, false));
    ASSERT_EQ(ran.checks.size(), 1U);
    EXPECT_NEAR(ran.checks[0].own, 121.271, 1e-9);
    EXPECT_NEAR(ran.checks[0].drift, -0.271, 1e-9);
    // Here 121.27 as the schedule shows it, 0.27 less.
    EXPECT_EQ(loan::statementNote(ran.checks[0]), "bank: 121.00, here 121.27, 0.27 less");
    // Month 4 from 121.00: interest 1.21, paying 122.21.
    EXPECT_EQ(shown(ran.month(4)), (QStringList{"121.00", "1.21", "121.00", "122.21"}));

    // The difference is that of the two amounts shown: here 0.125 is 0.13, so the bank's
    // 1.00 is 0.87 more (1.00 − 0.875 would round to 0.88).
    EXPECT_EQ(loan::statementNote(StatementCheck{3, 1.00, 0.125, 0.875, true}),
              "bank: 1.00, here 0.13, 0.87 more");
}

TEST(Statements, TheyChangeNoPayment)
{
    // With the lower payment: 200 extra in month 2 leaves 710.00 − 292.90 − 200 = 217.10
    // owed, levelled over the 10 months left: 217.10 × 0.01 / (1 − 1.01^−10) = 22.9219
    // → 22.92. The bank says 210.00 after month 2; the payment is levelled from the
    // run's own 217.10 all the same, and month 3 starts from 210.00: interest 2.10,
    // capital 22.92 − 2.10 = 20.82.
    const Ran ran = smallLoan(withStatements({{2, {210.00, true}}}), {{2, 200}}, true);
    EXPECT_EQ(shown(ran.month(3)), (QStringList{"210.00", "2.10", "20.82", "22.92"}));
    EXPECT_EQ(ran.checks[0].drift, -7.10);
    EXPECT_EQ(ran.balance, 0.0);

    // What is owed when a fixed rate ends is the bank's figure once it is followed:
    // 176,700.00 after month 120, and 176,700.00 − 224.92 = 176,475.08 after month 121.
    const loan::ScheduleRun published =
        loanAt(200000, 3, 666.67, 600, withStatements({{120, {176700.00, true}}}));
    EXPECT_EQ(FormatAmount(loan::owedAfterMonth(published, 120)), "176,700.00");
    EXPECT_EQ(FormatAmount(loan::owedAfterMonth(published, 121)), "176,475.08");
}

TEST(Statements, AfterTheLoanIsPaidOffTheBankMaySayMoreIsOwed)
{
    // The run pays the small loan off in month 4 and owes nothing after month 5; the
    // bank says 50.00. Month 6 takes up the payment of 300 again and pays the 50.00
    // with its 0.50 of interest; the capital adds up to 1,000 + 50.00.
    const Ran ran = smallLoan(withStatements({{5, {50.00, true}}}));
    EXPECT_EQ(ran.checks, (std::vector<StatementCheck>{{5, 50.00, 0.0, 50.00, true}}));
    EXPECT_EQ(loan::statementNote(ran.checks[0]), "bank: 50.00, here 0.00, 50.00 more");
    EXPECT_EQ(shown(ran.month(6)), (QStringList{"50.00", "0.50", "50.00", "50.50"}));
    EXPECT_EQ(ran.lastPaying(), 6);
    EXPECT_EQ(FormatAmount(ran.totals.capital), "1,050.00");
    EXPECT_EQ(FormatAmount(ran.totals.interest), "22.98"); // 22.48 + 0.50
}

TEST(Statements, AMonthBelowOneOrAfterTheRunHasNone)
{
    const Ran ran = smallLoan(withStatements({{0, {500.00, true}}, {-3, {1.00, true}}, {13, {9.00, true}}}));
    EXPECT_TRUE(ran.checks.empty());
    EXPECT_EQ(FormatAmount(ran.month(4).payment), "122.48");
    EXPECT_EQ(ran.balance, 0.0);
}

TEST(Statements, AFigureTooLargeIsAnErrorNamingTheMonth)
{
    loan::ScheduleRun run = loanAt(1000, 12, 300, 12, withStatements({{1, {2e13, true}}}));
    try {
        run.step();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.message(),
                  "The schedule cannot be computed: the bank's balance after month 1 is too large.");
    }
}

TEST(Statements, TheContractsTermsLeaveThemOut)
{
    // 100,000 at 3.00 % paid monthly, Years 30: the contract's effective rate is
    // 1.0025^12 − 1 = 3.0416 %, 3.04 %. A bank that says only 50,000 is owed after month
    // 12 takes far less back, which is no rate of the contract's.
    RunTerms terms = withStatements({{12, {50000.00, true}}});
    terms.paid = {{2, 0}};
    const double payment = loan::roundToCents(loan::annuityPayment(100000, 3, 30).payment);
    EXPECT_LT(*loan::effectiveAnnualRate(loanAt(100000, 3, payment, 360, terms)), 0.0);
    EXPECT_EQ(loan::effectiveAnnualRate(loanAt(100000, 3, payment, 360, terms.contract())), 3.04);
    EXPECT_EQ(terms.contract(), inCents());
}

// --- Payments as made ------------------------------------------------------------------

struct PaidCase {
    const char* name;
    std::map<int, double> paid;
    std::map<int, double> extras;
    bool lowerPayment;
    QStringList month2;            // balance, interest, capital, payment
    std::optional<double> planned; // month 2's own payment
    double paidOver;
    int lastMonth;    // the month that pays the loan off
    QString lastPays; // and what it pays
    QString interest; // in all
    QString payments; // in all, the extras with them
};

void PrintTo(const PaidCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaidAsMadeTest : public ::testing::TestWithParam<PaidCase> {};

TEST_P(PaidAsMadeTest, PaysWhatWasPaid)
{
    const PaidCase& c = GetParam();
    const Ran ran = smallLoan(withPaid(c.paid), c.extras, c.lowerPayment);
    EXPECT_EQ(shown(ran.month(2)), c.month2);
    EXPECT_EQ(ran.month(2).planned, c.planned);
    EXPECT_EQ(ran.month(2).paidOver, c.paidOver);
    EXPECT_FALSE(ran.month(1).paidAsMade());
    EXPECT_FALSE(ran.month(3).paidAsMade());
    EXPECT_EQ(ran.lastPaying(), c.lastMonth);
    EXPECT_EQ(FormatAmount(ran.month(c.lastMonth).payment), c.lastPays);
    // What was paid is counted once: the payments are the loan and its interest.
    EXPECT_EQ(FormatAmount(ran.totals.interest), c.interest);
    EXPECT_EQ(FormatAmount(ran.totals.payments), c.payments);
    EXPECT_EQ(FormatAmount(ran.totals.capital + ran.totals.extra), "1,000.00");
    EXPECT_EQ(ran.balance, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    SmallLoan, PaidAsMadeTest,
    ::testing::Values(
        // 100 in month 2: capital 100 − 7.10 = 92.90, 617.10 owed; month 3 interest 6.171
        // → 6.17, capital 293.83, 323.27 owed; month 4 3.2327 → 3.23, capital 296.77,
        // 26.50 owed; month 5 0.265 → 0.27 (half up), pays 26.77. Interest 10.00 + 7.10 +
        // 6.17 + 3.23 + 0.27 = 26.77; paid 300 + 100 + 300 + 300 + 26.77 = 1,026.77.
        PaidCase{"Less",
                 {{2, 100}},
                 {},
                 false,
                 {"710.00", "7.10", "92.90", "100.00"},
                 300.00,
                 0.0,
                 5,
                 "26.77",
                 "26.77",
                 "1,026.77"},
        // 5 in month 2, less than its interest: capital −2.10, 712.10 owed; 7.121 → 7.12,
        // 419.22 owed; 4.1922 → 4.19, 123.41 owed; 1.2341 → 1.23, pays 124.64. Interest
        // 10.00 + 7.10 + 7.12 + 4.19 + 1.23 = 29.64; paid 905 + 124.64 = 1,029.64.
        PaidCase{"BelowTheInterest",
                 {{2, 5}},
                 {},
                 false,
                 {"710.00", "7.10", "-2.10", "5.00"},
                 300.00,
                 0.0,
                 5,
                 "124.64",
                 "29.64",
                 "1,029.64"},
        // Nothing in month 2: capital −7.10, 717.10 owed; 7.171 → 7.17, 424.27 owed;
        // 4.2427 → 4.24, 128.51 owed; 1.2851 → 1.29, pays 129.80. Interest 29.80.
        PaidCase{"None",
                 {{2, 0}},
                 {},
                 false,
                 {"710.00", "7.10", "-7.10", "0.00"},
                 300.00,
                 0.0,
                 5,
                 "129.80",
                 "29.80",
                 "1,029.80"},
        // 500 in month 2, 200 over: capital 492.90, 217.10 owed; month 3 pays it and its
        // 2.171 → 2.17, 219.27. Interest 10.00 + 7.10 + 2.17 = 19.27.
        PaidCase{"More",
                 {{2, 500}},
                 {},
                 false,
                 {"710.00", "7.10", "492.90", "500.00"},
                 300.00,
                 200.00,
                 3,
                 "219.27",
                 "19.27",
                 "1,019.27"},
        // With the lower payment the 200 over lowers it as an extra of 200 would: 217.10
        // over the 10 months left, 217.10 × 0.01 / (1 − 1.01^−10) = 22.9219 → 22.92, paid
        // up to month 12 (which pays the 22.69 left and its 0.23). Interest 10.00 + 7.10 +
        // 2.17 + 1.96 + 1.75 + 1.54 + 1.33 + 1.11 + 0.89 + 0.67 + 0.45 + 0.23 = 29.20; paid
        // 300 + 500 + 10 × 22.92 = 1,029.20.
        PaidCase{"MoreWithTheLowerPayment",
                 {{2, 500}},
                 {},
                 true,
                 {"710.00", "7.10", "492.90", "500.00"},
                 300.00,
                 200.00,
                 12,
                 "22.92",
                 "29.20",
                 "1,029.20"},
        // 1,000 in month 2 pays the loan off and no more: 710.00 + 7.10 = 717.10, of which
        // 417.10 over the 300.
        PaidCase{"PaysItOff",
                 {{2, 1000}},
                 {},
                 false,
                 {"710.00", "7.10", "710.00", "717.10"},
                 300.00,
                 417.10,
                 2,
                 "717.10",
                 "17.10",
                 "1,017.10"},
        // 100 paid and 200 extra in month 2: capital 92.90 + 200 = 292.90, 417.10 owed as
        // without either, so months 3 and 4 run as the plain loan's.
        PaidCase{"WithAnExtra",
                 {{2, 100}},
                 {{2, 200}},
                 false,
                 {"710.00", "7.10", "292.90", "100.00"},
                 300.00,
                 0.0,
                 4,
                 "122.48",
                 "22.48",
                 "1,022.48"}),
    [](const ::testing::TestParamInfo<PaidCase>& info) { return std::string(info.param.name); });

TEST(PaidAsMade, WhateverTheMonthWouldHavePaid)
{
    // Interest-only months 1 to 3: month 2 would pay its 10.00 of interest; 300 paid
    // repays 290.00, all of it over, and month 4 levels the 710.00 over the 9 months
    // left: 710 × 0.01 / (1 − 1.01^−9) = 82.8857 → 82.89.
    RunTerms interestOnly = withPaid({{2, 300}});
    interestOnly.interestOnly = {{1, 3}};
    const Ran first = smallLoan(interestOnly);
    EXPECT_EQ(shown(first.month(2)), (QStringList{"1,000.00", "10.00", "290.00", "300.00"}));
    EXPECT_EQ(first.month(2).planned, 10.00);
    EXPECT_EQ(first.month(2).paidOver, 290.00);
    EXPECT_EQ(shown(first.month(3)), (QStringList{"710.00", "7.10", "0.00", "7.10"}));
    EXPECT_EQ(FormatAmount(first.month(4).payment), "82.89");

    // 10,000 at 12 % paying 1,000, months 2 and 3 a holiday: month 2 would pay nothing;
    // 500 paid repays 500 − 91.00 = 409.00, and month 3 adds its 8,691 × 0.01 = 86.91.
    RunTerms holiday = withPaid({{2, 500}});
    holiday.holidays = {{2, 3}};
    const Ran second = runFor(loanAt(10000, 12, 1000, 24, holiday), 24);
    EXPECT_EQ(shown(second.month(2)), (QStringList{"9,100.00", "91.00", "409.00", "500.00"}));
    EXPECT_EQ(second.month(2).planned, 0.0);
    EXPECT_EQ(second.month(2).paidOver, 500.00);
    EXPECT_EQ(shown(second.month(3)), (QStringList{"8,691.00", "86.91", "-86.91", "0.00"}));

    // Years 0.25: the term's last month, 3, would pay the 417.10 owed and its 4.17; 100
    // paid leaves 417.10 − 95.83 = 321.27, which month 4 pays with its 3.2127 → 3.21.
    const Ran last = runFor(loanAt(1000, 12, 300, 3, withPaid({{3, 100}})), 4);
    EXPECT_EQ(shown(last.month(3)), (QStringList{"417.10", "4.17", "95.83", "100.00"}));
    EXPECT_EQ(last.month(3).planned, 421.27);
    EXPECT_EQ(last.month(3).paidOver, 0.0);
    EXPECT_EQ(shown(last.month(4)), (QStringList{"321.27", "3.21", "321.27", "324.48"}));
    EXPECT_EQ(last.balance, 0.0);
}

TEST(PaidAsMade, AMonthOutsideTheLoanIsLeftAlone)
{
    // A month that starts with a negative balance is no part of the loan: what was paid
    // in it is not taken.
    const Ran ran = runFor(loanAt(-100, 12, 300, 12, withPaid({{1, 50}})), 2);
    EXPECT_FALSE(ran.month(1).paidAsMade());
    EXPECT_EQ(ran.month(1).paidOver, 0.0);
    EXPECT_EQ(ran.totals.payments, 0.0);
}

QString refusalOf(loan::ScheduleRun run, int months)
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

TEST(PaidAsMade, AMonthPaidAsMadeIsNotRefusedThoseAfterItAre)
{
    // 100,000 at 12 % paying 1,000: month 1's interest is 1,000.00, which the payment
    // does not exceed.
    RunTerms refusing = inCents();
    refusing.refusePaymentNotAboveInterest = true;
    const QString month1 =
        "The schedule stops at month 1: its payment of 1,000.00 does not exceed its interest "
        "of 1,000.00, so the loan would never be repaid.";
    EXPECT_EQ(refusalOf(loanAt(100000, 12, 1000, 12, refusing), 12), month1);

    // 1,000 paid as made in month 1 is what the bank took; month 2, paying 1,000 against
    // the same interest, is refused.
    RunTerms paidAsMuch = refusing;
    paidAsMuch.paid = {{1, 1000}};
    EXPECT_EQ(refusalOf(loanAt(100000, 12, 1000, 12, paidAsMuch), 12),
              "The schedule stops at month 2: its payment of 1,000.00 does not exceed its interest of "
              "1,000.00, so the loan would never be repaid.");
    // 1,500 paid leaves 99,500.00, whose interest of 995.00 the 1,000 exceeds.
    RunTerms paidMore = refusing;
    paidMore.paid = {{1, 1500}};
    EXPECT_EQ(refusalOf(loanAt(100000, 12, 1000, 12, paidMore), 12), QString());

    // Paying 1,500, nothing paid in month 1 adds its 1,000.00 of interest: 101,000.00,
    // whose 1,010.00 the 1,500 still exceeds.
    RunTerms none = refusing;
    none.paid = {{1, 0}};
    loan::ScheduleRun run = loanAt(100000, 12, 1500, 12, none);
    run.step();
    EXPECT_EQ(run.balance(), 101000.00);
    EXPECT_EQ(refusalOf(run, 11), QString());
}

TEST(PaidAsMade, WhatWasPaidOverCountsAgainstTheAllowance)
{
    // The small loan with the lower payment, 500 paid in month 2 (200.00 over the 300)
    // and 20 extra in month 6: contract year 1 holds 220.00 against an allowance of
    // 5 % × 1,000 = 50.00, above it from month 2 on, 170.00 over.
    const Ran ran = smallLoan(withPaid({{2, 500}}), {{6, 20}}, true);
    const loan::AllowanceYears years =
        loan::allowanceYears(ran.months, loan::yearlyAllowance(5, 1000), loan::AllowanceYear::Contract, {});
    EXPECT_EQ(years.years, (std::vector<loan::AllowanceYearFigures>{{1, 1, 12, 220.00, 50.00, 2, 170.00}}));

    // A month paid less is no extra.
    const Ran less = smallLoan(withPaid({{2, 100}}));
    EXPECT_TRUE(loan::allowanceYears(less.months, 50.00, loan::AllowanceYear::Contract, {}).years.empty());
}

TEST(PaidAsMade, AFigureTooLargeIsAnErrorNamingTheMonth)
{
    loan::ScheduleRun run = loanAt(1000, 12, 300, 12, withPaid({{1, 2e13}}));
    try {
        run.step();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_EQ(error.message(),
                  "The schedule cannot be computed: the payment made in month 1 is too large.");
    }
}

// --- A forward loan's rate -------------------------------------------------------------

TEST(ForwardRate, IsTheRateNowPlusTheLeadMonthsSurchargeInDecimals)
{
    struct Case {
        double rate;
        int months;
        double surcharge;
        double expected;
    };
    const Case cases[] = {
        {6.00, 30, 0.03, 6.90},   // 6.00 + 30 × 0.03 = 6.00 + 0.90
        {3.30, 30, 0.03, 4.20},   // 3.30 + 0.90; in doubles 3.3 + 30 × 0.03 is 4.199999999999999
        {1.10, 3, 0.10, 1.40},    // 1.10 + 0.30; in doubles 1.4000000000000001
        {2.10, 7, 0.025, 2.275},  // 2.10 + 0.175: the decimals kept
        {3.50, 12, 0.02, 3.74},   // 3.50 + 0.24
        {4.00, 0, 0.03, 4.00},    // no lead time
        {1.25, 36, 0.015, 1.79},  // 1.25 + 0.54
        {0.0, 60, 0.0125, 0.75},  // 60 × 0.0125
        {2.5, 12, 0.0000001, 2.5} // a surcharge below a millionth of a percent is none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loan::forwardRate(c.rate, c.months, c.surcharge), c.expected)
            << c.rate << " + " << c.months << " × " << c.surcharge;
    }
    EXPECT_NE(3.3 + 30 * 0.03, 4.2); // why the decimals

    EXPECT_TRUE(std::isinf(loan::forwardRate(std::nan(""), 30, 0.03)));
    EXPECT_TRUE(std::isinf(loan::forwardRate(6.0, 30, 1e13)));
    EXPECT_TRUE(std::isinf(loan::forwardRate(6.0, 32767, 1e11)));
}

} // namespace
} // namespace quillmere::test
