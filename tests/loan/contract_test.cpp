// The contract figures of a schedule, as the overview's "Contract" block and
// the schedule's tooltips show them: the initial repayment and how long it
// takes, what is owed when the fixed rate ends, the yearly allowance and the
// years over it, the effective annual rate. Every expected figure is a bank's
// published one or worked out by hand below.

#include "loan/contract.h"
#include "loan/loanrows.h"
#include "loan/plan.h"
#include "loan/portfolio.h"
#include "support/coresupport.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <map>

namespace quillmere::test {
namespace {

QString valueOf(const QList<loan::OverviewLine>& lines, const QString& label)
{
    for (const loan::OverviewLine& line : lines) {
        if (line.label == label) {
            return line.value;
        }
    }
    return QStringLiteral("(no line \u201c%1\u201d)").arg(label);
}

// 200,000 at 2 % with a 3 % initial repayment, interest to the cent, from April 2025.
loan::Plan bankPlan()
{
    loan::Plan plan;
    plan.rounding = loan::Rounding::Cent;
    plan.repaymentRate = 3.0;
    plan.fixedUntil = 120;
    plan.start = QDate(2025, 4, 1);
    return plan;
}

// A plan without contract terms has no block, and the overview is as before.
TEST(ContractFigures, APlanWithoutTermsHasNoBlock)
{
    loan::Plan plan;
    plan.extras[3] = loan::Extra::of(1000.0);
    plan.start = QDate(2025, 4, 1);
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "100000", "3", "10", "965.61"), 0, plan);
    EXPECT_FALSE(loan::contractFigures(schedule).any);
    EXPECT_TRUE(loan::contractLines(loan::contractFigures(schedule)).isEmpty());
    EXPECT_TRUE(loan::contractMarks(loan::contractFigures(schedule)).allowanceNotes.empty());
}

// The bank's published table: 833.33 a month (200,000 × 5 / 1200), owed after
// month 120 (March 2035, month 1 being April 2025) 133,640.67. The payment repays
// the loan in month 307: n = −ln(1 − 333.33… / 833.33) / ln(1 + 0.02 / 12) =
// 0.510826 / 0.001665 = 306.75 months, and month by month to the cent the 307th
// pays the last 627.13; April 2025 + 306 months is October 2050.
TEST(ContractFigures, TheInitialRepaymentAndTheFixedRatesEnd)
{
    const ScopedLocale locale("en_US");
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "200000", "2", "30", "833.33"), 0, bankPlan());
    const loan::ContractFigures figures = loan::contractFigures(schedule);
    ASSERT_TRUE(figures.any);
    EXPECT_EQ(figures.repaidInMonth, 307);
    EXPECT_FALSE(figures.owedAtTermEnd);
    ASSERT_TRUE(figures.owedAtFixedEnd);
    EXPECT_EQ(FormatAmount(*figures.owedAtFixedEnd), QStringLiteral("133,640.67"));
    const QList<loan::OverviewLine> lines = loan::contractLines(figures);
    EXPECT_EQ(valueOf(lines, "Contract rate"),
              QStringLiteral("2 % a year, the interest rounded to the cent each month"));
    EXPECT_EQ(valueOf(lines, "Initial repayment"),
              QStringLiteral("3 % a year: 833.33 a month, repaid in month 307 (Oct 2050)"));
    EXPECT_EQ(valueOf(lines, "Fixed rate until"), QStringLiteral("Mar 2035: then 133,640.67 owed"));
    const loan::ContractMarks marks = loan::contractMarks(figures);
    EXPECT_EQ(marks.fixedUntil, 120);
    EXPECT_EQ(marks.fixedNote, QStringLiteral("The fixed rate ends with this month: then 133,640.67 owed."));
}

// With a term of 20 years the payment has not repaid the loan by month 240,
// which pays what is left: worked month by month to the cent (each month's
// interest the balance × 2 / 1200 rounded half up, capital 833.33 less it), month
// 240 starts owing 53,347.03 and its interest is 88.9117, 88.91: 53,435.94 owed.
TEST(ContractFigures, TheTermEndsBeforeTheRepaymentRateRepays)
{
    const ScopedLocale locale("en_US");
    loan::Plan plan = bankPlan();
    plan.start = {};
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "200000", "2", "20", "833.33"), 0, plan);
    const loan::ContractFigures figures = loan::contractFigures(schedule);
    ASSERT_TRUE(figures.owedAtTermEnd);
    EXPECT_EQ(FormatAmount(*figures.owedAtTermEnd), QStringLiteral("53,435.94"));
    EXPECT_EQ(
        valueOf(loan::contractLines(figures), "Initial repayment"),
        QStringLiteral("3 % a year: 833.33 a month; the term ends first, its last month (month 240) paying "
                       "the 53,435.94 still owed"));
    // The same figure as the schedule's own last month.
    EXPECT_EQ(FormatAmount(schedule.months.back().payment), QStringLiteral("53,435.94"));
    EXPECT_EQ(valueOf(loan::contractLines(figures), "Fixed rate until"),
              QStringLiteral("month 120: then 133,640.67 owed"));
}

