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
// no start, the texts as they are. The dates are made once, when it is made; the
// other texts are read from the rows, which must outlive it and stay unchanged.
class DatedRows final : public TextRows {
public:
    DatedRows(const TextRows& schedule, const QDate& start, DateForm form);
    int rows() const override { return m_schedule.rows(); }
    int columns() const override { return m_schedule.columns() + (m_dated ? 1 : 0); }
    void readRow(int row, QStringView* texts) const override;
    // The CSV columns of the texts: the Date column written as text.
    QList<CsvColumn> csvColumns(QList<CsvColumn> columns) const;

private:
    const TextRows& m_schedule;
    bool m_dated = false;
    QString m_dates;                  // every row's date, one after the other
    std::vector<qsizetype> m_offsets; // where each row's date starts in m_dates; one more at the end
};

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
