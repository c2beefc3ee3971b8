#include "document/tables.h"

#include "common/gridlayout.h"
#include "document/document.h"
#include "document/extracells.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quillmere {

namespace {

// The rows of a block from column 1 on (column 0 written with nothing).
std::vector<QString> withoutColumnZero(int width, std::span<const QString> texts)
{
    std::vector<QString> rest;
    rest.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % static_cast<std::size_t>(width) != 0) {
            rest.push_back(texts[i]);
        }
    }
    return rest;
}

} // namespace

// ---- HeadedTable

HeadedTable::HeadedTable(int cols, QObject* parent) : CellTable(parent), m_headers(cols) {}

bool HeadedTable::writeHeaderRow(int& row, int col, int width, std::span<const QString>& texts)
{
    // Column 0 takes no text, in any row.
    if (col == 0) {
        for (std::size_t i = 0; i < texts.size(); i += static_cast<std::size_t>(width)) {
            if (!texts[i].isEmpty()) {
                return false;
            }
        }
    }
    if (row != kHeaderRow) {
        return true;
    }
    bool changed = false;
    for (int c = 0; c < width && col + c < m_headers.size(); ++c) {
        if (m_headers[col + c] != texts[static_cast<std::size_t>(c)]) {
            m_headers[col + c] = texts[static_cast<std::size_t>(c)];
            changed = true;
        }
    }
    if (changed) {
        cellsChanged(kHeaderRow, col, kHeaderRow, col + width - 1);
    }
    texts = texts.subspan(static_cast<std::size_t>(width));
    ++row;
    return true;
}

// ---- PropertyTable

PropertyTable::PropertyTable(Document& document, QObject* parent)
    : HeadedTable(InfoCol::Count, parent), m_document(document)
{
    connect(&document, &Document::propertiesAboutToBeInserted, this,
            [this](int index, int count) { beginPutRows(index + 1, count); });
    connect(&document, &Document::propertiesInserted, this, [this] { endPutRows(); });
    connect(&document, &Document::propertiesAboutToBeRemoved, this,
            [this](int index, int count) { beginTakeRows(index + 1, count); });
    connect(&document, &Document::propertiesRemoved, this, [this] { endTakeRows(); });
    connect(&document, &Document::propertyAboutToMove, this,
            [this](int from, int to) { beginMoveTextRow(from + 1, to + 1); });
    connect(&document, &Document::propertyMoved, this, [this] { endMoveTextRow(); });
    connect(&document, &Document::fieldsChanged, this,
            [this](int first, int last, int firstCol, int lastCol) {
                cellsChanged(first + 1, firstCol, last + 1, lastCol);
            });
}

int PropertyTable::rows() const
{
    return m_document.propertyCount() + 1;
}

int PropertyTable::cols() const
{
    return InfoCol::Count;
}

QString PropertyTable::text(int row, int col) const
{
    if (row == kHeaderRow) {
        return m_headers[col];
    }
    if (col < InfoCol::Name) {
        return {};
    }
    return m_document.properties()[row - 1].field(col).toString();
}

bool PropertyTable::setTexts(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return true;
    }
    if (!writeHeaderRow(row, col, width, texts)) {
        return false;
    }
    if (texts.empty()) {
        return true;
    }
    if (col == 0) {
        const std::vector<QString> rest = withoutColumnZero(width, texts);
        if (width > 1) {
            m_document.setFields(row - 1, InfoCol::Name, width - 1, rest);
        }
        return true;
    }
    m_document.setFields(row - 1, col, width, texts);
    return true;
}

bool PropertyTable::insertTextRows(int row, const QList<QStringList>& rows)
{
    if (row < 1) {
        return false;
    }
    QList<ListRow> added;
    added.reserve(rows.size());
    for (const QStringList& texts : rows) {
        std::array<QStringView, ListRow::kFields> fields{};
        for (int c = InfoCol::Name; c <= InfoCol::Payment && c < texts.size(); ++c) {
            fields[static_cast<std::size_t>(c - InfoCol::Name)] = texts[c];
        }
        added.append(ListRow(fields));
    }
    m_document.insertProperties(row - 1, std::move(added));
    return true;
}

bool PropertyTable::removeTextRows(int row, int count)
{
    if (row < 1) {
        return false;
    }
    m_document.removeProperties(row - 1, count);
    return true;
}

bool PropertyTable::moveTextRow(int from, int to)
{
    if (from < 1 || to < 1) {
        return false;
    }
    m_document.moveProperty(from - 1, to - 1);
    return true;
}

quint64 PropertyTable::rowId(int row) const
{
    return row == kHeaderRow ? 0 : m_document.idOf(row - 1);
}

int PropertyTable::rowOfId(quint64 id) const
{
    const int index = m_document.indexOfId(id);
    return index < 0 ? -1 : index + 1;
}

