#pragma once

// All the properties of the list at once, each loan run with the schedule's own
// month rule (ScheduleRun), and a monthly extra budget spread over them.

#include "common/property.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace quillmere::loan {

// Extra repayments by month (1 for the first month of the loan), as a repayment
// plan holds them. Empty: no plan.
using MonthExtras = std::map<int, double>;

// The loan of one property row, read from its texts.
struct PortfolioLoan {
    int listIndex = 0; // the row's place in the property list
    QString name;
    double loanAmount = 0.0;
    double ratePercent = 0.0;
    double monthlyRate = 0.0;
    double payment = 0.0;
    bool paymentCalculated = false; // the row holds no payment: the one Calculate Payment would write
    int termMonths = 0;
    MonthExtras extras; // the plan's extras
};

// One row of the portfolio: a property that has a name. When its inputs do not
// read, message says why, as the loan commands would, and the figures are not
// set; such a row counts in no total.
struct PortfolioRow {
    int listIndex = 0;
    QString name;
    QString message;
    double loanAmount = 0.0;
    double ratePercent = 0.0;
    double payment = 0.0;
    bool paymentCalculated = false;
    int termMonths = 0;
    int paidOffMonth = 0;       // the month whose repayment clears the loan; 0 when none does
    double stillOwed = 0.0;     // after the term, when no month clears the loan
    double interest = 0.0;      // over the whole run, with the plan's extras
    double interestSaved = 0.0; // by the plan's extras, against the same loan without them

    bool ok() const { return message.isEmpty(); }
};

struct PortfolioTotals {
    double payments = 0.0; // the monthly payments of the rows that read
    double interest = 0.0;
    double interestSaved = 0.0;
    int lastPaidOffMonth = 0; // the month the last loan is repaid; 0 when one never is
    int rowsCounted = 0;
};

struct Portfolio {
    std::vector<PortfolioRow> rows;   // every named row, in list order
    std::vector<PortfolioLoan> loans; // the rows that read, in list order
    PortfolioTotals totals;
};

// Reads every named row of the list. plans holds the extras of each list row by
// its index; a row past its end has no plan. The payment is the row's Payment
// when it reads as a number, otherwise the level payment Calculate Payment would
// write, as it would write it (to the cent).
Portfolio readPortfolio(const PropertyList& list, const std::vector<MonthExtras>& plans = {});

// How the extra budget is spread over the loans that still owe something.
enum class BudgetStrategy {
    HighestRateFirst,     // by the month's rate, highest first
    SmallestBalanceFirst, // by what each still owes after its own payment and plan extra
    InProportion,         // in proportion to what each still owes
};
inline constexpr int kBudgetStrategyCount = 3;

// An extra budget: cents more each month, and whether the payments of the loans
// repaid in earlier months are added to it.
struct Budget {
    std::int64_t centsPerMonth = 0;
    BudgetStrategy strategy = BudgetStrategy::HighestRateFirst;
    bool addRepaidPayments = true;
};

// The outcome of one loan in a run of the portfolio.
struct LoanOutcome {
    int paidOffMonth = 0; // 0 when no month clears the loan
    double stillOwed = 0.0;
    double interest = 0.0;
    double paid = 0.0; // payments and extras
    // The budget's extras given to the loan, in cents, by month: what the loan's
    // plan would get on top of its own extras to repay as the budget does. Kept
    // only when the months are.
    std::map<int, std::int64_t> budgetCents;
};

// A run of every loan, month 1 of each aligned.
struct PortfolioRun {
    std::vector<LoanOutcome> loans; // as the loans given
    int months = 0;                 // months run: up to the longest term
    int lastPaidOffMonth = 0;       // 0 when a loan is never repaid
    double interest = 0.0;
    // Kept only when asked for: each loan's balance at the start of each month
    // (balances[loan][month - 1], 0 once repaid) and the total paid in each month.
    std::vector<std::vector<double>> balances;
    std::vector<double> paidEachMonth;
};

// Runs the loans month by month, each with ScheduleRun: its own payment and its
// plan's extra, then the budget, when given, spread over the loans that still
// owe something, in whole cents, as an extra like a typed one: its amount, plus
// the regular payments of the loans repaid in earlier months when it says so.
// Without a budget the loans do not meet and each runs alone. Throws
// ArithmeticError when a figure overflows.
PortfolioRun runPortfolio(const std::vector<PortfolioLoan>& loans, const Budget* budget = nullptr,
                          bool keepMonths = false);

// The budget's figures against the plans alone.
struct BudgetComparison {
    PortfolioRun withoutBudget;
    PortfolioRun withBudget;
    double interestSaved() const { return withoutBudget.interest - withBudget.interest; }
};

// The three strategies ranked by the interest they save, most first (ties in
// the order of BudgetStrategy).
struct StrategyRank {
    BudgetStrategy strategy = BudgetStrategy::HighestRateFirst;
    int lastPaidOffMonth = 0;
    double interest = 0.0;
    double interestSaved = 0.0;
};
// known, when given, is the run of one strategy already made with the same
// budget, which is not run again.
struct KnownRun {
    BudgetStrategy strategy = BudgetStrategy::HighestRateFirst;
    const PortfolioRun* run = nullptr;
};
std::vector<StrategyRank> rankStrategies(const std::vector<PortfolioLoan>& loans, std::int64_t centsPerMonth,
                                         bool addRepaidPayments, const PortfolioRun& withoutBudget,
                                         KnownRun known = {});

// The name of a strategy as the window shows it.
QString strategyName(BudgetStrategy strategy);

// How the budget of one month is shared out, in cents: owed holds what each
// loan still owes after its own payment and plan extra (0 or less: nothing),
// monthlyRates the rates that highest rate first goes by. Each loan takes at
// most what it owes rounded up to the cent. The sharing runPortfolio does each
// month, given on its own for the tests.
std::vector<std::int64_t> shareBudget(std::int64_t cents, BudgetStrategy strategy,
                                      const std::vector<double>& owed,
                                      const std::vector<double>& monthlyRates);

} // namespace quillmere::loan
