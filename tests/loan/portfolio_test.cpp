// Every property of the list at once, and a monthly extra budget spread over the
// loans, on plain data.

#include "common/cellvalue.h"
#include "loan/loancommands.h"
#include "loan/portfolio.h"
#include "randomloans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace quillmere::test {
namespace {

using loan::BudgetStrategy;

PropertyRow property(const char* name, const char* amount, const char* rate, const char* years,
                     const char* payment)
{
    PropertyRow row;
    row.field(InfoCol::Name) = QString::fromUtf8(name);
    row.field(InfoCol::LoanAmount) = QString::fromLatin1(amount);
    row.field(InfoCol::Rate) = QString::fromLatin1(rate);
    row.field(InfoCol::Years) = QString::fromLatin1(years);
    row.field(InfoCol::Payment) = QString::fromLatin1(payment);
    return row;
}

// The sample list shipped beside the program.
PropertyList sampleList()
{
    return {property("Harbour View Flat", "185000", "4.2", "25", "997.04"),
            property("Mill Lane Cottage", "240000", "3.85", "20", "1435.45"),
            property("Station Road Shop", "320000", "5.1", "15", "2547.24")};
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
        const loan::Schedule schedule = loan::computeSchedule(sampleList()[static_cast<int>(i)], 1, {});
        EXPECT_EQ(row.interest, schedule.totals.interest);
    }
    EXPECT_EQ(amount(portfolio.totals.payments), QStringLiteral("4,979.73"));
    EXPECT_EQ(amount(portfolio.totals.interest), QStringLiteral("357,126.27"));
    EXPECT_EQ(portfolio.totals.lastPaidOffMonth, 300);
    EXPECT_EQ(portfolio.totals.rowsCounted, 3);
}

TEST(Portfolio, ARowWithoutAPaymentTakesTheOneCalculatePaymentWrites)
{
    const PropertyList list{property("Harbour View Flat", "185000", "4.2", "25", "")};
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
        property("Alpha", "1000", "12", "1", "200"),
        property("Beta", "300", "abc", "1", "100"),
        property("", "5", "5", "5", "5"),               // no name: not a property of the portfolio
        property("Gamma", "600", "6", "0", ""),         // no payment to calculate over no term
        property("Delta", "600", "6", "5000", "300"),   // longer than a schedule holds
        property("Epsilon", "1e307", "100", "30", "1"), // its balance grows past any amount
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
    plans[0].extras = {{1, QStringLiteral("10000")}, {13, QStringLiteral("5000")}};
    const loan::Portfolio portfolio = loan::readPortfolio(list, plans);
    QList<QString> extras(13);
    extras[0] = QStringLiteral("10000");
    extras[12] = QStringLiteral("5000");
    const loan::Schedule expanded = loan::computeSchedule(list[0], 14, extras);
    const loan::PortfolioRow& row = portfolio.rows[0];
    EXPECT_EQ(row.interest, expanded.totals.interest);
    EXPECT_EQ(row.interestSaved,
              loan::computeSchedule(list[0], 1, {}).totals.interest - expanded.totals.interest);
    EXPECT_GT(row.interestSaved, 0.0);
    EXPECT_EQ(portfolio.rows[1].interestSaved, 0.0);
}

// The figures of the sample list with 500.00 more each month.
struct SampleCase {
    const char* name;
    BudgetStrategy strategy;
    bool addRepaid;
    std::vector<int> months;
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
    EXPECT_EQ(amount(without.interest), QStringLiteral("357,126.27"));

    const loan::Budget budget{50000, c.strategy, c.addRepaid};
    const loan::PortfolioRun with = loan::runPortfolio(portfolio.loans, &budget);
    EXPECT_EQ(paidOffMonths(with), c.months);
    EXPECT_EQ(with.lastPaidOffMonth, *std::max_element(c.months.begin(), c.months.end()));
    if (c.interest[0] != '\0') {
        EXPECT_EQ(amount(with.interest), QString::fromLatin1(c.interest));
    }
    EXPECT_EQ(amount(without.interest - with.interest), QString::fromLatin1(c.saved));
}

INSTANTIATE_TEST_SUITE_P(
    Portfolio, SampleBudget,
    ::testing::Values(
        SampleCase{"HighestRateFirst",
                   BudgetStrategy::HighestRateFirst,
                   true,
                   {172, 189, 140},
                   "285,318.68",
                   "71,807.59"},
        SampleCase{"SmallestBalanceFirst",
                   BudgetStrategy::SmallestBalanceFirst,
                   true,
                   {163, 190, 174},
                   "292,943.36",
                   "64,182.91"},
        SampleCase{
            "InProportion", BudgetStrategy::InProportion, true, {190, 189, 163}, "290,641.50", "66,484.77"},
        SampleCase{"HighestRateFirstAlone",
                   BudgetStrategy::HighestRateFirst,
                   false,
                   {236, 239, 140},
                   "307,496.25",
                   "49,630.02"}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

TEST(Portfolio, TheStrategiesAreRankedByTheInterestTheySave)
{
    const loan::Portfolio portfolio = loan::readPortfolio(sampleList());
    const loan::PortfolioRun without = loan::runPortfolio(portfolio.loans);
    const std::vector<loan::StrategyRank> ranks = loan::rankStrategies(portfolio.loans, 50000, true, without);
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[0].strategy, BudgetStrategy::HighestRateFirst);
    EXPECT_EQ(ranks[1].strategy, BudgetStrategy::InProportion);
    EXPECT_EQ(ranks[2].strategy, BudgetStrategy::SmallestBalanceFirst);
    EXPECT_EQ(amount(ranks[0].interestSaved), QStringLiteral("71,807.59"));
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
    return {property("Alpha", "1000", "12", "1", "200"), property("Beta", "300", "0", "1", "100"),
            property("Gamma", "600", "6", "1", "300")};
}

struct HandCase {
    const char* name;
    bool budget;
    BudgetStrategy strategy;
    bool addRepaid;
    std::vector<int> months;
    double interest;
};

class HandBudget : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandBudget, RepaysAsWorkedOutByHand)
{
    const HandCase& c = GetParam();
    const loan::Portfolio portfolio = loan::readPortfolio(handList());
    const loan::Budget budget{10000, c.strategy, c.addRepaid};
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, c.budget ? &budget : nullptr);
    EXPECT_EQ(paidOffMonths(run), c.months);
    EXPECT_NEAR(run.interest, c.interest, 1e-9);
}