// With an extra the fixed rate's end owes less; without the extras it owes the
// bank's 133,640.67.
TEST(ContractFigures, TheFixedRatesEndWithAndWithoutTheExtras)
{
    const ScopedLocale locale("en_US");
    loan::Plan plan = bankPlan();
    plan.extras[12] = loan::Extra::of(10000.0);
    const loan::Schedule schedule =
        loan::computeSchedule(propertyRow("A", "200000", "2", "30", "833.33"), 0, plan);
    const loan::ContractFigures figures = loan::contractFigures(schedule);
    ASSERT_TRUE(figures.owedAtFixedEnd && figures.owedAtFixedEndWithoutExtras);
    EXPECT_EQ(FormatAmount(*figures.owedAtFixedEndWithoutExtras), QStringLiteral("133,640.67"));
    // 10,000 repaid in month 12 owes at least 10,000 less 108 months later.
    EXPECT_LT(*figures.owedAtFixedEnd, 123640.67);
    EXPECT_EQ(valueOf(loan::contractLines(figures), "Fixed rate until"),
              QStringLiteral("Mar 2035: then %1 owed; without the extras 133,640.67")
                  .arg(FormatAmount(*figures.owedAtFixedEnd)));
}

// The allowance of 5 % of 200,000 is 10,000.00 a year. Extras of 5,000 in month 3
// and 7,000 in month 9 (March and September 2027) make 12,000.00 in 2027, over it
// by 2,000.00 from month 9 on; 4,000 in month 15 (March 2028) is within 2028's.
TEST(ContractFigures, TheYearsOverTheAllowance)
{
    const ScopedLocale locale("en_US");
    struct Case {
        QDate start;
        const char* allowance;
        const char* over;
    };
    for (const Case& c : {Case{QDate(2027, 1, 1), "5 % of the loan: 10,000.00 a calendar year",
                               "2027: 12,000.00 of 10,000.00 allowed, 2,000.00 over"},
                          // Without a start month the years count from month 1: months 1 to 12 are year 1.
                          Case{QDate(),
                               "5 % of the loan: 10,000.00 a year from month 1 (the plan has no start "
                               "month, so the years count from month 1)",
                               "Year 1: 12,000.00 of 10,000.00 allowed, 2,000.00 over"}}) {
        loan::Plan plan;
        plan.start = c.start;
        plan.allowance = loan::Allowance{5.0, loan::AllowanceYear::Calendar};
        plan.extras[3] = loan::Extra::of(5000.0);
        plan.extras[9] = loan::Extra::of(7000.0);
        plan.extras[15] = loan::Extra::of(4000.0);
        const loan::Schedule schedule =
            loan::computeSchedule(propertyRow("A", "200000", "3", "30", "843.21"), 0, plan);
        const loan::ContractFigures figures = loan::contractFigures(schedule);
        const QList<loan::OverviewLine> lines = loan::contractLines(figures);
        EXPECT_EQ(valueOf(lines, "Yearly allowance for extras"), QString::fromUtf8(c.allowance));
        EXPECT_EQ(valueOf(lines, "Over the allowance"), QString::fromUtf8(c.over));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const loan::OverviewLine& l) { return l.label == "Over the allowance"; }),
                  1);
        const loan::ContractMarks marks = loan::contractMarks(figures);
        EXPECT_EQ(marks.allowanceNotes, (std::map<int, QString>{{9, QString::fromUtf8(c.over)}}));
    }
}

// The effective rate of the contract's cash flows: 3 % a year paid monthly
// without fees is (1 + 0.03 / 12)^12 − 1 = 3.0416 %, 3.04 %; 12,000 at 0 % repaid
// as 12 × 1,000.00 with a fee of 600 taken from what is paid out solves
// Σ 1,000 × (1 + X)^−m/12 = 11,400 for m = 1 to 12 at X = 10.0088 %, 10.01 %. The
// extras are not the contract's: they change nothing.
TEST(ContractFigures, TheEffectiveRate)
{
    const ScopedLocale locale("en_US");
    struct Case {
        const char* amount;
        const char* rate;
        const char* years;
        const char* payment;
        std::vector<loan::PlanFee> fees;
        const char* effective;
    };
    for (const Case& c : {Case{"100000", "3", "10", "965.61", {}, "3.04 %"},
                          Case{"12000", "0", "1", "1000", {loan::PlanFee{0, 600.0}}, "10.01 %"}}) {
        loan::Plan plan;
        plan.rounding = loan::Rounding::Cent;
        plan.fees = c.fees;
        plan.extras[2] = loan::Extra::of(500.0);
        const loan::Schedule schedule =
            loan::computeSchedule(propertyRow("A", c.amount, c.rate, c.years, c.payment), 0, plan);
        EXPECT_EQ(valueOf(loan::contractLines(loan::contractFigures(schedule)), "Effective rate"),
                  QString::fromUtf8(c.effective))
            << c.amount;
    }
}

