#pragma once

#include "loan/allowance.h"
#include "loan/effectiverate.h"
#include "loan/loanmath.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quillmere::loan {

// What the schedule does with the months after an extra repayment: keep the
// payment and end sooner (a shorter term), or keep the term and pay less.
enum class AfterExtra { ShorterTerm, LowerPayment };

// An extra repayment of one month: the number it is, and the text the Extra cell
// shows: what the user typed, or the number in FormatAmount form when it came
// from a file or a command. A text that holds no number has no value; Expand
// refuses it, naming its month.
struct Extra {
    std::optional<double> value;
    QString text;

    // As typed: the value is what CellValue reads in the text, in the user's locale.
    static Extra typed(const QString& text);
    // A number, shown in FormatAmount form when that reads back as the same
    // number, otherwise with every digit it has.
    static Extra of(double value);

    bool operator==(const Extra&) const = default;
};

// An extra repayment that comes back, as a person plans it ("200 a month from
// the fourth year", "5,000 every December"): its amount in each month it
// covers, as if typed there. It covers every `every` months from month `from`
// on, or, with a calendar month (1 for January to 12), each month of that
// calendar month from month `from` on, which needs the plan's start month and
// keeps meaning that calendar month when the start changes. It ends with month
// `to`, or, without one, when the loan is repaid. Fields of a plans file that
// this program does not read are kept.
struct RecurringExtra {
    double amount = 0.0;
    int from = 1;
    int every = 1; // 1: every month; not used with a calendar month
    std::optional<int> to = std::nullopt;
    int calendarMonth = 0; // 0: every `every` months
    QJsonObject otherFields = {};

    // Whether the month is one it covers, start being the plan's start month.
    bool covers(int month, const QDate& start) const;
    bool operator==(const RecurringExtra&) const = default;
};

// How the plan's interest is figured: carried unrounded from month to month,
// each figure rounded only where it is shown, or rounded to the cent each month
// as a bank does (RunTerms::cents).
enum class Rounding { Carried, Cent };

// Months from..to of a plan (both counted): interest-only months or a payment
// holiday. Fields of a plans file that this program does not read are kept.
struct PlanRange {
    int from = 1;
    int to = 1;
    QJsonObject otherFields = {};
    MonthRange months() const { return {from, to}; }
    bool operator==(const PlanRange&) const = default;
};

// The contract's yearly allowance for extra repayments: percent of the loan
// amount a year, the years counted as calendar years or from month 1.
struct Allowance {
    double percent = 0.0;
    AllowanceYear year = AllowanceYear::Contract;
    QJsonObject otherFields = {};
    bool operator==(const Allowance&) const = default;
};

// A fee of the contract (Fee): month 0 is taken from what is paid out.
struct PlanFee {
    int month = 0;
    double amount = 0.0;
    QJsonObject otherFields = {};
    bool operator==(const PlanFee&) const = default;
};

// What the bank's statement says is owed after a month (Statement).
struct PlanStatement {
    double balance = 0.0;
    bool follow = true;
    QJsonObject otherFields = {};
    bool operator==(const PlanStatement&) const = default;
};

// A follow-up rate the loan takes when its fixed rate ends (a refinancing): from
// the month after the fixed-rate period's last month, its rate, or a forward
// loan's, with the payment it sets as a rate change sets it (RateChange: its own
// payment, one by a repayment rate, or one kept by the keep choice). Fields of a
// plans file that this program does not read are kept.
struct FollowUp {
    std::optional<double> rate = std::nullopt; // percent a year; none: the forward loan's
    std::optional<double> payment = std::nullopt;
    std::optional<double> repaymentRate = std::nullopt; // percent a year
    std::optional<KeepOnChange> keep = std::nullopt;
    QJsonObject otherFields = {};
    bool operator==(const FollowUp&) const = default;
};

// A forward loan: a rate fixed now for a loan that starts months months from now,
// the rate offered now plus a surcharge a month of lead time (forwardRate).
struct ForwardLoan {
    double rate = 0.0;      // percent a year, offered now
    int months = 0;         // the months of lead time, as typed
    double surcharge = 0.0; // percent a month of lead time
    QJsonObject otherFields = {};
    bool operator==(const ForwardLoan&) const = default;
};

// Another way the same property could be financed, kept with its plan to be
// compared before signing: a name, and what it changes of the property's row
// (loan amount, rate, years, payment) and of the plan; whatever it does not
// name is the plan's. Its extras replace the plan's whole map of one-off extras,
// its recurring extras the plan's whole list. Fields of a plans file that this
// program does not read are kept.
struct PlanVariant {
    QString name;
    std::optional<double> amount = std::nullopt;
    std::optional<double> rate = std::nullopt;
    std::optional<double> years = std::nullopt;
    std::optional<double> payment = std::nullopt;
    std::optional<std::map<int, Extra>> extras = std::nullopt;
    std::optional<std::vector<RecurringExtra>> recurring = std::nullopt;
    std::optional<AfterExtra> afterExtra = std::nullopt;
    std::optional<int> fixedUntil = std::nullopt; // the last month at the contract's rate
    std::optional<FollowUp> followUp = std::nullopt;
    std::optional<ForwardLoan> forward = std::nullopt;
    QJsonObject otherFields = {};
    bool operator==(const PlanVariant&) const = default;
};

