#include "loan/plan.h"

#include "common/cellvalue.h"
#include "common/error.h"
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
    if (tryCellValue(text, &value)) {
        extra.value = value;
    }
    return extra;
}

Extra Extra::of(double value)
{
    QString amount = FormatAmount(value);
    double back = 0.0;
    if (!tryCellValue(amount, &back) || back != value) {
        amount = QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
    }
    return {value, amount};
}

bool RecurringExtra::covers(int month, const QDate& start) const
{
    if (month < from || (to && month > *to)) {
        return false;
    }
    if (calendarMonth == 0) {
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

std::optional<double> MonthExtra::value() const
{
    if (oneOff) {
        return oneOff->value;
    }
    return rules > 0 ? std::optional<double>(recurring) : std::nullopt;
}

MonthExtra extraOfMonth(const Plan& plan, int month, int repaidMonth)
{
    MonthExtra extra;
    if (!plan.extras.empty()) {
        if (const auto found = plan.extras.find(month); found != plan.extras.end()) {
            extra.oneOff = &found->second;
            return extra;
        }
    }
    for (const RecurringExtra& rule : plan.recurring) {
        if (rule.covers(month, plan.start) && (rule.to || repaidMonth <= 0 || month <= repaidMonth)) {
            extra.recurring = extra.rules == 0 ? rule.amount : addAmounts(extra.recurring, rule.amount);
            ++extra.rules;
        }
    }
    return extra;
}

RunTerms runTerms(const Plan&)
{
    RunTerms terms;
    terms.refusePaymentNotAboveInterest = true;
    return terms;
}

QDate firstStartMonth()
{
    return QDate(1900, 1, 1);
}

QDate lastStartMonth()
{
    return QDate(2200, 12, 1);
}

bool isStartMonthInRange(const QDate& start)
{
    return start.isValid() && start >= firstStartMonth() && start <= lastStartMonth();
}

void checkPlan(const Plan& plan, int lastMonth)
{
    // An extra below 0 would borrow more instead of repaying.
    for (const auto& [month, extra] : plan.extras) {
        if (month > lastMonth) {
            break;
        }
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
            throw ArithmeticError(
                loan::tr("The rate change of month %1 is %2 %: a rate cannot be below 0.")
                    .arg(QLocale().toString(change.fromMonth), QLocale().toString(change.rate)));
        }
    }
}

} // namespace quillmere::loan
