#pragma once

// All the properties of the list at once, each loan run with the schedule's own
// month rule (ScheduleRun), and a monthly extra budget spread over them.

#include "common/property.h"
#include "loan/loanmath.h"
#include "loan/plan.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace quillmere::loan {

// Extra repayments by month (1 for the first month of the loan), as a repayment
// plan holds them. Empty: no plan.
using MonthExtras = std::map<int, double>;

// A property's repayment plan as the portfolio runs it: the extras' amounts,
// what follows an extra, the calendar month of month 1 and the rate changes.
struct LoanPlan {
    MonthExtras extras;
    AfterExtra afterExtra = AfterExtra::ShorterTerm;
    QDate start; // the first day of month 1's calendar month; invalid: none
    std::vector<RateChange> rates;
    RunTerms terms = runTerms(Plan{}); // how the loan is run, as Expand runs it
};

// The loan of one property row, read from its texts.
struct PortfolioLoan {
    int listIndex = 0; // the row's place in the property list
    quint64 id = 0;    // the property's id in the list (0: none given)
    QString name;
    double loanAmount = 0.0;
    double ratePercent = 0.0;
    double monthlyRate = 0.0;
    double payment = 0.0;
    bool paymentCalculated = false; // the row holds no payment: the one Calculate Payment would write
    int termMonths = 0;
    LoanPlan plan;
};

// One row of the portfolio: a property that has a name. When its inputs do not
// read, message says why, as the loan commands would, and the figures are not
// set; such a row counts in no total.
struct PortfolioRow {
    int listIndex = 0;
    quint64 id = 0;
    QString name;
    QString message;
    double loanAmount = 0.0;
    double ratePercent = 0.0;
    double payment = 0.0; // with a start, the payment of the current calendar month (0 once repaid)
    bool paymentCalculated = false;
    int termMonths = 0;
    int paidOffMonth = 0;   // the month whose repayment clears the loan; 0 when none does
    double stillOwed = 0.0; // after the term, when no month clears the loan
    double interest = 0.0;  // over the whole run, with the plan's extras: the schedule's total
    // By the plan's extras: the same loan's interest without them less interest,
    // each to the cent as shown.
    double interestSaved = 0.0;
    double rateNow = 0.0;      // percent: in force in the current calendar month with a start, else the row's
    QDate start;               // the plan's month 1; invalid when it has none
    bool owedNowKnown = false; // the plan has a start: what is owed now is known
    double owedNow = 0.0;      // the balance at the start of the current calendar month
    // The contract, as the overview's Contract block says it: the fixed rate's
    // last month (0: none) and what is owed after it with the plan's extras, and
    // the effective annual rate; none when the plan states no such term or the
    // figure cannot be computed.
    int fixedUntil = 0;
    std::optional<double> owedAtFixedEnd;
    std::optional<double> effectiveRate;

    // The calendar month of a month of the loan; invalid without a start.
    QDate monthDate(int month) const { return start.isValid() ? calendarMonth(start, month) : QDate(); }
    bool ok() const { return message.isEmpty(); }
};

// The totals of the rows that read. Each is the sum of the figures the rows show,
// each figure to the cent (addShown), so that a total is its column added up.
struct PortfolioTotals {
    double payments = 0.0; // the monthly payments now of the rows that read
    double interest = 0.0;
    double interestSaved = 0.0;
    double owedNow = 0.0;     // of the rows whose plans have a start
    int rowsOwedNow = 0;      // those rows
    int lastPaidOffMonth = 0; // the month the last loan is repaid; 0 when one never is
    int rowsCounted = 0;
    // The calendar month the last loan is repaid, when every plan has a start.
    QDate lastPaidOffDate;
};

// The calendar month count of a date, for the distance between two months.
inline int monthIndex(const QDate& date)
{
    return date.year() * 12 + date.month() - 1;
}

// How the extra budget is spread over the loans that still owe something.
enum class BudgetStrategy {
    HighestRateFirst,     // by the month's rate, highest first
    SmallestBalanceFirst, // by what each still owes after its own payment and plan extra
    InProportion,         // in proportion to what each still owes
};
inline constexpr int kBudgetStrategyCount = 3;

// An extra budget: cents more each month, and whether the payments of the loans
// repaid in earlier months are added to it, and with them what a plan's lower
// payment frees (the loan's payment before its first lowering less its payment
// now), so that the total paid each month stays as it was until the last loan is
// repaid.
struct Budget {
    std::int64_t centsPerMonth = 0;
    BudgetStrategy strategy = BudgetStrategy::HighestRateFirst;
    bool addRepaidPayments = true;
};

