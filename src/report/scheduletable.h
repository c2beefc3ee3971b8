#pragma once

#include "storage/sheetformats.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillmere {

class Grid;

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

// The texts of a rectangle of cells, rows first to last, columns first to last.
TextTable cellTexts(const Grid& grid, int firstRow, int lastRow, int firstCol, int lastCol);

} // namespace quillmere
