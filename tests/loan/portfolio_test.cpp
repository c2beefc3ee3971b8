// Every property of the list at once, and a monthly extra budget spread over the
// loans, on plain data.

#include "common/cellvalue.h"
#include "loan/loancommands.h"
#include "loan/plan.h"
#include "loan/portfolio.h"
#include "loanrows.h"
#include "randomloans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace quillmere::test {
namespace {

using loan::BudgetStrategy;

// The sample list shipped beside the program.
PropertyList sampleList()
{
    return {propertyRow("Harbour View Flat", "185000", "4.2", "25", "997.04"),
            propertyRow("Mill Lane Cottage", "240000", "3.85", "20", "1435.45"),
            propertyRow("Station Road Shop", "320000", "5.1", "15", "2547.24")};
}

std::vector<int> paidOffMonths(const loan::PortfolioRun& run)
{
    std::vector<int> months;
    for (const loan::LoanOutcome& loan : run.loans)
        months.push_back(loan.paidOffMonth);
    return months;
}

QString amount(double value)
{
    return FormatAmount(value);
}

// The table's own runs of the loans are the run without a budget, figure for figure.
void expectSameRun(const loan::PortfolioRun& a, const loan::PortfolioRun& b)
{
    ASSERT_EQ(a.loans.size(), b.loans.size());
    for (std::size_t i = 0; i < a.loans.size(); ++i) {
        EXPECT_EQ(a.loans[i].paidOffMonth, b.loans[i].paidOffMonth) << i;
        EXPECT_EQ(a.loans[i].interest, b.loans[i].interest) << i;
        EXPECT_EQ(a.loans[i].paid, b.loans[i].paid) << i;
        EXPECT_EQ(a.loans[i].stillOwed, b.loans[i].stillOwed) << i;
    }
    EXPECT_EQ(a.months, b.months);
    EXPECT_EQ(a.lastPaidOffMonth, b.lastPaidOffMonth);
    EXPECT_EQ(a.interest, b.interest);
    EXPECT_EQ(a.firstMonth, b.firstMonth);
}

TEST(Portfolio, EachRowIsItsOwnLoanAndTheTotalsAddThemUp)
{
    const loan::Portfolio portfolio = loan::readPortfolio(sampleList());
    ASSERT_EQ(portfolio.rows.size(), 3u);
    ASSERT_EQ(portfolio.loans.size(), 3u);
    const std::vector<int> months{300, 240, 180};
    for (std::size_t i = 0; i < 3; ++i) {
        const loan::PortfolioRow& row = portfolio.rows[i];
        ASSERT_TRUE(row.ok()) << row.message.toStdString();
        EXPECT_EQ(row.paidOffMonth, months[i]);
        EXPECT_EQ(row.termMonths, months[i]);
        EXPECT_FALSE(row.paymentCalculated);
        EXPECT_EQ(row.interestSaved, 0.0);
        // The figures of each row are those Expand gives for it as the first property.
        const loan::Schedule schedule = loan::computeSchedule(sampleList()[static_cast<int>(i)], 0);
        EXPECT_EQ(row.interest, schedule.totals.interest);
    }
    // Each total is its column added up as shown: 997.04 + 1,435.45 + 2,547.24 =
    // 4,979.73, and 114,113.74 + 104,509.22 + 138,503.30 = 357,126.26, where the
    // unrounded interest (114,113.740… + 104,509.224… + 138,503.300…) would show
    // 357,126.27.
    EXPECT_EQ(amount(portfolio.rows[0].interest), QStringLiteral("114,113.74"));
    EXPECT_EQ(amount(portfolio.rows[1].interest), QStringLiteral("104,509.22"));
    EXPECT_EQ(amount(portfolio.rows[2].interest), QStringLiteral("138,503.30"));
    EXPECT_EQ(amount(portfolio.totals.payments), QStringLiteral("4,979.73"));
    EXPECT_EQ(amount(portfolio.totals.interest), QStringLiteral("357,126.26"));
    EXPECT_EQ(portfolio.totals.lastPaidOffMonth, 300);
    EXPECT_EQ(portfolio.totals.rowsCounted, 3);
}

// The cents of an amount as shown.
std::int64_t shownCents(double value)
{
    return std::llround(CellValue(amount(value)) * 100.0);
}

// Random lists with random plans: every total the portfolio shows is the sum of
// the figures shown in its rows, cent for cent (the unrounded sums differ from it
// by a cent in about one list in three), and each saving is the difference of the
// two totals it compares.
TEST(Portfolio, EveryTotalIsTheSumOfTheFiguresShownInItsRows)
{
    RandomLoans random(20270105);
    const LoanRanges ranges{1000.0, 400000.0, 9.0, 30, false};
    for (int trial = 0; trial < 60; ++trial) {
        PropertyList list;
        std::vector<loan::Plan> plans;
        const int count = random.pick(2, 6);
        for (int i = 0; i < count; ++i) {
            const RandomLoan l = random.next(ranges);
            list.append(propertyRow(QStringLiteral("P%1").arg(i), QString::number(l.amount, 'f', 2),
                                    QString::number(l.rate, 'f', 2), QString::number(l.years), ""));
            loan::Plan plan;
            plan.start = QDate(random.pick(2020, 2030), random.pick(1, 12), 1);
            for (int e = random.pick(0, 3); e > 0; --e)
                plan.extras[random.pick(1, 120)] = loan::Extra::of(random.pick(1, 2000000) / 100.0);
            if (random.pick(0, 1) == 1)
                plan.afterExtra = loan::AfterExtra::LowerPayment;
            plans.push_back(plan);
        }
        const loan::Portfolio portfolio = loan::readPortfolio(list, plans, QDate(2027, 6, 15));
        ASSERT_EQ(portfolio.loans.size(), static_cast<std::size_t>(count)) << "trial " << trial;
        std::int64_t payments = 0;
        std::int64_t interest = 0;
        std::int64_t saved = 0;
        std::int64_t owed = 0;
        for (const loan::PortfolioRow& row : portfolio.rows) {
            payments += shownCents(row.payment);
            interest += shownCents(row.interest);
            saved += shownCents(row.interestSaved);
            owed += shownCents(row.owedNow);
        }
        const loan::PortfolioTotals& totals = portfolio.totals;
        EXPECT_EQ(shownCents(totals.payments), payments) << "trial " << trial;
        EXPECT_EQ(shownCents(totals.interest), interest) << "trial " << trial;
        EXPECT_EQ(shownCents(totals.interestSaved), saved) << "trial " << trial;
        EXPECT_EQ(shownCents(totals.owedNow), owed) << "trial " << trial;

        const loan::Budget budget{random.pick(1, 200000), static_cast<BudgetStrategy>(random.pick(0, 2)),
                                  random.pick(0, 1) == 1};
        const loan::BudgetComparison comparison{portfolio.withoutBudget,
                                                loan::runPortfolio(portfolio.loans, &budget)};
        for (const loan::PortfolioRun* run : {&comparison.withoutBudget, &comparison.withBudget}) {
            std::int64_t sum = 0;
            for (const loan::LoanOutcome& outcome : run->loans)
                sum += shownCents(outcome.interest);
            EXPECT_EQ(shownCents(run->interest), sum) << "trial " << trial;
        }
        EXPECT_EQ(shownCents(comparison.interestSaved()),
                  shownCents(comparison.withoutBudget.interest) - shownCents(comparison.withBudget.interest))
            << "trial " << trial;
        for (const loan::StrategyRank& rank : loan::rankStrategies(
                 portfolio.loans, budget.centsPerMonth, budget.addRepaidPayments, portfolio.withoutBudget)) {
            EXPECT_EQ(shownCents(rank.interestSaved),
                      shownCents(comparison.withoutBudget.interest) - shownCents(rank.interest))
                << "trial " << trial;
        }
    }
}

TEST(Portfolio, ARowWithoutAPaymentTakesTheOneCalculatePaymentWrites)
{
    const PropertyList list{propertyRow("Harbour View Flat", "185000", "4.2", "25", "")};
    const loan::Portfolio portfolio = loan::readPortfolio(list);
    ASSERT_EQ(portfolio.rows.size(), 1u);
    const loan::PortfolioRow& row = portfolio.rows.front();
    ASSERT_TRUE(row.ok());
    EXPECT_TRUE(row.paymentCalculated);
    EXPECT_EQ(row.payment, CellValue(FormatAmount(loan::monthlyPayment(list.front()))));
    EXPECT_EQ(amount(row.payment), QStringLiteral("997.04"));
}

TEST(Portfolio, ARowThatDoesNotReadSaysWhyAndCountsInNoTotal)
{
    const PropertyList list{
        propertyRow("Alpha", "1000", "12", "1", "200"),
        propertyRow("Beta", "300", "abc", "1", "100"),
        propertyRow("", "5", "5", "5", "5"),               // no name: not a property of the portfolio
        propertyRow("Gamma", "600", "6", "0", ""),         // no payment to calculate over no term
        propertyRow("Delta", "600", "6", "5000", "300"),   // longer than a schedule holds
        propertyRow("Epsilon", "1e307", "100", "30", "1"), // its balance grows past any amount
    };
    const loan::Portfolio portfolio = loan::readPortfolio(list);
    ASSERT_EQ(portfolio.rows.size(), 5u);
    EXPECT_TRUE(portfolio.rows[0].ok());
    EXPECT_EQ(
        portfolio.rows[1].message,
        QStringLiteral("The \u201cRate (%)\u201d of \u201cBeta\u201d holds \u201cabc\u201d, which is not a "
                       "number."));
    EXPECT_EQ(portfolio.rows[2].name, QStringLiteral("Gamma"));
    EXPECT_EQ(portfolio.rows[2].message,
              QStringLiteral("The payment cannot be computed: the term is 0 years."));
    EXPECT_TRUE(portfolio.rows[3].message.startsWith(QStringLiteral("The term of 5000 years is too long")))
        << portfolio.rows[3].message.toStdString();
    EXPECT_FALSE(portfolio.rows[4].ok());
    ASSERT_EQ(portfolio.loans.size(), 1u);
    EXPECT_EQ(portfolio.loans.front().name, QStringLiteral("Alpha"));
    EXPECT_EQ(portfolio.totals.rowsCounted, 1);
    EXPECT_EQ(portfolio.totals.payments, 200.0);
    EXPECT_EQ(portfolio.totals.lastPaidOffMonth, portfolio.rows[0].paidOffMonth);
}

TEST(Portfolio, APlansExtrasAreAppliedAsTypedOnesAndTheirSavingShown)
{
    const PropertyList list = sampleList();
    std::vector<loan::Plan> plans(1);
    plans[0].extras = {{1, loan::Extra::typed(QStringLiteral("10000"))},
                       {13, loan::Extra::typed(QStringLiteral("5000"))}};
    const loan::Portfolio portfolio = loan::readPortfolio(list, plans);
    // Expand with the same extras in months 1 and 13 of a schedule of 13 month rows.
    const loan::Schedule expanded = loan::computeSchedule(list[0], 13, plans[0]);
    const loan::PortfolioRow& row = portfolio.rows[0];
    EXPECT_EQ(row.interest, expanded.totals.interest);
    // The saving is the difference of the two totals as the schedules show them.
    const QString without = amount(loan::computeSchedule(list[0], 0).totals.interest);
    const QString with = amount(expanded.totals.interest);
    EXPECT_EQ(amount(row.interestSaved), amount(CellValue(without) - CellValue(with)))
        << without.toStdString() << " - " << with.toStdString();
    EXPECT_GT(row.interestSaved, 0.0);
    EXPECT_EQ(portfolio.rows[1].interestSaved, 0.0);
}

// Three properties worked by hand, the clock at 15 March 2027:
// Alpha, 1,200.00 at 0 % over a year paying 100.00 from November 2026; from its
// month 4 (February 2027) 12 % with a payment of 300.00. Months 1 to 3 leave
// 900.00; month 4: 9.00 interest, 291.00 capital, 609.00 left (owed at the start
// of March, month 5); month 5: 6.09 and 293.91, 315.09 left; month 6: 3.1509 and
// 296.8491, 18.2409 left; month 7 (May 2027) pays the 18.2409 with its 0.182409
// interest: 18.423309 of interest in all.
// Beta, 600.00 at 0 % over half a year paying 100.00, no plan: month 6 of 6, its
// own rate, nothing owed now shown.
// Gamma, 2,400.00 at 0 % over two years paying 100.00 from December 2026, an
// extra of 500.00 in month 2 (January 2027) lowering the payment: 1,700.00 over
// the 22 months left is 77.27; at the start of March (month 4) 1,622.73 is owed;
// month 24 (November 2028) pays the 77.33 left.
PropertyList handWorkedList()
{
    return {propertyRow("Alpha", "1200", "0", "1", "100"), propertyRow("Beta", "600", "0", "0.5", "100"),
            propertyRow("Gamma", "2400", "0", "2", "100")};
}

std::vector<loan::Plan> handWorkedPlans(bool betaStarts)
{
    std::vector<loan::Plan> plans(3);
    plans[0].start = QDate(2026, 11, 1);
    plans[0].rates = {{4, 12.0, 300.0}};
    if (betaStarts)
        plans[1].start = QDate(2027, 2, 1);
    plans[2].start = QDate(2026, 12, 1);
    plans[2].extras = {{2, loan::Extra::typed(QStringLiteral("500"))}};
    plans[2].afterExtra = loan::AfterExtra::LowerPayment;
    return plans;
}

TEST(Portfolio, RateChangesStartsAndLowerPaymentsAsTheScheduleRunsThem)
{
    const QDate today(2027, 3, 15);
    const loan::Portfolio portfolio = loan::readPortfolio(handWorkedList(), handWorkedPlans(false), today);
    ASSERT_EQ(portfolio.loans.size(), 3u);
    const loan::PortfolioRow& alpha = portfolio.rows[0];
    const loan::PortfolioRow& beta = portfolio.rows[1];
    const loan::PortfolioRow& gamma = portfolio.rows[2];
    EXPECT_EQ(alpha.paidOffMonth, 7);
    EXPECT_EQ(alpha.monthDate(7), QDate(2027, 5, 1));
    EXPECT_NEAR(alpha.interest, 18.423309, 1e-9);
    EXPECT_EQ(alpha.rateNow, 12.0);
    EXPECT_TRUE(alpha.owedNowKnown);
    EXPECT_EQ(amount(alpha.owedNow), QStringLiteral("609.00"));
    EXPECT_EQ(beta.paidOffMonth, 6);
    EXPECT_EQ(beta.rateNow, 0.0);
    EXPECT_FALSE(beta.owedNowKnown);
    EXPECT_FALSE(beta.monthDate(6).isValid());
    EXPECT_EQ(gamma.paidOffMonth, 24);
    EXPECT_EQ(gamma.monthDate(24), QDate(2028, 11, 1));
    EXPECT_EQ(amount(gamma.owedNow), QStringLiteral("1,622.73"));
    EXPECT_EQ(gamma.interestSaved, 0.0);
    EXPECT_EQ(amount(portfolio.totals.owedNow), QStringLiteral("2,231.73"));
    // The payments now: Alpha's changed one of month 5, Beta's own (no start),
    // Gamma's lowered one after the extra of month 2 (1,700.00 over 22 months).
    EXPECT_EQ(amount(alpha.payment), QStringLiteral("300.00"));
    EXPECT_EQ(amount(beta.payment), QStringLiteral("100.00"));
    EXPECT_EQ(amount(gamma.payment), QStringLiteral("77.27"));
    EXPECT_EQ(amount(portfolio.totals.payments), QStringLiteral("477.27"));
    EXPECT_EQ(portfolio.totals.rowsOwedNow, 2);
    EXPECT_EQ(portfolio.totals.lastPaidOffMonth, 24);
    // Beta has no start: the months are each loan's own.
    EXPECT_FALSE(portfolio.totals.lastPaidOffDate.isValid());
    EXPECT_FALSE(loan::runPortfolio(portfolio.loans).firstMonth.isValid());

    // Every figure is the one Expand gives for the row as the first property.
    for (std::size_t i = 0; i < 3; ++i) {
        const loan::Schedule schedule =
            loan::computeSchedule(handWorkedList()[static_cast<int>(i)], 0, handWorkedPlans(false)[i]);
        EXPECT_EQ(portfolio.rows[i].interest, schedule.totals.interest) << i;
    }

    // Before its month 1 a loan owes all of it; once repaid, nothing; the rate
    // before a change is the row's.
    const loan::Portfolio before =
        loan::readPortfolio(handWorkedList(), handWorkedPlans(false), {2026, 10, 31});
    EXPECT_EQ(before.rows[0].owedNow, 1200.0);
    EXPECT_EQ(before.rows[0].rateNow, 0.0);
    EXPECT_EQ(before.rows[0].payment, 100.0);
    const loan::Portfolio after = loan::readPortfolio(handWorkedList(), handWorkedPlans(false), {2027, 6, 1});
    EXPECT_EQ(after.rows[0].owedNow, 0.0);
    EXPECT_EQ(after.rows[0].payment, 0.0);
    // No clock: nothing is owed now.
    EXPECT_FALSE(loan::readPortfolio(handWorkedList(), handWorkedPlans(false)).rows[0].owedNowKnown);
}

TEST(Portfolio, EveryPlanWithAStartRunsTheBudgetOverCalendarMonths)
{
    const loan::Portfolio portfolio =
        loan::readPortfolio(handWorkedList(), handWorkedPlans(true), QDate(2027, 3, 15));
    EXPECT_EQ(portfolio.totals.lastPaidOffDate, QDate(2028, 11, 1));
    const loan::PortfolioRun plain = loan::runPortfolio(portfolio.loans, nullptr, true);
    expectSameRun(portfolio.withoutBudget, plain);
    EXPECT_EQ(plain.firstMonth, QDate(2026, 11, 1));
    // Gamma ends in November 2028, the run's month 25.
    EXPECT_EQ(plain.months, 25);
    EXPECT_EQ(plain.lastPaidOffMonth, 25);
    // Beta enters in February 2027, the run's month 4: nothing before it.
    EXPECT_EQ(plain.balances[1][2], 0.0);
    EXPECT_EQ(plain.balances[1][3], 600.0);
    EXPECT_EQ(plain.balances[2][0], 0.0);
    EXPECT_EQ(plain.balances[2][1], 2400.0);
    EXPECT_EQ(plain.paidEachMonth[0], 100.0);  // November: Alpha alone
    EXPECT_EQ(plain.paidEachMonth[1], 200.0);  // December: Gamma too
    EXPECT_EQ(plain.paidEachMonth[2], 700.0);  // January: Gamma's extra
    EXPECT_EQ(plain.paidEachMonth[3], 477.27); // February: 300.00 + 100.00 + 77.27
    EXPECT_EQ(plain.monthDate(13), QDate(2027, 11, 1));

    // Alpha, 1,200.00 at 0 % paying 100.00 from November 2026, and Tiny, 100.00
    // at 0 % paying 10.00 from January 2027; 50.00 a month, smallest balance
    // first, the repaid loans' payments not added. November and December: Alpha
    // alone takes it (1,050.00, 900.00 left). January: Tiny owes 90.00 after its
    // payment and takes all (40.00 left), Alpha's 800.00 nothing. February: Tiny
    // takes the 30.00 it owes, its month 2, and Alpha 20.00 (680.00); then 50.00
    // a month leaves Alpha 530.00, 380.00, 230.00, 80.00, and its payment of
    // July 2027, its month 9, clears it.
    std::vector<loan::Plan> plans(2);
    plans[0].start = QDate(2026, 11, 1);
    plans[1].start = QDate(2027, 1, 1);
    // Each property by its id in the list, which Apply to Plans hands back.
    const loan::Portfolio two = loan::readPortfolio(
        {propertyRow("Alpha", "1200", "0", "1", "100"), propertyRow("Tiny", "100", "0", "1", "10")}, plans,
        {}, {41, 7});
    ASSERT_EQ(two.loans.size(), 2u);
    EXPECT_EQ(two.rows[1].id, 7u);
    EXPECT_EQ(two.loans[1].id, 7u);
    const loan::Budget budget{5000, BudgetStrategy::SmallestBalanceFirst, false};
    const loan::PortfolioRun run = loan::runPortfolio(two.loans, &budget, true);
    EXPECT_EQ(run.loans[0].paidOffMonth, 9);
    EXPECT_EQ(run.loans[1].paidOffMonth, 2);
    EXPECT_EQ(run.lastPaidOffMonth, 9);
    EXPECT_EQ(run.monthDate(run.lastPaidOffMonth), QDate(2027, 7, 1));
    // The budget's cents by each loan's own month.
    EXPECT_EQ(
        run.loans[0].budgetCents,
        (loan::MonthCents{{1, 5000}, {2, 5000}, {4, 2000}, {5, 5000}, {6, 5000}, {7, 5000}, {8, 5000}}));
    EXPECT_EQ(run.loans[1].budgetCents, (loan::MonthCents{{1, 5000}, {2, 3000}}));
    const std::vector<loan::PlanAddition> additions = loan::planAdditions(two.loans, run);
    ASSERT_EQ(additions.size(), 2u);
    EXPECT_EQ(additions[0].id, 41u);
    EXPECT_EQ(additions[0].cents, run.loans[0].budgetCents);
    EXPECT_EQ(additions[1].id, 7u);
    EXPECT_EQ(additions[1].cents, run.loans[1].budgetCents);
}

// Over calendar months the run starts with the earliest start, whichever row it
// is in: Late, 1,200.00 at 0 % paying 100.00 from March 2027, is listed before
// Early, 600.00 at 0 % paying 100.00 from January 2027. The run's month 1 is
// January: Early alone pays 100.00 in January and February, and Late enters in
// March, the run's month 3; Early's sixth payment, June, its last, is month 6,
// and Late's twelfth, February 2028, the run's month 14.
TEST(Portfolio, CalendarMonthsStartWithTheEarliestStartInAnyRow)
{
    std::vector<loan::Plan> plans(2);
    plans[0].start = QDate(2027, 3, 1);
    plans[1].start = QDate(2027, 1, 1);
    const loan::Portfolio portfolio = loan::readPortfolio(
        {propertyRow("Late", "1200", "0", "1", "100"), propertyRow("Early", "600", "0", "0.5", "100")},
        plans);
    ASSERT_EQ(portfolio.loans.size(), 2u);
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, nullptr, true);
    EXPECT_EQ(run.firstMonth, QDate(2027, 1, 1));
    EXPECT_EQ(run.paidEachMonth[0], 100.0);
    EXPECT_EQ(run.paidEachMonth[1], 100.0);
    EXPECT_EQ(run.paidEachMonth[2], 200.0);
    EXPECT_EQ(run.balances[0][1], 0.0) << "Late owes nothing before it starts";
    EXPECT_EQ(run.lastPaidOffMonth, 14);
    EXPECT_EQ(run.monthDate(run.lastPaidOffMonth), QDate(2028, 2, 1));
}