// No budget: Alpha pays 10.00, 8.10, 6.181, 4.24281, 2.2852381 and 0.308090481 of
// interest and is repaid in month 6; Beta in month 3; Gamma pays 3.00, 1.515 and
// 0.022575 and is repaid in month 3.
//
// Highest rate first: Alpha takes the 100.00 each month and owes 710.00, 417.10
// and 121.271 after months 1 to 3; month 4's payment repays it. Beta and Gamma
// are repaid in month 3 as without the budget, so adding their payments changes
// nothing.
//
// Smallest balance first: month 1, Beta (200.00 after its payment) takes it all;
// month 2 Beta's payment repays it, Gamma owes 4.515 and takes 4.52 (applied
// 4.515), Alpha the other 95.48 and owes 522.62; month 3 Alpha owes 327.8462
// after its payment and takes the 500.00 of the budget and of the payments of
// Beta and Gamma. Without their payments it owes 227.8462, and month 4 (interest
// 2.278462) it owes 32.403124 and takes 100.00.
//
// In proportion: month 1 the balances after the payments are 810.00, 200.00 and
// 303.00: shares of 61.69, 15.23 and 23.07, and the cent left to Alpha, so 61.70;
// month 2, Gamma's payment repays it, Alpha owes 555.783 and Beta 84.77: 86.76 and
// 13.23 and the cent to Alpha; month 3 Beta's payment repays it, and Alpha owes
// 273.70313 and takes the 100.00 and Gamma's 300.00 up to 273.71. Without
// Gamma's payment Alpha owes 173.70313 and month 4 (interest 1.7370313) repays it.
INSTANTIATE_TEST_SUITE_P(
    Portfolio, HandBudget,
    ::testing::Values(
        HandCase{
            "NoBudget", false, BudgetStrategy::HighestRateFirst, true, {6, 3, 3}, 31.117138581 + 4.537575},
        HandCase{"HighestRateFirst",
                 true,
                 BudgetStrategy::HighestRateFirst,
                 true,
                 {4, 3, 3},
                 10 + 7.1 + 4.171 + 1.21271 + 4.537575},
        HandCase{"HighestRateFirstAlone",
                 true,
                 BudgetStrategy::HighestRateFirst,
                 false,
                 {4, 3, 3},
                 10 + 7.1 + 4.171 + 1.21271 + 4.537575},
        HandCase{"SmallestBalanceFirst",
                 true,
                 BudgetStrategy::SmallestBalanceFirst,
                 true,
                 {3, 2, 2},
                 10 + 8.1 + 5.2262 + 3 + 1.515},
        HandCase{"SmallestBalanceFirstAlone",
                 true,
                 BudgetStrategy::SmallestBalanceFirst,
                 false,
                 {4, 2, 2},
                 10 + 8.1 + 5.2262 + 2.278462 + 3 + 1.515},
        HandCase{"InProportion",
                 true,
                 BudgetStrategy::InProportion,
                 true,
                 {3, 3, 2},
                 10 + 7.483 + 4.69013 + 3 + 1.39965},
        HandCase{"InProportionAlone",
                 true,
                 BudgetStrategy::InProportion,
                 false,
                 {4, 3, 2},
                 10 + 7.483 + 4.69013 + 1.7370313 + 3 + 1.39965}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

TEST(Portfolio, ALoanTheBudgetRepaysInMonthOneHandsOnItsPayment)
{
    // Tiny owes 40.00 after its first payment and takes that much; Alpha takes the
    // other 60.00, and from month 2 Tiny's 10.00 as well.
    const loan::Portfolio portfolio = loan::readPortfolio(
        {property("Alpha", "1000", "12", "1", "200"), property("Tiny", "50", "0", "1", "10")});
    const loan::Budget budget{10000, BudgetStrategy::SmallestBalanceFirst, true};
    const loan::PortfolioRun run = loan::runPortfolio(portfolio.loans, &budget, true);
    EXPECT_EQ(run.loans[1].paidOffMonth, 1);
    EXPECT_EQ(run.loans[1].budgetCents, (std::map<int, std::int64_t>{{1, 4000}}));
    EXPECT_EQ(run.loans[0].budgetCents.at(1), 6000);
    EXPECT_EQ(run.loans[0].budgetCents.at(2), 11000);
    EXPECT_EQ(run.loans[1].interest, 0.0);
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
            PropertyRow row = property("P", "", "", "", "");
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
        ASSERT_EQ(portfolio.loans.size(), list.size()) << portfolio.rows.front().message.toStdString();
        const loan::PortfolioRun without = loan::runPortfolio(portfolio.loans);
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
                const auto found = with.loans[i].budgetCents.find(month);
                given += found == with.loans[i].budgetCents.end() ? 0 : found->second;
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
