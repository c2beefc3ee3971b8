#pragma once

#include "storage/sheetformats.h"

#include <QList>
#include <QString>

namespace quillmere {

class Grid;

// The schedule as the window shows it: the header row, a row for every month, and
// a last row "Total" with the totals grid's texts. Empty month rows (the one blank
// row Clear leaves) are left out.
TextTable scheduleTable(const Grid& results, const Grid& totals);

// How each column of scheduleTable() is written to CSV: months as text (they are
// plain digits), the rest as amounts.
QList<CsvColumn> scheduleCsvColumns();

// The texts of the first property row that a printed schedule starts with.
struct PropertyTexts {
    QString name;
    QString loanAmount;
    QString rate;
    QString years;
    QString payment;
};
PropertyTexts firstPropertyTexts(const Grid& info);

// The texts of a rectangle of cells, rows first to last, columns first to last.
TextTable cellTexts(const Grid& grid, int firstRow, int lastRow, int firstCol, int lastCol);

} // namespace quillmere
