#include "report/scheduletable.h"

#include "grid/grid.h"
#include "report/texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>

namespace quillmere {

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
            m_dates += report::tr("Date");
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

TextTable cellTexts(const Grid& grid, int firstRow, int lastRow, int firstCol, int lastCol)
{
    TextTable table(lastCol - firstCol + 1);
    table.reserveRows(lastRow - firstRow + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            table.append(grid.textMatrix(r, c));
        }
    }
    return table;
}

} // namespace quillmere