// A property's repayment plan: its one-off extra repayments by month, its
// recurring extras, what follows an extra, the calendar month of month 1 and the
// rate changes. Month 1 is the first month; a month without a one-off extra has
// no entry. Fields of a plans file that this program does not read are kept, so
// that saving gives them back.
struct Plan {
    std::map<int, Extra> extras;
    std::vector<RecurringExtra> recurring; // in the order the user made them
    AfterExtra afterExtra = AfterExtra::ShorterTerm;
    QDate start;                   // the first day of month 1's calendar month; invalid: none
    std::vector<RateChange> rates; // sorted by month, one change a month at most
    QJsonObject otherFields;
    std::vector<PlanVariant> variants; // in the order the user made them

    // The contract's terms as the bank states them; each left at its default is
    // a loan run as without it.
    Rounding rounding = Rounding::Carried;
    // The initial repayment rate, percent a year: the payment is the loan amount
    // × (rate + repaymentRate) / 1200 (paymentFromRepaymentRate).
    std::optional<double> repaymentRate = std::nullopt;
    // The last month at the contract's rate; 0: no fixed-rate period.
    int fixedUntil = 0;
    std::optional<Allowance> allowance = std::nullopt;
    std::vector<PlanRange> interestOnly; // in the order the user made them
    std::vector<PlanRange> holidays;
    std::vector<PlanFee> fees;
    // The bank's statements, by the month after whose payment they state what is owed.
    std::map<int, PlanStatement> statements;
    // Payments as made, by month, where they differed from the plan.
    std::map<int, double> paid;

    // A plan that holds nothing is no plan: it is not written.
    bool isEmpty() const
    {
        return extras.empty() && recurring.empty() && afterExtra == AfterExtra::ShorterTerm &&
               !start.isValid() && rates.empty() && otherFields.isEmpty() && !hasTerms() && variants.empty();
    }
    // Whether it states any of the contract's terms (rounding to cents, an
    // initial repayment rate, a fixed-rate period, an allowance, interest-only
    // months, holidays, fees), for the overview's contract figures.
    bool hasContractTerms() const
    {
        return rounding == Rounding::Cent || repaymentRate || fixedUntil > 0 || allowance ||
               !interestOnly.empty() || !holidays.empty() || !fees.empty();
    }
    // The contract's terms or the bank's statements and payments as made.
    bool hasTerms() const { return hasContractTerms() || !statements.empty() || !paid.empty(); }
    bool operator==(const Plan&) const = default;
};

// The extra of a month as the plan gives it, the one rule Expand, the overview
// and the portfolio go by: the month's one-off extra when it has one, which
// stands in place of the recurring extras of the month (0 skips the month);
// otherwise the recurring extras that cover the month, their amounts added up
// (two that cover one month both apply). With repaidMonth above 0, the month
// the loan is repaid in, a recurring extra without a last month covers no month
// after it.
struct MonthExtra {
    const Extra* oneOff = nullptr; // the plan's, valid while the plan is
    double recurring = 0.0;        // the amounts of the recurring extras that cover the month
    int rules = 0;                 // how many of them do
    bool any() const { return oneOff != nullptr || rules > 0; }
    // The amount the month repays; throws as extraAmount does for a one-off
    // extra that holds no number or one below 0. 0 when the month has none.
    double amount(int month) const;
    // The number it is, when it is one (a one-off that holds no number is none).
    std::optional<double> value() const;
};
MonthExtra extraOfMonth(const Plan& plan, int month, int repaidMonth = 0);

// How a plan's loan is run, month by month, wherever it is run (Expand, the
// overview, the portfolio): a month whose payment does not exceed its interest
// (outside interest-only months and payment holidays) stops the run there, since
// the loan would never be repaid.
RunTerms runTerms(const Plan& plan);

// What Expand refuses in a plan before it computes any month of the months 1 to
// lastMonth, as it tells it: an extra of those months below 0 (the first in month
// order), a recurring extra below 0 or for a calendar month in a plan without a
// start month, a rate change below 0 %. Throws CellValueError or ArithmeticError with
// the message; a plan without such a fault returns. (An extra that holds no
// number stops the run at its month: extraAmount.)
//
// The contract's terms are checked against the term of termMonths months (none
// given: lastMonth): a repayment or allowance rate outside 0 to 100 %, a
// fixed-rate period outside months 1 to the term or a rate change within it, a
// rate change that names more than one of a payment, a repayment rate and what
// to keep, interest-only months and holidays outside the term, out of order or
// overlapping, a fee outside months 0 to the term or below 0, a statement or a
// payment as made below 0.
void checkPlan(const Plan& plan, int lastMonth, int termMonths = -1);

// The contract's terms, the bank's statements and the payments as made of terms
// put into plan in place of its own; its extras, choices and rate changes stay.
void setTermsOf(Plan& plan, const Plan& terms);

// The months at the start of the loan that pay only their interest: the
// interest-only months that run on from month 1 without a gap (1 to 6 and 7 to
// 12 make 12), 0 when month 1 is not one.
int interestOnlyStartMonths(const Plan& plan);

// The plan's fees as the effective rate takes them.
std::vector<Fee> feesOf(const Plan& plan);

// The calendar months a plan's month 1 may be: January 1900 to December 2200.
QDate firstStartMonth();
QDate lastStartMonth();
bool isStartMonthInRange(const QDate& start);

// The calendar month of a schedule's month (its first day), month 1 being start's.
// Counted out directly: QDate::addMonths steps a month at a time, which a schedule
// of 32,767 months, dated row by row, would feel.
inline QDate calendarMonth(const QDate& start, int month)
{
    const int months = start.month() - 1 + (month - 1);
    return QDate(start.year() + months / 12, months % 12 + 1, 1);
}

} // namespace quillmere::loan