TEST(Portfolio, HighestRateFirstGoesByTheRateInForceThatMonth)
{
    // A at 6 % until its month 3, then 0 %; B at 3 % throughout: 10.00 a month to
    // A in months 1 and 2, to B from month 3.
    std::vector<loan::Plan> plans(2);
    plans[0].rates = {{3, 0.0, std::nullopt}};
    const loan::Portfolio portfolio = loan::readPortfolio(
        {propertyRow("A", "10000", "6", "10", "1000"), propertyRow("B", "10000", "3", "10", "1000")}, plans);
    const loan::Budget budget{1000, BudgetStrategy::HighestRateFirst, false};
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, &budget, true);
    EXPECT_EQ(loan::centsOf(run.loans[0].budgetCents, 1), 1000);
    EXPECT_EQ(loan::centsOf(run.loans[0].budgetCents, 2), 1000);
    EXPECT_EQ(loan::centsOf(run.loans[0].budgetCents, 3), 0);
    EXPECT_EQ(loan::centsOf(run.loans[1].budgetCents, 2), 0);
    EXPECT_EQ(loan::centsOf(run.loans[1].budgetCents, 3), 1000);
}

TEST(Portfolio, APlanThatExpandWouldRefuseIsTheRowsMessage)
{
    std::vector<loan::Plan> plans(3);
    plans[0].extras = {{3, loan::Extra::typed(QStringLiteral("abc"))}};
    plans[1].rates = {{2, -1.0, std::nullopt}};
    // The term's last month too, though the loan is repaid before it.
    plans[2].extras = {{12, loan::Extra::typed(QStringLiteral("-5"))}};
    const loan::Portfolio portfolio = loan::readPortfolio({propertyRow("Alpha", "1000", "12", "1", "200"),
                                                           propertyRow("Beta", "1000", "12", "1", "200"),
                                                           propertyRow("Gamma", "1000", "12", "1", "200")},
                                                          plans);
    EXPECT_EQ(portfolio.loans.size(), 0u);
    EXPECT_FALSE(portfolio.rows[2].message.isEmpty()) << "an extra below 0 in month 12";
    EXPECT_EQ(
        portfolio.rows[0].message,
        QStringLiteral("The \u201cExtra\u201d of month 3 holds \u201cabc\u201d, which is not a number."));
    EXPECT_EQ(portfolio.rows[1].message,
              QStringLiteral("The rate change of month 2 is -1 %: a rate cannot be below 0."));
}

