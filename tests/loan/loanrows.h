#pragma once

// The texts the loan tests build their properties from and read their schedules
// back as, the way the window shows them.

#include "common/cellvalue.h"
#include "common/property.h"
#include "loan/loancommands.h"
#include "loan/plan.h"

#include <QString>
#include <QStringList>

#include <ostream>

namespace quillmere::loan {

// An extra in test output: its number, or none, and its text.
inline void PrintTo(const Extra& extra, std::ostream* os)
{
    if (extra.value)
        *os << *extra.value;
    else
        *os << "(no number)";
    *os << " \"" << extra.text.toStdString() << '"';
}

} // namespace quillmere::loan

namespace quillmere::test {

// A property of the list from the texts of its five fields.
inline PropertyRow propertyRow(const QString& name, const QString& amount, const QString& rate,
                               const QString& years, const QString& payment)
{
    PropertyRow row;
    row.fields = {name, amount, rate, years, payment};
    return row;
}

// A month's texts as the schedule's grid shows them.
inline QStringList monthTexts(const loan::MonthFigures& month)
{
    loan::MonthRowTexts formatter;
    const auto& row = formatter.texts(month);
    return QStringList(row.begin(), row.end());
}

// The totals' texts as the totals grid shows them: interest, capital, payments, extras.
inline QStringList totalTexts(const loan::ScheduleTotals& totals)
{
    return {FormatAmount(totals.interest), FormatAmount(totals.capital), FormatAmount(totals.payments),
            FormatAmount(totals.extra)};
}

} // namespace quillmere::test
