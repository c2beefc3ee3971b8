/*
 * Answers what a repayment plan means for a given month, turns it into the forms the schedule run
 * and the effective rate take, and refuses plans that cannot be run. Before a run, checkPlan tests
 * the plan as a whole, and extraOfMonth then gives the extra of each month asked for. The
 * conversions test nothing themselves. The functions keep no state between calls, and only
 * setTermsOf changes the plan it is given.
 */
#include "loan/plan.h"

#include "common/cellvalue.h"
#include "common/error.h"
#include "loan/bankterms.h"
#include "loan/cellinputs.h"
#include "loan/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace quillmere::loan {

Extra Extra::typed(const QString& text)
{
    Extra extra{std::nullopt, text};
    double value = 0.0;
    // The value is set only when the text reads as a number, so unreadable text stays distinct
    // from a typed 0.
    if (tryCellValue(text, &value)) {
        extra.value = value;
    }
    return extra;
}

Extra Extra::of(double value)
{
    QString amount = FormatAmount(value);
    double back = 0.0;
    // The short form may drop digits. Reading it back shows whether it did, and then the shortest
    // text that still gives the same double is used, so 0.125 keeps all three decimals.
    if (!tryCellValue(amount, &back) || back != value) {
        amount = QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
    }
    return {value, amount};
}

// Both from and to are covered months. A rule for a calendar month ignores every, and covers
// nothing while the plan has no valid start. With a start in October, month 4 gives (9 + 3) % 12 +
// 1 = 1, which is January.
bool RecurringExtra::covers(int month, const QDate& start) const
{
    if (month < from || (to && month > *to)) {
        return false;
    }
    if (calendarMonth == 0) {
        // From month 3 with every 4, this covers months 3, 7, 11 and so on. Testing every first
        // also keeps the remainder from dividing by 0.
        return every >= 1 && (month - from) % every == 0;
    }
    // The calendar month of the month, counted from the start's.
    return start.isValid() && (start.month() - 1 + (month - 1)) % 12 + 1 == calendarMonth;
}

namespace {

// Two amounts added: exact in cents when both are whole cents, so that 0.10 and
// 0.20 make the 0.30 a person adds up.
double addAmounts(double a, double b)
{
    const double centsA = std::round(a * 100.0);
    const double centsB = std::round(b * 100.0);
    // An amount is in whole cents when its rounded cents divide back to the same double. 0.10 and
    // 0.20 pass and give 30 / 100; 0.125 rounds to 13 cents, which is 0.13, so the plain sum is
    // used.
    if (centsA / 100.0 == a && centsB / 100.0 == b) {
        return (centsA + centsB) / 100.0;
    }
    return a + b;
}

} // namespace

double MonthExtra::amount(int month) const
{
    if (oneOff) {
        return extraAmount(*oneOff, month);
    }
    return recurring;
}

// Unlike amount, this does not throw. No value means either no extra or a one-off without a
// number, so a caller that must tell them apart looks at oneOff. Recurring extras that add up to 0
// still give 0.
std::optional<double> MonthExtra::value() const
{
    if (oneOff) {
        return oneOff->value;
    }
    return rules > 0 ? std::optional<double>(recurring) : std::nullopt;
}

// The result points into plan.extras, so the plan must not be a temporary, and the month's entry
// must not be erased while the result is in use.
MonthExtra extraOfMonth(const Plan& plan, int month, int repaidMonth)
{
    MonthExtra extra;
    if (!plan.extras.empty()) {
        if (const auto found = plan.extras.find(month); found != plan.extras.end()) {
            // Returns even when the one-off is 0 or holds no number: its presence alone sets the
            // recurring extras aside.
            extra.oneOff = &found->second;
            return extra;
        }
    }
    for (const RecurringExtra& rule : plan.recurring) {
        // A repaidMonth of 0 sets no limit. With 100, a rule without a last month no longer covers
        // month 101, while one that runs to month 120 still does.
        if (rule.covers(month, plan.start) && (rule.to || repaidMonth <= 0 || month <= repaidMonth)) {
            extra.recurring = extra.rules == 0 ? rule.amount : addAmounts(extra.recurring, rule.amount);
            ++extra.rules;
        }
    }
    return extra;
}

