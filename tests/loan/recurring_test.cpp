// Recurring extras of a plan on plain data: the months each covers, the extra
// of a month with one-off extras beside them, and Expand and the portfolio
// applying them as if their amounts were typed into each month.

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/loancommands.h"
#include "loan/overview.h"
#include "loan/plan.h"
#include "loan/portfolio.h"
#include "loanrows.h"

#include <gtest/gtest.h>

namespace quillmere::test {
namespace {

using loan::RecurringExtra;

RecurringExtra everyMonths(double amount, int from, int every, std::optional<int> to = std::nullopt)
{
    RecurringExtra rule;
    rule.amount = amount;
    rule.from = from;
    rule.every = every;
    rule.to = to;
    return rule;
}

RecurringExtra eachYearIn(double amount, int calendarMonth, int from = 1,
                          std::optional<int> to = std::nullopt)
{
    RecurringExtra rule;
    rule.amount = amount;
    rule.calendarMonth = calendarMonth;
    rule.from = from;
    rule.to = to;
    return rule;
}

struct CoverCase {
    const char* name;
    RecurringExtra rule;
    QDate start;
    std::vector<int> covered; // months it covers among 1 to 40
};

void PrintTo(const CoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class Covers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Covers, TheMonthsOfTheRule)
{
    const CoverCase& c = GetParam();
    std::vector<int> covered;
    for (int month = 1; month <= 40; ++month)
        if (c.rule.covers(month, c.start))
            covered.push_back(month);
    EXPECT_EQ(covered, c.covered);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Covers,
    ::testing::Values(CoverCase{"EveryMonthFrom37", everyMonths(200, 37, 1), {}, {37, 38, 39, 40}},
                      CoverCase{"EveryMonthFrom3To5", everyMonths(200, 3, 1, 5), {}, {3, 4, 5}},
                      CoverCase{"EveryTwelveFrom12", everyMonths(1000, 12, 12), {}, {12, 24, 36}},
                      CoverCase{"EveryFifthFrom2To22", everyMonths(10, 2, 5, 22), {}, {2, 7, 12, 17, 22}},
                      // Month 1 is January 2025: December is month 12, 24, 36.
                      CoverCase{"DecemberFromJanuary", eachYearIn(5000, 12), QDate(2025, 1, 1), {12, 24, 36}},
                      // Month 1 is March 2025: December 2025 is month 10.
                      CoverCase{"DecemberFromMarch", eachYearIn(5000, 12), QDate(2025, 3, 1), {10, 22, 34}},
                      // Month 1 is December 2024: it is a December itself.
                      CoverCase{
                          "DecemberFromDecember", eachYearIn(5000, 12), QDate(2024, 12, 1), {1, 13, 25, 37}},
                      CoverCase{"JuneFrom13To30", eachYearIn(700, 6, 13, 30), QDate(2025, 1, 1), {18, 30}},
                      // Without a start month there is no calendar month to cover.
                      CoverCase{"DecemberWithoutAStart", eachYearIn(5000, 12), QDate(), {}}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// The extra of a month: a one-off extra stands in place of the recurring ones,
// 0 skipping the month; two recurring extras of one month both apply.
TEST(ExtraOfMonth, OneOffsStandInPlaceOfRecurringExtrasWhichAddUp)
{
    loan::Plan plan;
    plan.start = QDate(2025, 1, 1);
    plan.recurring = {everyMonths(0.1, 1, 1), eachYearIn(0.2, 12)};
    plan.extras[5] = loan::Extra::typed(QStringLiteral("0"));
    plan.extras[7] = loan::Extra::typed(QStringLiteral("350"));
    plan.extras[8] = loan::Extra::typed(QStringLiteral("soon"));

    const loan::MonthExtra month3 = loan::extraOfMonth(plan, 3);
    EXPECT_EQ(month3.oneOff, nullptr);
    EXPECT_EQ(month3.rules, 1);
    EXPECT_EQ(month3.amount(3), 0.1);
    // December: 0.10 + 0.20, added in cents: the 0.30 a person adds up.
    const loan::MonthExtra december = loan::extraOfMonth(plan, 12);
    EXPECT_EQ(december.rules, 2);
    EXPECT_EQ(december.amount(12), CellValue(QStringLiteral("0.30")));
    EXPECT_EQ(loan::Extra::of(december.recurring).text, QStringLiteral("0.30"));
    // Typed 0: the month repays no extra.
    const loan::MonthExtra skipped = loan::extraOfMonth(plan, 5);
    ASSERT_NE(skipped.oneOff, nullptr);
    EXPECT_EQ(skipped.amount(5), 0.0);
    EXPECT_EQ(loan::extraOfMonth(plan, 7).amount(7), 350.0);
    // A text that holds no number stops Expand there, as typed.
    EXPECT_FALSE(loan::extraOfMonth(plan, 8).value());
    EXPECT_THROW(loan::extraOfMonth(plan, 8).amount(8), CellValueError);

    // Without recurring extras a month without a one-off has none.
    loan::Plan oneOffs;
    oneOffs.extras[2] = loan::Extra::of(100);
    EXPECT_FALSE(loan::extraOfMonth(oneOffs, 3).any());
    EXPECT_TRUE(loan::extraOfMonth(oneOffs, 2).any());
}

// With the month the loan is repaid in, a recurring extra without a last month
// ends there; one with a last month keeps it.
TEST(ExtraOfMonth, UntilRepaidEndsWithTheRepaidMonth)
{
    loan::Plan plan;
    plan.recurring = {everyMonths(200, 1, 1)};
    EXPECT_EQ(loan::extraOfMonth(plan, 100, 80).rules, 0);
    EXPECT_EQ(loan::extraOfMonth(plan, 80, 80).rules, 1);
    EXPECT_EQ(loan::extraOfMonth(plan, 100).rules, 1) << "no repaid month given";
    plan.recurring = {everyMonths(200, 1, 1, 120)};
    EXPECT_EQ(loan::extraOfMonth(plan, 100, 80).rules, 1);
}

// The same loan with 5,000 every December and with 5,000 typed into each December
// month by hand: 100,000 at 4.1 % over 25 years, payment 500.00, month 1 January
// 2025. Worked out month by month at r = 0.041 / 12 = 0.0034167: owed at the start
// of month 12, 100,000 × (1 + r)^11 − 500 × ((1 + r)^11 − 1) / r = 100,000 ×
// 1.0038320 − 500 × 11.1898560 = 98,228.27; its interest 98,228.27 × r = 335.61,
// its capital 500 − 335.61 + 5,000 = 5,164.39. The loan is repaid in month 144
// (December 2036), which owes 208.53 and its interest 0.71 and pays 209.24; its
// own 5,000 finds nothing left to repay, so eleven Decembers repay 55,000 and the
// payments the other 45,000, with 26,709.24 of interest in all.
TEST(RecurringExtras, ExpandAppliesThemAsIfTypedIntoEachMonth)
{
    const PropertyRow first = propertyRow("A", "100000", "4.1", "25", "500.00");
    loan::Plan rule;
    rule.start = QDate(2025, 1, 1);
    rule.recurring = {eachYearIn(5000, 12)};
    loan::Plan typed;
    typed.start = rule.start;
    for (int month = 12; month <= 300; month += 12)
        typed.extras[month] = loan::Extra::typed(QStringLiteral("5000"));

    const loan::Schedule byRule = loan::computeSchedule(first, 0, rule);
    const loan::Schedule byHand = loan::computeSchedule(first, 0, typed);
    ASSERT_FALSE(byRule.failure);
    EXPECT_TRUE(byRule == byHand);
    ASSERT_EQ(byRule.months.size(), 300u) << "the term's months, those after the last at 0";
    EXPECT_EQ(monthTexts(byRule.months[11]),
              (QStringList{"12", "98,228.27", "335.61", "5,164.39", "500.00"}));
    EXPECT_EQ(monthTexts(byRule.months[143]), (QStringList{"144", "208.53", "0.71", "208.53", "209.24"}));
    EXPECT_EQ(byRule.months[143].extra, 0.0);
    EXPECT_EQ(monthTexts(byRule.months[155]), (QStringList{"156", "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(totalTexts(byRule.totals), (QStringList{"26,709.24", "45,000.00", "126,709.24", "55,000.00"}));
    EXPECT_EQ(loan::paidOffMonth(byRule.months), 144);

    // The overview tells the same of both.
    const loan::OverviewFigures a = loan::overviewFigures(byRule);
    const loan::OverviewFigures b = loan::overviewFigures(byHand);
    EXPECT_EQ(a.paidOffMonth, b.paidOffMonth);
    EXPECT_EQ(a.totalInterest, b.totalInterest);
    EXPECT_EQ(a.interestSaved(), b.interestSaved());
    EXPECT_EQ(a.monthsSaved(), b.monthsSaved());
}

// What Expand refuses in a recurring extra, before any month is computed.
TEST(RecurringExtras, BelowZeroOrACalendarMonthWithoutAStartAreRefused)
{
    const PropertyRow first = propertyRow("A", "100000", "6", "1", "8,606.64");
    loan::Plan negative;
    negative.recurring = {everyMonths(-5, 1, 1)};
    try {
        loan::computeSchedule(first, 0, negative);
        ADD_FAILURE() << "no error";
    } catch (const CellValueError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("A recurring extra is -5.00: an extra repayment cannot be below 0."));
    }
    loan::Plan noStart;
    noStart.recurring = {eachYearIn(5000, 12)};
    try {
        loan::computeSchedule(first, 0, noStart);
        ADD_FAILURE() << "no error";
    } catch (const CellValueError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The recurring extra of every December needs the calendar "
                                                  "month of month 1: choose it in Loan Plan."));
    }
}

// The portfolio runs a recurring extra as Expand does, and its budget adds to the
// recurring amount of a month it covers.
TEST(RecurringExtras, ThePortfolioRunsThemAsTypedOnesAndTheBudgetAddsToThem)
{
    const PropertyList list{propertyRow("A", "100000", "4.1", "25", "500.00")};
    loan::Plan rule;
    rule.start = QDate(2025, 1, 1);
    rule.recurring = {eachYearIn(5000, 12)};
    loan::Plan typed;
    typed.start = rule.start;
    for (int month = 12; month <= 300; month += 12)
        typed.extras[month] = loan::Extra::typed(QStringLiteral("5000"));
    const loan::Portfolio byRule = loan::readPortfolio(list, {rule}, QDate(2030, 6, 15));
    const loan::Portfolio byHand = loan::readPortfolio(list, {typed}, QDate(2030, 6, 15));
    ASSERT_TRUE(byRule.rows[0].ok()) << byRule.rows[0].message.toStdString();
    // Repaid in month 144, with 26,709.24 of interest, as Expand worked it out.
    EXPECT_EQ(byRule.rows[0].paidOffMonth, 144);
    EXPECT_EQ(FormatAmount(byRule.rows[0].interest), QStringLiteral("26,709.24"));
    EXPECT_EQ(byRule.rows[0].interest, byHand.rows[0].interest);
    EXPECT_EQ(byRule.rows[0].interestSaved, byHand.rows[0].interestSaved);
    EXPECT_EQ(byRule.rows[0].owedNow, byHand.rows[0].owedNow);
    EXPECT_GT(byRule.rows[0].interestSaved, 0.0);

    // 12.34 of budget in December 2025 (month 24 is December 2026; month 12 December
    // 2025) and in May 2025 (month 5): the December one-off becomes 5,000 + 12.34, the
    // May one 12.34; the rule stays.
    const loan::Plan added = loan::withBudgetExtras(rule, {{5, 1234}, {12, 1234}});
    EXPECT_EQ(added.extras.at(12), (loan::Extra{5012.34, QStringLiteral("5,012.34")}));
    EXPECT_EQ(added.extras.at(5), (loan::Extra{12.34, QStringLiteral("12.34")}));
    EXPECT_EQ(added.recurring, rule.recurring);
}

} // namespace
} // namespace quillmere::test
