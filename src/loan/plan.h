#pragma once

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

// A property's repayment plan: its extra repayments by month, what follows an
// extra, the calendar month of month 1 and the rate changes. Month 1 is the
// first month; a month without an extra has no entry. Fields of a plans file
// that this program does not read are kept, so that saving gives them back.
struct Plan {
    std::map<int, Extra> extras;
    AfterExtra afterExtra = AfterExtra::ShorterTerm;
    QDate start;                   // the first day of month 1's calendar month; invalid: none
    std::vector<RateChange> rates; // sorted by month, one change a month at most
    QJsonObject otherFields;

    // A plan that holds nothing is no plan: it is not written.
    bool isEmpty() const
    {
        return extras.empty() && afterExtra == AfterExtra::ShorterTerm && !start.isValid() && rates.empty() &&
               otherFields.isEmpty();
    }
    bool operator==(const Plan&) const = default;
};

// How a plan's loan is run, month by month, wherever it is run (Expand, the
// overview, the portfolio): a month whose payment does not exceed its interest
// (outside interest-only months and payment holidays) stops the run there, since
// the loan would never be repaid.
RunTerms runTerms(const Plan& plan);

// What Expand refuses in a plan before it computes any month of the months 1 to
// lastMonth, as it tells it: an extra of those months below 0 (the first in month
// order), a rate change below 0 %. Throws CellValueError or ArithmeticError with
// the message; a plan without such a fault returns. (An extra that holds no
// number stops the run at its month: extraAmount.)
void checkPlan(const Plan& plan, int lastMonth);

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