TEST(Portfolio, BudgetCentsAddToAPlansExtrasAndReadBackExactly)
{
    loan::Plan plan;
    plan.extras = {{1, loan::Extra::typed(QStringLiteral("0.10"))},
                   {2, loan::Extra::typed(QStringLiteral("1,000"))},
                   {4, loan::Extra::typed(QStringLiteral("soon"))}};
    const loan::Plan added = loan::withBudgetExtras(plan, {{1, 20}, {3, 123456}, {4, 500}});
    // 0.10 + 20 cents, shown as an amount; month 2 gets nothing and stays as typed;
    // month 3 had no extra and gets the 1,234.56; month 4's text holds no number and
    // stays as typed (such a plan's loan is not run).
    EXPECT_EQ(added.extras.at(1), (loan::Extra{0.3, QStringLiteral("0.30")}));
    EXPECT_EQ(added.extras.at(2), (loan::Extra{1000.0, QStringLiteral("1,000")}));
    EXPECT_EQ(added.extras.at(3), (loan::Extra{1234.56, QStringLiteral("1,234.56")}));
    EXPECT_EQ(added.extras.at(4), (loan::Extra{std::nullopt, QStringLiteral("soon")}));
    EXPECT_EQ(added.extras.size(), 4u);
    // The run's extra is the amount the text reads as: 0.10 + 0.20 is 0.3, not 0.30000000000000004.
    EXPECT_EQ(loan::addCents(0.1, 20), CellValue(QStringLiteral("0.30")));
    EXPECT_EQ(loan::addCents(0.0, 123456), CellValue(QStringLiteral("1,234.56")));
}