// Cents by month, in month order, a month at most once.
using MonthCents = std::vector<std::pair<int, std::int64_t>>;
// The cents of a month; 0 for a month not listed.
std::int64_t centsOf(const MonthCents& cents, int month);

// The outcome of one loan in a run of the portfolio. Its months are its own,
// month 1 its first, in calendar months too.
struct LoanOutcome {
    int paidOffMonth = 0; // 0 when no month clears the loan
    double stillOwed = 0.0;
    double interest = 0.0;
    double paid = 0.0; // payments and extras
    // The budget's extras given to the loan, in cents, by month: what the loan's
    // plan would get on top of its own extras to repay as the budget does. Kept
    // only when the months are.
    MonthCents budgetCents;
};

// A run of every loan: over calendar months when every loan's plan has a start,
// each loan entering in its own month 1 (month 1 of the run is the earliest
// start), else month 1 of each aligned.
struct PortfolioRun {
    std::vector<LoanOutcome> loans; // as the loans given
    int months = 0;                 // months run: up to the last month of the latest term
    int lastPaidOffMonth = 0;       // a month of the run; 0 when a loan is never repaid
    double interest = 0.0;          // the loans' interest added up, each to the cent (addShown)
    QDate firstMonth; // the calendar month of the run's month 1; invalid when month 1 is each loan's
    // The calendar month of a month of the run; invalid without calendar months.
    QDate monthDate(int month) const
    {
        return firstMonth.isValid() ? calendarMonth(firstMonth, month) : QDate();
    }
    // Kept only when asked for: each loan's balance at the start of each month of
    // the run (balances[loan][month - 1], 0 before it starts and once repaid) and
    // the total paid in each month.
    std::vector<std::vector<double>> balances;
    std::vector<double> paidEachMonth;
};

struct Portfolio {
    std::vector<PortfolioRow> rows;   // every named row, in list order
    std::vector<PortfolioLoan> loans; // the rows that read, in list order
    PortfolioTotals totals;
    // The loans run without a budget, as runPortfolio(loans) gives them (the
    // months not kept): each row's figures come from it.
    PortfolioRun withoutBudget;
    // The day "now" means: what is owed now is owed at the start of its calendar
    // month. Invalid: none.
    QDate today;
};

// Reads every named row of the list. plans holds the plan of each list row by its
// index, and ids the id of each (the one identity of a property, which Apply to
// Plans hands back); a row past their ends has no plan and no id. The payment is the row's Payment when it
// reads as a number, otherwise the level payment Calculate Payment would write,
// as it would write it (to the cent). A plan's extra or rate change that Expand
// would refuse is the row's message. today is the day "now" means for the rate
// in force and what is owed; without it nothing is owed now.
//
// What is owed now is the balance at the start of today's calendar month, with
// the plan; before the plan's month 1 it is the whole loan amount, after the loan
// is repaid 0.
Portfolio readPortfolio(const PropertyList& list, const std::vector<Plan>& plans = {},
                        const QDate& today = {}, const std::vector<quint64>& ids = {});

// Runs the loans month by month, each with ScheduleRun: its own payment and its
// plan's extra, then the budget, when given, spread over the loans that still
// owe something, in whole cents, as an extra like a typed one: its amount, plus,
// when it says so, the regular payments of the loans repaid in earlier months (a
// lowered loan's payment before its first lowering) and what the lowered payments
// free this month.
// Without a budget the loans do not meet and each runs alone. Throws
// ArithmeticError when a figure overflows.
PortfolioRun runPortfolio(const std::vector<PortfolioLoan>& loans, const Budget* budget = nullptr,
                          bool keepMonths = false);

// The budget's figures against the plans alone.
struct BudgetComparison {
    PortfolioRun withoutBudget;
    PortfolioRun withBudget;
    // The difference of the two totals, as shown.
    double interestSaved() const { return shownDifference(withoutBudget.interest, withBudget.interest); }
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

// The budget's extras of one property (by its id), in whole cents by the loan's
// own month: what Apply to Plans adds to its plan.
struct PlanAddition {
    quint64 id = 0;
    MonthCents cents;
};
// Those of a run kept with its months, for the loans given to it.
std::vector<PlanAddition> planAdditions(const std::vector<PortfolioLoan>& loans, const PortfolioRun& run);

// A plan with the budget's cents added to its extras, on top of the extra the
// month has (extraOfMonth: a recurring extra's amount too), as one-off extras (an
// extra that holds no number stays as it is).
Plan withBudgetExtras(Plan plan, const MonthCents& cents);

// An extra with a budget's cents added: exact in cents when the extra is whole
// cents, so that the sum Apply to Plans writes reads back as the same amount.
double addCents(double extra, std::int64_t cents);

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
