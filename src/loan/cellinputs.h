#pragma once

#include "common/property.h"

#include <QString>

namespace quillmere {

// Reading the numbers of the loan commands from cell texts, with errors that name
// the cell for the user.

// The header text of a column of the property list ("Loan amount", "Rate (%)", ...).
QString propertyColumnName(int infoCol);

// The number in a field of the first property; throws CellValueError naming the
// column and quoting the text when it holds none.
double firstPropertyNumber(const PropertyRow& first, int infoCol);

namespace loan {
struct Extra;
}

// The amount of a month's extra repayment; throws CellValueError naming the month
// and quoting its text when it holds no number or one below 0.
double extraAmount(const loan::Extra& extra, int month);

// A number text of a cell, as the user typed it, for a message.
QString shownNumber(const QString& text);

} // namespace quillmere
