#pragma once

#include "storage/sheetformats.h"

#include <QRect>
#include <QString>

class QMimeData;

namespace quillmere {

class Grid;

// Copy and Paste between the grids and spreadsheets.

// The texts as the clipboard carries them to a spreadsheet: text/plain,
// tab-separated with CR LF rows, and text/html, a table whose first headerRows
// rows are header cells.
QMimeData* cellsMimeData(const TextRows& texts, int headerRows);

// Paste into the schedule's "Extra" column: one number to a line, the first into
// the Extra cell of the given month, the others into the months below it. Every
// line is read as CellValue reads it before anything is written; an empty line
// leaves the month without an extra. Throws CellValueError, naming the line and
// quoting its text, and writes nothing when a line holds no number, more than
// one field, or a month that is not in the schedule. The current cell stays.
void pasteExtras(Grid& results, int firstMonth, const QString& text);

// Fill Extra: the amount into the Extra cells of months from to to, every
// `every` months, in one block. Checked as a paste is before anything is written:
// an amount that is no number or below 0, or months that are not on screen, throw
// CellValueError and write nothing. The current cell stays.
void fillExtras(Grid& results, const QString& amount, int from, int to, int every);

// Clear Extras: empties the Extra cell of every month on screen. The current cell stays.
void clearExtras(Grid& results);

// Paste into the property list: rows of tab-separated fields fill the cells from
// the given cell right and down; rows are added below the last one as needed.
// Throws CellValueError and writes nothing when a line has more fields than there
// are columns from the given one on, or holds a character that no cell takes
// (a control character). The current cell stays.
void pasteProperties(Grid& info, int row, int col, const QString& text);

} // namespace quillmere
