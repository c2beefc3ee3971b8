#pragma once

#include "common/cellvalue.h"
#include "common/property.h"
#include "loan/loanmath.h"
#include "loan/plan.h"

#include <QList>
#include <QString>

#include <array>
#include <exception>
#include <optional>
#include <vector>

namespace quillmere::loan {

// The loan commands of the main window on plain data: they read the first
// property's texts and give the figures and texts that the window writes into
// its grids. A failure throws quillmere::Error with a message for the user
// (CellValueError naming the cell, ArithmeticError naming the figure).

// Calculate Payment: the annuity payment of the first property. With a plan
// that sets an initial repayment rate, the loan amount × (rate + repayment
// rate) / 1200 to the cent (paymentFromRepaymentRate); otherwise, with
// interest-only months from month 1 on, the level payment over the months of
// the term after them (annuityPaymentAfterInterestOnly), which is what the
// first month after them pays.
double monthlyPayment(const PropertyRow& first, const Plan& plan = {});

// The schedule of a run of Expand, up to the month where the run stopped.
struct Schedule {
    // The months that reach the schedule, in order: each month that has a row
    // already (month < the schedule's rows), then each counted month after them,
    // which is appended.
    std::vector<MonthFigures> months;
    ScheduleTotals totals;
    // The error that stopped the run part-way, or none. A month whose figures were
    // complete is in months even when the balance after it failed.
    std::exception_ptr failure;

    // The loan the run started from, so that a view can run the same loan again
    // (without the extras, say) with the same arithmetic.
    double loanAmount = 0.0;
    double monthlyRate = 0.0;
    double ratePercent = 0.0; // the rate as the list holds it, before any change
    double payment = 0.0;     // as the first month began, before any lowering
    int termMonths = 0;
    AfterExtra afterExtra = AfterExtra::ShorterTerm;
    std::vector<RateChange> rateChanges; // the plan's, in month order
    RunTerms terms;                      // how the plan's loan is run (runTerms)
    QDate start;                         // the plan's calendar month of month 1, or none
    double balanceAfter = 0.0;           // owed after the last month run
    // The plan's contract terms that no month's figures hold, for the contract's
    // figures (contractFigures): each as the plan states it.
    bool contractTerms = false; // the plan states any of them (Plan::hasContractTerms)
    std::optional<double> repaymentRate;
    int fixedUntil = 0;
    std::optional<Allowance> allowance;
    std::vector<Fee> fees;
    // Each bank statement of the months run against the schedule's own figure.
    std::vector<StatementCheck> statementChecks;

    bool empty() const { return months.empty(); }
    bool operator==(const Schedule& other) const;
};

// Expand: the month-by-month schedule of the first property's loan over a
// schedule of monthRows month rows, each month with the extra the plan gives it
// (extraOfMonth: its one-off extra, or its recurring extras), the plan also saying what follows an extra and
// when the rate changes. The schedule runs over the term, or over the month rows when there are more of them,
// and never past both; the last month of the term pays what is left. Its months are each month that has a row
// (1 to monthRows), then each counted month after them. Errors in the inputs (the four fields, a term below
// one month or too long, a schedule too long, an extra below 0, checkPlan's faults) throw before any month is
// computed; a month whose extra holds no number stops the run there (failure), the months before it kept.
Schedule computeSchedule(const PropertyRow& first, int monthRows, const Plan& plan = {});
// The same run with the terms given in place of the plan's own (runTerms).
Schedule computeSchedule(const PropertyRow& first, int monthRows, const Plan& plan, const RunTerms& terms);

// A term of years as whole months, halves to even: the one rule Calculate Payment
// and Expand go by. A positive term below one month (years × 12 < 1) has none.
enum class TermFault { None, ShorterThanOneMonth, TooLong, TooNegative };
struct TermMonths {
    int months = 0;
    TermFault fault = TermFault::None;
    double rounded = 0.0; // years × 12 rounded, for the message of a term out of range
};
TermMonths termOfYears(double years) noexcept;

// The term of the first property in whole months, as Expand counts them; throws
// as Expand does when the term does not read or a schedule cannot hold it.
int termMonths(const PropertyRow& first);

// The texts of a month's row, columns "Month" to "Payment": the month number and
// the four amounts in FormatAmount form, or four plain "0" for a month that is
// not counted. A column often repeats its amount from month to month (the
// payment; every figure once the loan is repaid), so the last text of each
// column is kept and reused.
class MonthRowTexts {
public:
    static constexpr int kCount = 5;
    const std::array<QString, kCount>& texts(const MonthFigures& month);

private:
    struct Cached {
        double amount = 0.0;
        bool valid = false;
    };
    const QString& amount(int column, double value);

    std::array<QString, kCount> m_texts;
    std::array<Cached, kCount> m_cached;
};

} // namespace quillmere::loan
