#pragma once

#include <QString>

namespace quillmere {

class Grid;

// Reading the numbers of the loan commands from cell texts, with errors that name
// the cell for the user.

// The header text of a column of the property list ("Loan amount", "Rate (%)", ...).
QString propertyColumnName(int infoCol);

// Throws GridRangeError when the property list has no first property row.
void requireFirstPropertyRow(const Grid& info);

// The text of a cell of the first property row.
QString firstPropertyText(const Grid& info, int infoCol);

// The number in a cell of the first property row; throws CellValueError naming the
// column and quoting the text when it holds none.
double firstPropertyNumber(const Grid& info, int infoCol);

// The number of an "Extra" text typed into the schedule row of a month; throws
// CellValueError naming the month and quoting the text when it holds none.
double extraRepayment(const QString& text, int month);

// A number text of a cell, as the user typed it, for a message.
QString shownNumber(const QString& text);

} // namespace quillmere
