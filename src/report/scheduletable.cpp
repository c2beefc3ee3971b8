#include "report/scheduletable.h"

#include "common/gridlayout.h"
#include "grid/grid.h"
#include "loan/plan.h"

#include <QCoreApplication>
#include <QLocale>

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

TextTable withDateColumn(const TextRows& schedule, const QDate& start, DateForm form)
{
    const int columns = schedule.columns();
    if (!start.isValid() || columns < 1) {
        return TextTable::copyOf(schedule);
    }
    const QLocale locale;
    const auto dateOf = [&](int row, QStringView monthText) {
        if (row == 0) {
            return QCoreApplication::translate("quillmere", "Date");
        }
        bool isMonth = false;
        const int month = monthText.toInt(&isMonth);
        if (!isMonth || month < 1) {
            return QString();
        }
        const QDate calendar = loan::calendarMonth(start, month);
        return form == DateForm::Plain ? calendar.toString(QStringLiteral("yyyy-MM"))
                                       : locale.toString(calendar, QStringLiteral("MMM yyyy"));
    };
    TextTable table(columns + 1);
    table.reserveRows(schedule.rows());
    std::vector<QStringView> texts(static_cast<std::size_t>(columns));
    for (int r = 0; r < schedule.rows(); ++r) {
        schedule.readRow(r, texts.data());
        table.append(texts[0]);
        table.append(dateOf(r, texts[0]));
        for (std::size_t c = 1; c < texts.size(); ++c) {
            table.append(texts[c]);
        }
    }
    return table;
}

QList<CsvColumn> withDateColumn(QList<CsvColumn> columns, const QDate& start)
{
    if (start.isValid()) {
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