// The figures of the sample list with 500.00 more each month: each loan's
// interest as the budget's table shows it, their sum, and the saving against the
// 357,126.26 of the plans alone.
struct SampleCase {
    const char* name;
    BudgetStrategy strategy;
    bool addRepaid;
    std::vector<int> months;
    std::vector<const char*> loanInterest;
    const char* interest;
    const char* saved;
};

class SampleBudget : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleBudget, RepaysAndSavesAsWorkedOut)
{
    const SampleCase& c = GetParam();
    const loan::Portfolio portfolio = loan::readPortfolio(sampleList());
    const loan::PortfolioRun without = loan::runPortfolio(portfolio.loans);
    EXPECT_EQ(paidOffMonths(without), (std::vector<int>{300, 240, 180}));
    EXPECT_EQ(amount(without.interest), QStringLiteral("357,126.26"));

    const loan::Budget budget{50000, c.strategy, c.addRepaid};
    const loan::PortfolioRun with = loan::runPortfolio(portfolio.loans, &budget);
    EXPECT_EQ(paidOffMonths(with), c.months);
    EXPECT_EQ(with.lastPaidOffMonth, *std::max_element(c.months.begin(), c.months.end()));
    ASSERT_EQ(with.loans.size(), c.loanInterest.size());
    for (std::size_t i = 0; i < with.loans.size(); ++i)
        EXPECT_EQ(amount(with.loans[i].interest), QString::fromLatin1(c.loanInterest[i])) << i;
    EXPECT_EQ(amount(with.interest), QString::fromLatin1(c.interest));
    EXPECT_EQ(amount(loan::BudgetComparison{without, with}.interestSaved()), QString::fromLatin1(c.saved));
}

