#include "report/scheduletable.h"

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/plan.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>

namespace quillmere {

namespace {

constexpr int kFirstCol = ResultsCol::Month;
constexpr int kLastCol = ResultsCol::Extra;
constexpr int kColumns = kLastCol - kFirstCol + 1;

bool blankRow(const Grid& grid, int row)
{
    for (int c = kFirstCol; c <= kLastCol; ++c) {
        if (!grid.cellText(row, c).isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace

ScheduleTexts::ScheduleTexts(const Grid& results, const Grid& totals) : m_results(results)
{
    m_rows.reserve(static_cast<std::size_t>(results.rows()));
    for (int r = 0; r < results.rows(); ++r) {
        // Every month row has its month; only a row without one can be blank.
        if (r != kHeaderRow && results.cellText(r, ResultsCol::Month).isEmpty() && blankRow(results, r)) {
            continue;
        }
        m_rows.push_back(r);
    }
    m_total.append(QCoreApplication::translate("quillmere", "Total"));
    for (int c = kFirstCol + 1; c <= kLastCol; ++c) {
        m_total.append(totals.rows() > kTotalsRow ? QStringView(totals.cellText(kTotalsRow, c)).toString()
                                                  : QString());
    }
}

int ScheduleTexts::columns() const
{
    return kColumns;
}

void ScheduleTexts::readRow(int row, QStringView* texts) const
{
    if (row == static_cast<int>(m_rows.size())) {
        for (int c = 0; c < kColumns; ++c) {
            texts[c] = m_total[c];
        }
        return;
    }
    const int gridRow = m_rows[static_cast<std::size_t>(row)];
    m_results.readRow(gridRow, kFirstCol, kColumns, texts);
}

QList<CsvColumn> scheduleCsvColumns()
{
    QList<CsvColumn> columns(kColumns, CsvColumn::Amount);
    columns[0] = CsvColumn::Text;
    return columns;
}

DatedRows::DatedRows(const TextRows& schedule, const QDate& start, DateForm form)
    : m_schedule(schedule), m_dated(start.isValid() && schedule.columns() >= 1)
{
    if (!m_dated) {
        return;
    }
    // A long schedule has thousands of months but only twelve month names and a
    // year for every twelve: those are formatted once each.
    const QLocale locale;
    std::array<QString, 12> monthNames;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2000, m, 1);
        monthNames[static_cast<std::size_t>(m - 1)] = form == DateForm::Plain
                                                          ? first.toString(QStringLiteral("MM"))
                                                          : locale.toString(first, QStringLiteral("MMM"));
    }
    const int firstMonth = start.year() * 12 + (start.month() - 1);
    int shownYear = 0;
    QString yearText;
    const int rowCount = schedule.rows();
    const int columnCount = schedule.columns();
    m_offsets.reserve(static_cast<std::size_t>(rowCount) + 1);
    m_dates.reserve(static_cast<qsizetype>(rowCount) * 9);
    std::vector<QStringView> texts(static_cast<std::size_t>(columnCount));
    for (int r = 0; r < rowCount; ++r) {
        m_offsets.push_back(m_dates.size());
        if (r == 0) {
            m_dates += QCoreApplication::translate("quillmere", "Date");
            continue;
        }
        schedule.readRow(r, texts.data());
        bool isMonth = false;
        const int month = texts[0].toInt(&isMonth);
        if (!isMonth || month < 1) {
            continue;
        }
        // Counted in months from the start of year 0, as loan::calendarMonth counts,
        // without a QDate a row: each would work out its year and month anew.
        const int index = firstMonth + (month - 1);
        const int year = index / 12;
        if (year != shownYear || yearText.isEmpty()) {
            shownYear = year;
            const QDate january(year, 1, 1);
            yearText = form == DateForm::Plain ? january.toString(QStringLiteral("yyyy"))
                                               : locale.toString(january, QStringLiteral("yyyy"));
        }
        const QString& name = monthNames[static_cast<std::size_t>(index % 12)];
        // "2025-03" in a file, "Mar 2025" (QLocale's "MMM yyyy") for a person.
        if (form == DateForm::Plain) {
            m_dates += yearText;
            m_dates += u'-';
            m_dates += name;
        } else {
            m_dates += name;
            m_dates += u' ';
            m_dates += yearText;
        }
    }
    m_offsets.push_back(m_dates.size());
}

void DatedRows::readRow(int row, QStringView* texts) const
{
    if (!m_dated) {
        m_schedule.readRow(row, texts);
        return;
    }
    // The schedule's texts one place on, Month back in front of the date.
    m_schedule.readRow(row, texts + 1);
    texts[0] = texts[1];
    const auto r = static_cast<std::size_t>(row);
    texts[1] = QStringView(m_dates).mid(m_offsets[r], m_offsets[r + 1] - m_offsets[r]);
}

QList<CsvColumn> DatedRows::csvColumns(QList<CsvColumn> columns) const
{
    if (m_dated) {
        columns.insert(columns.isEmpty() ? 0 : 1, CsvColumn::Text);
    }
    return columns;
}

PropertyTexts firstPropertyTexts(const Grid& info)
{
    PropertyTexts texts;
    if (info.rows() <= kFirstPropertyRow) {
        return texts;
    }
    texts.name = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Name)).toString();
    texts.loanAmount = QStringView(info.cellText(kFirstPropertyRow, InfoCol::LoanAmount)).toString();
    texts.rate = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Rate)).toString();
    texts.years = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Years)).toString();
    texts.payment = QStringView(info.cellText(kFirstPropertyRow, InfoCol::Payment)).toString();
    return texts;
}

TextTable cellTexts(const Grid& grid, int firstRow, int lastRow, int firstCol, int lastCol)
{
    TextTable table(lastCol - firstCol + 1);
    table.reserveRows(lastRow - firstRow + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            table.append(grid.cellText(r, c));
        }
    }
    return table;
}

} // namespace quillmere
