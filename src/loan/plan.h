#pragma once

#include "loan/loanmath.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <map>
#include <vector>

namespace quillmere::loan {

// What the schedule does with the months after an extra repayment: keep the
// payment and end sooner (a shorter term), or keep the term and pay less.
enum class AfterExtra { ShorterTerm, LowerPayment };

// A property's repayment plan: its extra repayments by month, what follows an
// extra, the calendar month of month 1 and the rate changes. The extras are the
// texts of the schedule's "Extra" cells, month 1 the first month; a month without
// an extra has no entry. Fields of a plans file that this program does not read
// are kept, so that saving gives them back.
struct Plan {
    std::map<int, QString> extras;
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
    bool operator==(const Plan& other) const
    {
        return extras == other.extras && afterExtra == other.afterExtra && start == other.start &&
               rates == other.rates && otherFields == other.otherFields;
    }
};

// The calendar month of a schedule's month (its first day), month 1 being start's.
// Counted out directly: QDate::addMonths steps a month at a time, which a schedule
// of 32,767 months, dated row by row, would feel.
inline QDate calendarMonth(const QDate& start, int month)
{
    const int months = start.month() - 1 + (month - 1);
    return QDate(start.year() + months / 12, months % 12 + 1, 1);
}

} // namespace quillmere::loan
