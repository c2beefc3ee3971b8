#pragma once

#include "storage/sheetformats.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillmere {

class Grid;

// The schedule as the window shows it: the header row, a row for every month, and
// a last row "Total" with the totals grid's texts. Empty month rows (the one blank
// row Clear leaves) are left out. It reads the grids' texts where they stand, so
// it is valid only until the grids next change; TextTable::copyOf keeps them.
class ScheduleTexts final : public TextRows {
public:
    ScheduleTexts(const Grid& results, const Grid& totals);
    int rows() const override { return static_cast<int>(m_rows.size()) + 1; }
    int columns() const override;
    void readRow(int row, QStringView* texts) const override;

private:
    const Grid& m_results;
    std::vector<int> m_rows; // the grid rows shown, the header row first
    QStringList m_total;
};

// How each column of scheduleTable() is written to CSV: months as text (they are
// plain digits), the rest as amounts.
QList<CsvColumn> scheduleCsvColumns();

// How the calendar months of a Date column are written: plain for files that
// spreadsheets read ("2025-03"), or in the locale's short month and year, as a
// person reads them ("Mar 2025", "März 2025").
enum class DateForm { Plain, Shown };

// A schedule's texts with a "Date" column after its first column, "Month": the
// calendar month of each row whose Month text is a month number, month 1 being
// start's, blank in the others (the totals row), "Date" in the header row. With
// no start, a copy of the texts as they are.
TextTable withDateColumn(const TextRows& schedule, const QDate& start, DateForm form);
// The CSV columns of such a table: the Date column written as text.
QList<CsvColumn> withDateColumn(QList<CsvColumn> columns, const QDate& start);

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