// HighestRateFirst: 83,675.19 + 96,894.35 + 104,749.14 = 285,318.68, saving
// 357,126.26 - 285,318.68 = 71,807.58. SmallestBalanceFirst: 57,752.21 +
// 97,290.95 + 137,900.20 = 292,943.36, saving 64,182.90. InProportion: 81,981.16 +
// 85,825.14 + 122,835.20 = 290,641.50, saving 66,484.76. HighestRateFirstAlone:
// 98,252.12 + 104,494.98 + 104,749.14 = 307,496.24 (the unrounded interest adds
// up to 307,496.2478…, which would show .25), saving 49,630.02.
INSTANTIATE_TEST_SUITE_P(Portfolio, SampleBudget,
                         ::testing::Values(SampleCase{"HighestRateFirst",
                                                      BudgetStrategy::HighestRateFirst,
                                                      true,
                                                      {172, 189, 140},
                                                      {"83,675.19", "96,894.35", "104,749.14"},
                                                      "285,318.68",
                                                      "71,807.58"},
                                           SampleCase{"SmallestBalanceFirst",
                                                      BudgetStrategy::SmallestBalanceFirst,
                                                      true,
                                                      {163, 190, 174},
                                                      {"57,752.21", "97,290.95", "137,900.20"},
                                                      "292,943.36",
                                                      "64,182.90"},
                                           SampleCase{"InProportion",
                                                      BudgetStrategy::InProportion,
                                                      true,
                                                      {190, 189, 163},
                                                      {"81,981.16", "85,825.14", "122,835.20"},
                                                      "290,641.50",
                                                      "66,484.76"},
                                           SampleCase{"HighestRateFirstAlone",
                                                      BudgetStrategy::HighestRateFirst,
                                                      false,
                                                      {236, 239, 140},
                                                      {"98,252.12", "104,494.98", "104,749.14"},
                                                      "307,496.24",
                                                      "49,630.02"}),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Portfolio, TheStrategiesAreRankedByTheInterestTheySave)
{
    const loan::Portfolio portfolio = loan::readPortfolio(sampleList());
    const loan::PortfolioRun without = loan::runPortfolio(portfolio.loans);
    const std::vector<loan::StrategyRank> ranks = loan::rankStrategies(portfolio.loans, 50000, true, without);
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].strategy, BudgetStrategy::HighestRateFirst);
    EXPECT_EQ(ranks[1].strategy, BudgetStrategy::InProportion);
    EXPECT_EQ(ranks[2].strategy, BudgetStrategy::SmallestBalanceFirst);
    // 357,126.26 - 285,318.68, the totals as shown.
    EXPECT_EQ(amount(ranks[0].interestSaved), QStringLiteral("71,807.58"));
    EXPECT_EQ(ranks[0].lastPaidOffMonth, 189);
    // A run already made for one strategy stands in for running it again.
    const loan::Budget smallest{50000, BudgetStrategy::SmallestBalanceFirst, true};
    const loan::PortfolioRun known = loan::runPortfolio(portfolio.loans, &smallest, true);
    const std::vector<loan::StrategyRank> again = loan::rankStrategies(
        portfolio.loans, 50000, true, without, {BudgetStrategy::SmallestBalanceFirst, &known});
    ASSERT_EQ(again.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again[i].strategy, ranks[i].strategy);
        EXPECT_EQ(again[i].interest, ranks[i].interest);
        EXPECT_EQ(again[i].lastPaidOffMonth, ranks[i].lastPaidOffMonth);
    }
}