// ---- ScheduleTable

ScheduleTable::ScheduleTable(Document& document, QObject* parent)
    : HeadedTable(ResultsCol::Count, parent), m_document(document), m_sheet(document.sharedSheet()),
      m_repaid(repaidMonth(*m_sheet)), m_marks(marksOf(*m_sheet)),
      m_bankMarks(m_sheet->record() ? loan::bankMarks(m_sheet->record()->schedule) : loan::BankMarks{})
{
    connect(&document, &Document::sheetChanged, this, &ScheduleTable::sheetChanged);
    connect(&document, &Document::extraChanged, this, [this](quint64 id, int month) {
        if (id == m_document.firstId()) {
            extrasChanged(month, month);
        }
    });
    connect(&document, &Document::planChanged, this, [this](quint64 id) {
        if (id == m_document.firstId()) {
            extrasChanged(1, m_sheet->rows);
        }
    });
    // Another first property has other extras.
    const auto firstMayHaveChanged = [this] {
        extrasChanged(1, m_sheet->rows);
    };
    connect(&document, &Document::propertiesInserted, this, firstMayHaveChanged);
    connect(&document, &Document::propertiesRemoved, this, firstMayHaveChanged);
    connect(&document, &Document::propertyMoved, this, firstMayHaveChanged);
}

int ScheduleTable::rows() const
{
    return m_sheet->rows + 1;
}

int ScheduleTable::cols() const
{
    return ResultsCol::Count;
}

QString ScheduleTable::text(int row, int col) const
{
    if (row == kHeaderRow) {
        return m_headers[col];
    }
    if (col == ResultsCol::Extra) {
        // The one-off extra typed or read for the month: what typing edits.
        const loan::Plan& plan = m_document.planOf(m_document.firstId());
        if (plan.extras.empty()) {
            return {};
        }
        const auto found = plan.extras.find(row);
        return found == plan.extras.end() ? QString() : found->second.text;
    }
    if (col < ResultsCol::Month) {
        return {};
    }
    return m_sheet->text(row, col);
}

QString ScheduleTable::shownText(int row, int col) const
{
    if (row == kHeaderRow || col != ResultsCol::Extra) {
        return text(row, col);
    }
    const loan::Plan& plan = m_document.planOf(m_document.firstId());
    if (plan.recurring.empty() && !m_sheet->shown) {
        return text(row, col);
    }
    return extraCell(plan, *m_sheet, m_repaid, row).text;
}

int ScheduleTable::cellMarks(int row, int col) const
{
    if (row == kHeaderRow || col != ResultsCol::Extra) {
        return NoMark;
    }
    const ExtraCell cell = extraCell(m_document.planOf(m_document.firstId()), *m_sheet, m_repaid, row);
    return (cell.recurring ? Derived : NoMark) | (cell.notApplied ? NotApplied : NoMark);
}

QString ScheduleTable::cellTip(int row, int col) const
{
    if (row == kHeaderRow) {
        return {};
    }
    if (col == ResultsCol::Balance) {
        QStringList notes;
        if (const auto bank = m_bankMarks.balanceNotes.find(row); bank != m_bankMarks.balanceNotes.end()) {
            notes << bank->second;
        }
        if (row == m_marks.fixedUntil && row > 0) {
            notes << m_marks.fixedNote;
        }
        return notes.join(QLatin1Char('\n'));
    }
    if (col == ResultsCol::Payment) {
        const auto paid = m_bankMarks.paymentNotes.find(row);
        return paid != m_bankMarks.paymentNotes.end() ? paid->second : QString();
    }
    if (col != ResultsCol::Extra) {
        return {};
    }
    QString tip = extraCell(m_document.planOf(m_document.firstId()), *m_sheet, m_repaid, row, true).tip;
    if (const auto over = m_marks.allowanceNotes.find(row); over != m_marks.allowanceNotes.end()) {
        tip = tip.isEmpty() ? over->second : tip + QLatin1Char('\n') + over->second;
    }
    return tip;
}

// The contract's marks of the schedule shown: the fixed rate's end and the months
// that take a year's extras over the allowance.
loan::ContractMarks ScheduleTable::marksOf(const ScheduleSheet& sheet)
{
    const ScheduleRecord* record = sheet.record();
    if (!record || !record->schedule.contractTerms) {
        return {};
    }
    return loan::contractMarks(loan::contractFigures(record->schedule, false));
}

