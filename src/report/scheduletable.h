#pragma once

#include "common/gridlayout.h"
#include "grid/gridrow.h"
#include "loan/loancommands.h"
#include "storage/sheetformats.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace quillmere {

class Grid;

// The schedule record as the rows of GrdResults and grdTotals show it, made into
// texts only when a cell is drawn or read: row index i is the month
// record().months[i] (the schedule's row i + 1), kTotals the totals row. A month
// row shows the month number and the balance, interest, capital and payment in
// FormatAmount form, or four plain "0" for a month that is not counted; the
// totals row shows the interest, capital, payments and extras.
class ScheduleRows final : public SharedRows {
public:
    static constexpr int kTotals = -1;
    explicit ScheduleRows(std::shared_ptr<const loan::Schedule> record);

    QString text(int index, int col) const override;
    bool sameRow(int index, const SharedRows& other, int otherIndex) const override;
    // The same cell in the plain form files take: amounts as 1234.56 (a full stop,
    // no grouping, two decimals, a minus when negative), a month not counted as 0.00.
    QString plainText(int index, int col) const;
    // The amount a cell shows: false for the month number and for cells without
    // a figure; counted is false for a month outside the loan, which shows 0.
    bool amountOf(int index, int col, double* amount, bool* counted) const;

    const loan::Schedule& record() const { return *m_record; }

private:
    std::shared_ptr<const loan::Schedule> m_record;
};

// The schedule as the window shows it: the header row, a row for every month, and
// a last row "Total" with the totals grid's texts. Empty month rows (the one blank
// row Clear leaves) are left out. A cell that shows the schedule record is made
// from the record's figures; one that holds a text of its own (typed, or left by
// an Expand that stopped part-way) gives that text. In the plain form, for CSV,
// the amounts of the record are written in plain form (ScheduleRows::plainText),
// and a text of the cell's own in an amount column that CellValue reads is
// written in the same form, as its value at two decimals. It reads the grids
// where they stand, so it is valid only until the grids next change, and the
// texts of a row only until the next readRow; TextTable::copyOf keeps them.
class ScheduleTexts final : public TextRows {
public:
    enum class Form { Shown, Plain };
    ScheduleTexts(const Grid& results, const Grid& totals, Form form = Form::Shown);
    int rows() const override { return static_cast<int>(m_rows.size()) + 1; }
    int columns() const override;
    void readRow(int row, QStringView* texts) const override;

private:
    static constexpr int kColumns = ResultsCol::Extra - ResultsCol::Month + 1;
    // The text of a cell of a grid in this form, into made when it is made; the
    // plain form writes the record's amounts into buffer, which has room for
    // kPlainRoom characters.
    QStringView cellText(const Grid& grid, int row, int col, QString& made, char16_t* buffer) const;
    static constexpr int kPlainRoom = 24;

    const Grid& m_results;
    Form m_form;
    std::vector<int> m_rows; // the grid rows shown, the header row first
    QStringList m_total;
    mutable std::array<QString, kColumns> m_made; // the texts of the row read last that were made
    mutable std::array<char16_t, static_cast<std::size_t>(kColumns) * kPlainRoom> m_plain{};
    mutable const SharedRows* m_lastShared = nullptr; // and the record it is, when it is one
    mutable const ScheduleRows* m_lastRecord = nullptr;
};

// How each column of ScheduleTexts is written to CSV: as the plain form gives it.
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