// Three loans of a year, small enough to follow month by month:
//   Alpha 1,000.00 at 12 % (1 % a month), paying 200.00;
//   Beta    300.00 at 0 %, paying 100.00;
//   Gamma   600.00 at 6 % (0.5 % a month), paying 300.00;
// with 100.00 more each month.
PropertyList handList()
{
    return {propertyRow("Alpha", "1000", "12", "1", "200"), propertyRow("Beta", "300", "0", "1", "100"),
            propertyRow("Gamma", "600", "6", "1", "300")};
}

struct HandCase {
    const char* name;
    bool budget;
    BudgetStrategy strategy;
    bool addRepaid;
    std::vector<int> months;
    std::vector<double> interest; // each loan's, as worked out below
    const char* total;            // the three to the cent, added up
};

class HandBudget : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandBudget, RepaysAsWorkedOutByHand)
{
    const HandCase& c = GetParam();
    const loan::Portfolio portfolio = loan::readPortfolio(handList());
    const loan::Budget budget{10000, c.strategy, c.addRepaid};
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, c.budget ? &budget : nullptr);
    EXPECT_EQ(paidOffMonths(run), c.months);
    ASSERT_EQ(run.loans.size(), c.interest.size());
    for (std::size_t i = 0; i < run.loans.size(); ++i)
        EXPECT_NEAR(run.loans[i].interest, c.interest[i], 1e-9) << i;
    EXPECT_EQ(amount(run.interest), QString::fromLatin1(c.total));
}