bool ScheduleTable::setTexts(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return true;
    }
    if (!writeHeaderRow(row, col, width, texts)) {
        return false;
    }
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    if (count == 0) {
        return true;
    }
    const bool writesExtra = col + width - 1 >= ResultsCol::Extra;
    const quint64 first = m_document.firstId();
    if (writesExtra && first == 0) {
        return false; // no property whose plan the Extra column shows
    }
    ScheduleSheet sheet = m_document.sheet();
    for (int r = 0; r < count; ++r) {
        for (int c = std::max(col, ResultsCol::Month); c < col + width; ++c) {
            const QString& written = texts[static_cast<std::size_t>(r) * width + (c - col)];
            if (c == ResultsCol::Extra) {
                m_document.setExtra(first, row + r, loan::Extra::typed(written));
            } else if (sheet.text(row + r, c) != written) {
                sheet.own[{row + r, c}] = written;
            }
        }
    }
    // The schedule shows the first property's extras: written into, it is that property's.
    if (sheet.property == 0) {
        sheet.property = first;
    }
    m_document.setSheet(std::move(sheet));
    return true;
}

bool ScheduleTable::insertTextRows(int row, const QList<QStringList>& rows)
{
    if (row != this->rows() || rows.isEmpty()) {
        return rows.isEmpty();
    }
    const quint64 first = m_document.firstId();
    ScheduleSheet sheet = m_document.sheet();
    const int firstNew = sheet.rows + 1;
    sheet.rows += static_cast<int>(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& texts = rows[r];
        for (int c = ResultsCol::Month; c <= ResultsCol::Payment && c < texts.size(); ++c) {
            if (!texts[c].isEmpty()) {
                sheet.own[{firstNew + r, c}] = texts[c];
            }
        }
    }
    if (sheet.property == 0) {
        sheet.property = first;
    }
    m_document.setSheet(std::move(sheet));
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > ResultsCol::Extra && !rows[r][ResultsCol::Extra].isEmpty() && first != 0) {
            m_document.setExtra(first, firstNew + r, loan::Extra::typed(rows[r][ResultsCol::Extra]));
        }
    }
    return true;
}

bool ScheduleTable::removeTextRows(int row, int count)
{
    if (row < 1 || row + count != rows()) {
        return false;
    }
    ScheduleSheet sheet = m_document.sheet();
    sheet.rows = row - 1;
    sheet.own.erase(sheet.own.lower_bound({row, 0}), sheet.own.end());
    m_document.setSheet(std::move(sheet));
    return true;
}

void ScheduleTable::sheetChanged()
{
    const std::shared_ptr<const ScheduleSheet>& next = m_document.sharedSheet();
    const int now = m_sheet->rows;
    // The Extra cells show what the record applied, and a recurring extra
    // without a last month as far as the month it repays the loan in.
    m_repaid = repaidMonth(*next);
    m_marks = marksOf(*next);
    m_bankMarks = next->record() ? loan::bankMarks(next->record()->schedule) : loan::BankMarks{};
    if (next->rows > now) {
        // The rows both have show their new texts first, then the rows put in come.
        auto kept = std::make_shared<ScheduleSheet>(*next);
        kept->rows = now;
        m_sheet = std::move(kept);
        if (now > 0) {
            cellsChanged(1, ResultsCol::Month, now, ResultsCol::Extra);
        }
        beginPutRows(now + 1, next->rows - now);
        m_sheet = next;
        endPutRows();
        return;
    }
    if (next->rows < now) {
        // The rows taken out go first, then the rows left show their new texts.
        auto kept = std::make_shared<ScheduleSheet>(*m_sheet);
        beginTakeRows(next->rows + 1, now - next->rows);
        kept->rows = next->rows;
        m_sheet = std::move(kept);
        endTakeRows();
    }
    m_sheet = next;
    if (m_sheet->rows > 0) {
        cellsChanged(1, ResultsCol::Month, m_sheet->rows, ResultsCol::Extra);
    }
}

void ScheduleTable::extrasChanged(int firstMonth, int lastMonth)
{
    lastMonth = std::min(lastMonth, m_sheet->rows);
    if (firstMonth <= lastMonth && firstMonth >= 1) {
        cellsChanged(firstMonth, ResultsCol::Extra, lastMonth, ResultsCol::Extra);
    }
}

// ---- TotalsTable

TotalsTable::TotalsTable(Document& document, QObject* parent) : CellTable(parent), m_document(document)
{
    setFixedRows(0);
    connect(&document, &Document::sheetChanged, this,
            [this] { cellsChanged(kTotalsRow, 0, kTotalsRow, ResultsCol::Count - 1); });
}

int TotalsTable::cols() const
{
    return ResultsCol::Count;
}

QString TotalsTable::text(int, int col) const
{
    return m_document.sheet().totalText(col);
}

bool TotalsTable::setTexts(int, int, int, std::span<const QString>)
{
    return false;
}

bool TotalsTable::insertTextRows(int, const QList<QStringList>&)
{
    return false;
}

bool TotalsTable::removeTextRows(int, int)
{
    return false;
}

} // namespace quillmere