// The overview's lines of the bank's figures: 200,000 at 3 % paying 666.67,
// interest to the cent, owes 176,709.30 after month 120 (the bank's published
// example), where the bank says 176,700.00: 9.30 less. Month 5 paid
// 600.00 in place of the 666.67 planned. Month 1 is April 2025: month 120 is
// March 2035, month 5 August 2025.
TEST(ContractFigures, TheBanksStatementsAndThePaymentsAsMade)
{
    const ScopedLocale locale("en_US");
    for (const bool dated : {false, true}) {
        loan::Plan plan;
        plan.rounding = loan::Rounding::Cent;
        plan.statements[120] = {176700.0};
        plan.paid[125] = 600.0;
        if (dated)
            plan.start = QDate(2025, 4, 1);
        const loan::Schedule schedule =
            loan::computeSchedule(propertyRow("A", "200000", "3", "50", "666.67"), 0, plan);
        const QList<loan::OverviewLine> lines = loan::bankLines(schedule);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].label, dated ? QStringLiteral("Statement after month 120 (Mar 2035)")
                                        : QStringLiteral("Statement after month 120"));
        EXPECT_EQ(lines[0].value, QStringLiteral("bank: 176,700.00, here 176,709.30, 9.30 less"));
        EXPECT_EQ(lines[1].label, dated ? QStringLiteral("Paid in month 125 (Aug 2035)")
                                        : QStringLiteral("Paid in month 125"));
        EXPECT_EQ(lines[1].value, QStringLiteral("600.00 in place of 666.67"));
    }
    EXPECT_TRUE(loan::bankLines(loan::computeSchedule(propertyRow("A", "200000", "3", "50", "666.67"), 0, {}))
                    .isEmpty());
}

// The portfolio gives each row the overview's contract figures: the bank's
// 133,640.67 owed when the fixed rate ends after month 120 (March 2035), and the
// effective rate of 3 % paid monthly, (1 + 0.03 / 12)^12 − 1 = 3.04 %.
TEST(ContractFigures, ThePortfolioRowsHaveTheOverviewsContract)
{
    const ScopedLocale locale("en_US");
    PropertyList list;
    list.push_back(propertyRow("Bank", "200000", "2", "30", "833.33"));
    list.push_back(propertyRow("Flat", "100000", "3", "10", "965.61"));
    list.push_back(propertyRow("Plain", "100000", "3", "10", "965.61"));
    loan::Plan rated;
    rated.rounding = loan::Rounding::Cent;
    const loan::Portfolio portfolio =
        loan::readPortfolio(list, {bankPlan(), rated, loan::Plan{}}, QDate(2026, 1, 1), {1, 2, 3});
    ASSERT_EQ(portfolio.rows.size(), 3u);
    const loan::PortfolioRow& bank = portfolio.rows[0];
    ASSERT_TRUE(bank.ok()) << bank.message.toStdString();
    ASSERT_TRUE(bank.owedAtFixedEnd);
    EXPECT_EQ(FormatAmount(*bank.owedAtFixedEnd), QStringLiteral("133,640.67"));
    EXPECT_TRUE(loan::portfolioContractNote(bank).startsWith(
        QStringLiteral("Fixed rate until: Mar 2035: then 133,640.67 owed\nEffective rate: ")));
    EXPECT_EQ(loan::portfolioContractNote(portfolio.rows[1]), QStringLiteral("Effective rate: 3.04 %"));
    EXPECT_TRUE(loan::portfolioContractNote(portfolio.rows[2]).isEmpty()) << "a plan without terms";
    // The same figure as the overview's.
    const loan::ContractFigures overview =
        loan::contractFigures(loan::computeSchedule(list[0], 0, bankPlan()));
    EXPECT_EQ(bank.owedAtFixedEnd, overview.owedAtFixedEnd);
    EXPECT_EQ(bank.effectiveRate, overview.effectiveRate);
}

} // namespace
} // namespace quillmere::test