// No budget: Alpha pays 10.00, 8.10, 6.181, 4.24281, 2.2852381 and 0.308090481 of
// interest (31.117138581) and is repaid in month 6; Beta in month 3; Gamma pays
// 3.00, 1.515 and 0.022575 (4.537575) and is repaid in month 3. In all 31.12 +
// 0.00 + 4.54 = 35.66.
//
// Highest rate first: Alpha takes the 100.00 each month and owes 710.00, 417.10
// and 121.271 after months 1 to 3; month 4's payment repays it: 10 + 7.1 + 4.171
// + 1.21271 = 22.48371. Beta and Gamma are repaid in month 3 as without the
// budget, so adding their payments changes nothing. 22.48 + 4.54 = 27.02.
//
// Smallest balance first: month 1, Beta (200.00 after its payment) takes it all;
// month 2 Beta's payment repays it, Gamma owes 4.515 and takes 4.52 (applied
// 4.515), Alpha the other 95.48 and owes 522.62; month 3 Alpha owes 327.8462
// after its payment and takes the 500.00 of the budget and of the payments of
// Beta and Gamma: Alpha 10 + 8.1 + 5.2262 = 23.3262, Gamma 3 + 1.515 = 4.515, so
// 23.33 + 4.52 = 27.85. Without their payments Alpha owes 227.8462, and month 4
// (interest 2.278462) it owes 32.403124 and takes 100.00: Alpha 25.604662, so
// 25.60 + 4.52 = 30.12.
//
// In proportion: month 1 the balances after the payments are 810.00, 200.00 and
// 303.00: shares of 61.69, 15.23 and 23.07, and the cent left to Alpha, so 61.70;
// month 2, Gamma's payment repays it, Alpha owes 555.783 and Beta 84.77: 86.76 and
// 13.23 and the cent to Alpha; month 3 Beta's payment repays it, and Alpha owes
// 273.70313 and takes the 100.00 and Gamma's 300.00 up to 273.71: Alpha 10 +
// 7.483 + 4.69013 = 22.17313, Gamma 3 + 1.39965 = 4.39965, so 22.17 + 4.40 =
// 26.57. Without Gamma's payment Alpha owes 173.70313 and month 4 (interest
// 1.7370313) repays it: Alpha 23.9101613, so 23.91 + 4.40 = 28.31.
INSTANTIATE_TEST_SUITE_P(Portfolio, HandBudget,
                         ::testing::Values(HandCase{"NoBudget",
                                                    false,
                                                    BudgetStrategy::HighestRateFirst,
                                                    true,
                                                    {6, 3, 3},
                                                    {31.117138581, 0.0, 4.537575},
                                                    "35.66"},
                                           HandCase{"HighestRateFirst",
                                                    true,
                                                    BudgetStrategy::HighestRateFirst,
                                                    true,
                                                    {4, 3, 3},
                                                    {10 + 7.1 + 4.171 + 1.21271, 0.0, 4.537575},
                                                    "27.02"},
                                           HandCase{"HighestRateFirstAlone",
                                                    true,
                                                    BudgetStrategy::HighestRateFirst,
                                                    false,
                                                    {4, 3, 3},
                                                    {10 + 7.1 + 4.171 + 1.21271, 0.0, 4.537575},
                                                    "27.02"},
                                           HandCase{"SmallestBalanceFirst",
                                                    true,
                                                    BudgetStrategy::SmallestBalanceFirst,
                                                    true,
                                                    {3, 2, 2},
                                                    {10 + 8.1 + 5.2262, 0.0, 3 + 1.515},
                                                    "27.85"},
                                           HandCase{"SmallestBalanceFirstAlone",
                                                    true,
                                                    BudgetStrategy::SmallestBalanceFirst,
                                                    false,
                                                    {4, 2, 2},
                                                    {10 + 8.1 + 5.2262 + 2.278462, 0.0, 3 + 1.515},
                                                    "30.12"},
                                           HandCase{"InProportion",
                                                    true,
                                                    BudgetStrategy::InProportion,
                                                    true,
                                                    {3, 3, 2},
                                                    {10 + 7.483 + 4.69013, 0.0, 3 + 1.39965},
                                                    "26.57"},
                                           HandCase{"InProportionAlone",
                                                    true,
                                                    BudgetStrategy::InProportion,
                                                    false,
                                                    {4, 3, 2},
                                                    {10 + 7.483 + 4.69013 + 1.7370313, 0.0, 3 + 1.39965},
                                                    "28.31"}),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Portfolio, ALoanTheBudgetRepaysInMonthOneHandsOnItsPayment)
{
    // Tiny owes 40.00 after its first payment and takes that much; Alpha takes the
    // other 60.00, and from month 2 Tiny's 10.00 as well.
    const loan::Portfolio portfolio = loan::readPortfolio(
        {propertyRow("Alpha", "1000", "12", "1", "200"), propertyRow("Tiny", "50", "0", "1", "10")});
    const loan::Budget budget{10000, BudgetStrategy::SmallestBalanceFirst, true};
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, &budget, true);
    EXPECT_EQ(run.loans[1].paidOffMonth, 1);
    EXPECT_EQ(run.loans[1].budgetCents, (loan::MonthCents{{1, 4000}}));
    EXPECT_EQ(loan::centsOf(run.loans[0].budgetCents, 1), 6000);
    EXPECT_EQ(loan::centsOf(run.loans[0].budgetCents, 2), 11000);
    EXPECT_EQ(run.loans[1].interest, 0.0);
}

// With the repaid loans' payments added, what a lowered payment frees joins the
// budget too, so the total paid each month stays as it was. Alpha, 2,400.00 at
// 0 % over two years paying 100.00, its plan's 1,200.00 in month 1 lowering the
// payment: 1,100.00 over the 23 months left is 47.83. Beta, 600.00 at 0 % over a
// year paying 100.00, no plan. No budget of its own; smallest balance first.
//   Month 1: Alpha 100.00 + 1,200.00, Beta 100.00 (nothing is freed yet): 1,400.00.
//   Months 2 to 4: Alpha pays 47.83, freeing 52.17, which Beta (owing 400.00,
//   247.83, 95.66 after its payment) takes: Beta 500.00, 347.83, 195.66 at the
//   start of months 2 to 4, 43.49 at the start of month 5. 200.00 a month.
//   Month 5: Beta's payment of 43.49 clears it; Alpha (1,100.00 - 3 × 47.83 =
//   956.51) pays 47.83 and takes the 52.17: 856.51 left, lowered to 856.51 / 19 =
//   45.08. 47.83 + 43.49 + 52.17 = 143.49.
//   Month 6: 100.00 - 45.08 = 54.92 freed and Beta's 100.00: 154.92 to Alpha,
//   656.51 left (45.08 + 154.92 = 200.00), 656.51 / 18 = 36.47.
//   Months 7 to 9 likewise: 163.53, 173.15 and 183.97 to Alpha, which owes 456.51,
//   256.51 and 56.51, paying 26.85, 16.03 and then 3.77.
//   Month 10: Alpha pays 3.77 and takes the 52.74 it still owes: repaid.
TEST(Portfolio, WhatALoweredPaymentFreesJoinsTheBudget)
{
    std::vector<loan::Plan> plans(2);
    plans[0].extras = {{1, loan::Extra::of(1200.0)}};
    plans[0].afterExtra = loan::AfterExtra::LowerPayment;
    const loan::Portfolio portfolio = loan::readPortfolio(
        {propertyRow("Alpha", "2400", "0", "2", "100"), propertyRow("Beta", "600", "0", "1", "100")}, plans);
    ASSERT_EQ(portfolio.loans.size(), 2u);
    const loan::Budget budget{0, BudgetStrategy::SmallestBalanceFirst, true};
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, &budget, true);
    EXPECT_EQ(paidOffMonths(run), (std::vector<int>{10, 5}));
    EXPECT_EQ(run.loans[1].budgetCents, (loan::MonthCents{{2, 5217}, {3, 5217}, {4, 5217}}));
    EXPECT_EQ(run.loans[0].budgetCents,
              (loan::MonthCents{{5, 5217}, {6, 15492}, {7, 16353}, {8, 17315}, {9, 18397}, {10, 5274}}));
    const std::vector<QString> paid{"1,400.00", "200.00", "200.00", "200.00", "143.49",
                                    "200.00",   "200.00", "200.00", "200.00", "56.51"};
    for (std::size_t m = 0; m < paid.size(); ++m)
        EXPECT_EQ(amount(run.paidEachMonth[m]), paid[m]) << "month " << m + 1;
    EXPECT_EQ(run.paidEachMonth[10], 0.0);

    // Without the repaid loans' payments nothing is freed either: no budget at all.
    const loan::Budget alone{0, BudgetStrategy::SmallestBalanceFirst, false};
    EXPECT_EQ(paidOffMonths(loan::runPortfolio(portfolio.loans, &alone)), (std::vector<int>{24, 6}));
}