// Must accept a faulty plan without complaint, since readPlan calls it before checkPlan. Fees are
// not part of the result; feesOf hands them on separately.
RunTerms runTerms(const Plan& plan)
{
    RunTerms terms;
    terms.refusePaymentNotAboveInterest = true;
    terms.cents = plan.rounding == Rounding::Cent;
    terms.paymentByRepaymentRate = plan.repaymentRate.has_value();
    for (const PlanRange& range : plan.interestOnly) {
        terms.interestOnly.push_back(range.months());
    }
    for (const PlanRange& range : plan.holidays) {
        terms.holidays.push_back(range.months());
    }
    for (const auto& [month, statement] : plan.statements) {
        terms.statements.emplace(month, Statement{statement.balance, statement.follow});
    }
    terms.paid = plan.paid;
    return terms;
}

// Terms left unset in the source clear those of plan. A new term field in Plan has to be copied
// here too, or the plan would silently keep its old value.
void setTermsOf(Plan& plan, const Plan& terms)
{
    plan.rounding = terms.rounding;
    plan.repaymentRate = terms.repaymentRate;
    plan.fixedUntil = terms.fixedUntil;
    plan.allowance = terms.allowance;
    plan.interestOnly = terms.interestOnly;
    plan.holidays = terms.holidays;
    plan.fees = terms.fees;
    plan.statements = terms.statements;
    plan.paid = terms.paid;
}

int interestOnlyStartMonths(const Plan& plan)
{
    int last = 0;
    // Ranges in any order: each that starts right after the months found so far extends them.
    for (bool grown = true; grown;) {
        grown = false;
        for (const PlanRange& range : plan.interestOnly) {
            // Given 7 to 12 and then 1 to 6, the first pass takes only 1 to 6, the second takes 7
            // to 12, and the third finds nothing and ends the loop. Asking that range.to exceed
            // last makes last grow each time; without it, a range from 1 to 0 would loop forever.
            if (range.from == last + 1 && range.to > last) {
                last = range.to;
                grown = true;
            }
        }
    }
    return last;
}

std::vector<Fee> feesOf(const Plan& plan)
{
    std::vector<Fee> fees;
    fees.reserve(plan.fees.size());
    for (const PlanFee& fee : plan.fees) {
        fees.push_back({fee.month, fee.amount});
    }
    return fees;
}

QDate firstStartMonth()
{
    return QDate(1900, 1, 1);
}

QDate lastStartMonth()
{
    return QDate(2200, 12, 1);
}

// Compares whole dates, so start is expected to be the first day of its month, as Plan::start is.
bool isStartMonthInRange(const QDate& start)
{
    return start.isValid() && start >= firstStartMonth() && start <= lastStartMonth();
}