TEST(ShareBudget, EachTakesAtMostWhatItOwesRoundedUpAndTiesGoByListOrder)
{
    const std::vector<double> rates{0.01, 0.02, 0.02, 0.0};
    const std::vector<double> owed{100.0, 0.004, 30.001, 0.0};
    EXPECT_EQ(loan::shareBudget(5000, BudgetStrategy::HighestRateFirst, owed, rates),
              (std::vector<std::int64_t>{1998, 1, 3001, 0}));
    EXPECT_EQ(loan::shareBudget(5000, BudgetStrategy::SmallestBalanceFirst, owed, rates),
              (std::vector<std::int64_t>{1998, 1, 3001, 0}));
    // Equal balances: the earlier loan first.
    EXPECT_EQ(loan::shareBudget(100, BudgetStrategy::SmallestBalanceFirst, {5.0, 5.0}, {0.0, 0.0}),
              (std::vector<std::int64_t>{100, 0}));
    // In proportion: 1/3 each rounded down, the cents left one each in list order;
    // a share above what a loan owes goes to the others.
    EXPECT_EQ(loan::shareBudget(100, BudgetStrategy::InProportion, {10.0, 10.0, 10.0}, {0, 0, 0}),
              (std::vector<std::int64_t>{34, 33, 33}));
    EXPECT_EQ(loan::shareBudget(1000, BudgetStrategy::InProportion, {1.0, 99.0, 0.0}, {0, 0, 0}),
              (std::vector<std::int64_t>{10, 990, 0}));
    EXPECT_EQ(loan::shareBudget(1000, BudgetStrategy::InProportion, {0.001, 10.0, 10.0}, {0, 0, 0}),
              (std::vector<std::int64_t>{1, 500, 499}));
    // 1.00 and 1.00 with the cent left; the first owes 0.999, so 1.00 at most,
    // and its cent goes to the second.
    EXPECT_EQ(loan::shareBudget(201, BudgetStrategy::InProportion, {0.999, 1.001}, {0, 0}),
              (std::vector<std::int64_t>{100, 101}));
    EXPECT_EQ(loan::shareBudget(100000, BudgetStrategy::InProportion, {1.0, 99.0}, {0, 0}),
              (std::vector<std::int64_t>{100, 9900}));
}

// Random portfolios: a budget never raises the interest, every loan still ends
// within its term, and a month's budget goes out whole unless every loan is repaid.
TEST(Portfolio, ABudgetNeverRaisesTheInterestAndEveryLoanEndsWithinItsTerm)
{
    RandomLoans random(20261218);
    const LoanRanges ranges{100.0, 500000.0, 15.0, 30, true};
    for (int trial = 0; trial < 150; ++trial) {
        PropertyList list;
        const int count = random.pick(1, 6);
        for (int i = 0; i < count; ++i) {
            const RandomLoan l = random.next(ranges);
            PropertyRow row = propertyRow("P", "", "", "", "");
            row.field(InfoCol::Name) = QStringLiteral("Property %1").arg(i + 1);
            row.field(InfoCol::LoanAmount) = QString::number(l.amount, 'f', 2);
            row.field(InfoCol::Rate) = QString::number(l.rate, 'f', 2);
            row.field(InfoCol::Years) = QString::number(l.years, 'f', 3);
            // One payment in three typed too low, the others calculated.
            if (random.pick(0, 2) == 0)
                row.field(InfoCol::Payment) = QString::number(l.amount / 1000.0, 'f', 2);
            list.append(row);
        }
        const loan::Portfolio portfolio = loan::readPortfolio(list);
        // A payment that does not cover its interest would never repay the loan:
        // that row says so, as Expand would, and takes no part; every other is a loan.
        std::size_t neverRepaid = 0;
        for (const loan::PortfolioRow& row : portfolio.rows) {
            if (!row.ok()) {
                ASSERT_TRUE(row.message.contains(QStringLiteral("would never be repaid")))
                    << row.message.toStdString();
                ++neverRepaid;
            }
        }
        ASSERT_EQ(portfolio.loans.size() + neverRepaid, static_cast<std::size_t>(list.size()));
        const loan::PortfolioRun without = loan::runPortfolio(portfolio.loans);
        expectSameRun(portfolio.withoutBudget, without);
        const loan::Budget budget{random.pick(0, 300000), static_cast<BudgetStrategy>(random.pick(0, 2)),
                                  random.pick(0, 1) == 1};
        const loan::PortfolioRun with = loan::runPortfolio(portfolio.loans, &budget, true);
        EXPECT_LE(with.interest, without.interest) << "trial " << trial;
        for (std::size_t i = 0; i < portfolio.loans.size(); ++i) {
            const int term = portfolio.loans[i].termMonths;
            EXPECT_GE(with.loans[i].paidOffMonth, 1) << "trial " << trial;
            EXPECT_LE(with.loans[i].paidOffMonth, term) << "trial " << trial;
            EXPECT_LE(with.loans[i].paidOffMonth, without.loans[i].paidOffMonth) << "trial " << trial;
            EXPECT_LE(with.loans[i].interest, without.loans[i].interest) << "trial " << trial;
        }
        for (int month = 1; month <= with.months; ++month) {
            std::int64_t given = 0;
            std::int64_t available = budget.centsPerMonth;
            int owing = 0;
            for (std::size_t i = 0; i < portfolio.loans.size(); ++i) {
                given += loan::centsOf(with.loans[i].budgetCents, month);
                owing += with.loans[i].paidOffMonth > month ? 1 : 0;
                if (budget.addRepaidPayments && with.loans[i].paidOffMonth < month)
                    available += std::llround(portfolio.loans[i].payment * 100.0);
            }
            EXPECT_LE(given, available) << "trial " << trial << " month " << month;
            if (owing > 0) {
                EXPECT_EQ(given, available) << "trial " << trial << " month " << month;
            }
        }
    }
}

} // namespace
} // namespace quillmere::test