namespace {

// Both ends count as in range, and NaN does not.
bool isPercentage(double percent)
{
    return percent >= 0.0 && percent <= 100.0;
}

// The contract's terms against a term of termMonths months (checkPlan).
void checkTerms(const Plan& plan, int termMonths)
{
    const QLocale locale;
    if (plan.repaymentRate && !isPercentage(*plan.repaymentRate)) {
        throw CellValueError(loan::tr("The initial repayment rate is %1 %: it must be from 0 to 100 %.")
                                 .arg(locale.toString(*plan.repaymentRate)));
    }
    if (plan.allowance && !isPercentage(plan.allowance->percent)) {
        throw CellValueError(loan::tr("The yearly allowance for extras is %1 %: it must be from 0 to 100 %.")
                                 .arg(locale.toString(plan.allowance->percent)));
    }
    // 0 stands for no fixed-rate period and passes; a negative month is refused.
    if (plan.fixedUntil != 0 && (plan.fixedUntil < 1 || plan.fixedUntil > termMonths)) {
        throw CellValueError(loan::tr("The fixed rate ends with month %1: it must be a month from 1 to %2, "
                                      "the term's last.")
                                 .arg(locale.toString(plan.fixedUntil), locale.toString(termMonths)));
    }
    for (const RateChange& change : plan.rates) {
        if (change.repaymentRate && !isPercentage(*change.repaymentRate)) {
            throw CellValueError(
                loan::tr("The rate change of month %1 has a repayment rate of %2 %: it must "
                         "be from 0 to 100 %.")
                    .arg(locale.toString(change.fromMonth), locale.toString(*change.repaymentRate)));
        }
        // The refusal functions return their message, and an empty one means there is nothing to
        // refuse.
        if (const QString wrong = rateChangeRefusal(change); !wrong.isEmpty()) {
            throw CellValueError(wrong);
        }
    }
    if (plan.fixedUntil > 0) {
        if (const QString wrong = fixedRateRefusal(plan.rates, plan.fixedUntil); !wrong.isEmpty()) {
            throw CellValueError(wrong);
        }
    }
    std::vector<MonthRange> interestOnly;
    std::vector<MonthRange> holidays;
    for (const PlanRange& range : plan.interestOnly) {
        interestOnly.push_back(range.months());
    }
    for (const PlanRange& range : plan.holidays) {
        holidays.push_back(range.months());
    }
    // Both lists go into one call, because an interest-only range and a holiday may also conflict
    // with each other.
    if (const QString wrong = monthRangesRefusal(interestOnly, holidays, termMonths); !wrong.isEmpty()) {
        throw CellValueError(wrong);
    }
    for (const PlanFee& fee : plan.fees) {
        if (fee.month < 0 || fee.month > termMonths) {
            throw CellValueError(
                loan::tr("A fee is for month %1: it must be a month from 0 (paid out) to %2, "
                         "the term's last.")
                    .arg(locale.toString(fee.month), locale.toString(termMonths)));
        }
        // Negated so that a NaN amount is refused as well; the balances and payments below are
        // tested the same way.
        if (!(fee.amount >= 0.0)) {
            throw CellValueError(loan::tr("The fee of month %1 is %2: a fee cannot be below 0.")
                                     .arg(locale.toString(fee.month), FormatAmount(fee.amount)));
        }
    }
    for (const auto& [month, statement] : plan.statements) {
        if (!(statement.balance >= 0.0)) {
            throw CellValueError(loan::tr("The bank's statement after month %1 is %2: what is owed cannot be "
                                          "below 0.")
                                     .arg(locale.toString(month), FormatAmount(statement.balance)));
        }
    }
    for (const auto& [month, amount] : plan.paid) {
        if (!(amount >= 0.0)) {
            throw CellValueError(loan::tr("The payment made in month %1 is %2: a payment cannot be below 0.")
                                     .arg(locale.toString(month), FormatAmount(amount)));
        }
    }
}

} // namespace

// The first fault found is the one reported: one-off extras, then recurring extras, then rates,
// then the contract's terms.
void checkPlan(const Plan& plan, int lastMonth, int termMonths)
{
    // An extra below 0 would borrow more instead of repaying.
    for (const auto& [month, extra] : plan.extras) {
        // The map is sorted by month, so no later entry can fall within the months checked.
        if (month > lastMonth) {
            break;
        }
        // An extra without a number passes here and is refused only when its month is reached.
        if (extra.value && *extra.value < 0.0) {
            extraAmount(extra, month); // throws the message naming the month
        }
    }
    for (const RecurringExtra& rule : plan.recurring) {
        if (!(rule.amount >= 0.0)) {
            throw CellValueError(loan::tr("A recurring extra is %1: an extra repayment cannot be below 0.")
                                     .arg(FormatAmount(rule.amount)));
        }
        if (rule.calendarMonth != 0 && !plan.start.isValid()) {
            throw CellValueError(
                loan::tr("The recurring extra of every %1 needs the calendar month of month 1: choose it "
                         "in Loan Plan.")
                    .arg(QLocale().standaloneMonthName(rule.calendarMonth)));
        }
    }
    for (const RateChange& change : plan.rates) {
        if (!(change.rate >= 0.0)) {
            // This is an ArithmeticError, while the other refusals written out here are
            // CellValueErrors, so a caller has to handle both.
            throw ArithmeticError(
                loan::tr("The rate change of month %1 is %2 %: a rate cannot be below 0.")
                    .arg(QLocale().toString(change.fromMonth), QLocale().toString(change.rate)));
        }
    }
    if (plan.hasTerms() || !plan.rates.empty()) {
        // Called with months 12 and 360, extras are checked up to month 12 but a fee in month 200
        // is still accepted. With termMonths left at -1, lastMonth serves as the term.
        checkTerms(plan, termMonths < 0 ? lastMonth : termMonths);
    }
}

} // namespace quillmere::loan
