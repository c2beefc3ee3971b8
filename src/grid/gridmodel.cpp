#include "grid/gridmodel.h"

#include "grid/gridchangelog.h"

#include <QSize>

#include <algorithm>
#include <utility>

namespace quillmere {

namespace {

// Numbers stand right-aligned, other texts left-aligned, as in a spreadsheet.
bool looksNumeric(QStringView text)
{
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first.isDigit()) {
        return true;
    }
    return text.size() > 1 && (first == u'-' || first == QChar(0x2212)) && text.at(1).isDigit();
}

// What the view draws of a text: laying out a text of millions of characters would
// hold the window for many seconds, for a cell that shows a few dozen of them.
QString drawnText(QStringView text)
{
    if (text.size() <= GridModel::kLongestDrawnText) {
        return text.toString();
    }
    qsizetype kept = GridModel::kLongestDrawnText;
    if (text[kept - 1].isHighSurrogate()) {
        --kept;
    }
    return text.first(kept).toString() + QChar(0x2026);
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows > this->rows()) {
        insertNewRows(this->rows(), QList<GridRow>(rows - this->rows(), GridRow::blank(m_cols)));
    } else if (rows < this->rows()) {
        removeRowsAt(rows, this->rows() - rows);
    }
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols) {
        return;
    }
    Q_ASSERT_X(!m_log, "GridModel::setCols", "a change of the columns cannot be undone");
    beginResetModel();
    for (GridRow& row : m_rows) {
        row.resize(cols);
    }
    m_cols = cols;
    endResetModel();
}

void GridModel::setFixedRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_fixedRows) {
        return;
    }
    beginResetModel();
    m_fixedRows = rows;
    endResetModel();
}

void GridModel::setFixedCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_fixedCols) {
        return;
    }
    beginResetModel();
    m_fixedCols = cols;
    endResetModel();
}

int GridModel::rowOfId(quint64 id) const
{
    const auto found =
        std::find_if(m_rows.cbegin(), m_rows.cend(), [id](const GridRow& row) { return row.id() == id; });
    return found == m_rows.cend() ? -1 : static_cast<int>(found - m_rows.cbegin());
}

bool GridModel::shows(int row, int col, QStringView text) const
{
    const GridRow& r = m_rows[row];
    return r.shows(col) ? r.text(col) == text : r.cell(col) == text;
}

void GridModel::noteCell(int row, int col)
{
    if (m_rows[row].shows(col)) {
        m_log->noteCell(row, col, m_rows[row]);
    } else {
        m_log->noteCell(row, col, cell(row, col).toString());
    }
}

void GridModel::setCell(int row, int col, QStringView text)
{
    if (shows(row, col, text)) {
        return;
    }
    if (m_log) {
        noteCell(row, col);
    }
    m_rows[row].setCells(col, std::span<const QStringView>(&text, 1));
    cellsChanged(row, col, row, col);
}

void GridModel::setCells(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return;
    }
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    const auto rowTexts = [&](int r) {
        return texts.subspan(static_cast<std::size_t>(r) * width, static_cast<std::size_t>(width));
    };
    if (m_log) {
        // One cell changed is noted as a cell, as typing is; more as the rows they are in.
        int changed = 0, changedRow = 0, changedCol = 0;
        for (int r = 0; r < count && changed < 2; ++r) {
            for (int c = 0; c < width && changed < 2; ++c) {
                if (!shows(row + r, col + c, rowTexts(r)[static_cast<std::size_t>(c)])) {
                    ++changed;
                    changedRow = row + r;
                    changedCol = col + c;
                }
            }
        }
        if (changed == 0) {
            return;
        }
        if (changed == 1) {
            noteCell(changedRow, changedCol);
        } else {
            m_log->noteRows(row, col, width, m_rows.mid(row, count));
        }
    }
    bool changed = false;
    for (int r = 0; r < count; ++r) {
        changed = m_rows[row + r].setCells(col, rowTexts(r)) || changed;
    }
    if (changed) {
        cellsChanged(row, col, row + count - 1, col + width - 1);
    }
}

void GridModel::insertNewRows(int row, QList<GridRow> rows)
{
    if (rows.isEmpty()) {
        return;
    }
    for (GridRow& added : rows) {
        added.resize(m_cols);
        added.setId(++m_lastId);
    }
    if (m_log) {
        m_log->noteInserted(row, static_cast<int>(rows.size()));
    }
    putRows(row, std::move(rows));
}

void GridModel::shareCells(int row, int count, int firstCol, int lastCol,
                           const std::shared_ptr<const SharedRows>& shared, int firstIndex)
{
    // Only the rows that would show other texts are written and noted, from the
    // first of them to the last.
    int first = -1, last = -1;
    for (int r = 0; r < count; ++r) {
        if (!m_rows[row + r].showsSame(*shared, firstIndex + r, firstCol, lastCol)) {
            first = first < 0 ? r : first;
            last = r;
        }
    }
    if (first < 0) {
        return;
    }
    if (m_log) {
        m_log->noteRows(row + first, firstCol, lastCol - firstCol + 1,
                        m_rows.mid(row + first, last - first + 1));
    }
    for (int r = first; r <= last; ++r) {
        m_rows[row + r].share(shared, firstIndex + r, firstCol, lastCol);
    }
    cellsChanged(row + first, firstCol, row + last, lastCol);
}

void GridModel::removeRowsAt(int row, int count)
{
    if (count <= 0) {
        return;
    }
    QList<GridRow> removed = takeRows(row, count);
    if (m_log) {
        m_log->noteRemoved(row, std::move(removed));
    }
}

void GridModel::moveRow(int from, int to)
{
    moveUnnoted(from, to);
    if (m_log) {
        m_log->noteMoved(from, to);
    }
}

void GridModel::putRows(int row, QList<GridRow> rows)
{
    const int count = static_cast<int>(rows.size());
    if (count == 0) {
        return;
    }
    // Rows put in among the header rows make header rows item rows: the view
    // starts again. Elsewhere only the items put in are announced.
    const bool reset = row < m_fixedRows && row < this->rows();
    const int firstItem = std::max(row, m_fixedRows) - m_fixedRows;
    const int lastItem = row + count - m_fixedRows - 1;
    const bool announce = !reset && lastItem >= firstItem;
    if (reset) {
        beginResetModel();
    } else if (announce) {
        beginInsertRows({}, firstItem, lastItem);
    }
    if (row == this->rows() && rows.size() > m_rows.size()) {
        // More rows than the grid holds (a long list read at start-up): the grid's
        // few rows go in front of them, in their list, so that a long list is never
        // held twice.
        rows.append(m_rows);
        std::rotate(rows.begin(), rows.end() - m_rows.size(), rows.end());
        m_rows = std::move(rows);
    } else if (row == this->rows()) {
        m_rows.append(std::move(rows));
    } else {
        m_rows.insert(row, count, GridRow());
        std::move(rows.begin(), rows.end(), m_rows.begin() + row);
    }
    if (reset) {
        endResetModel();
    } else if (announce) {
        endInsertRows();
    }
    if (!reset && row < m_fixedRows && columnCount() > 0) { // a header row came with them
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

QList<GridRow> GridModel::takeRows(int row, int count)
{
    if (count <= 0) {
        return {};
    }
    // Rows taken from among the header rows make item rows header rows: the view
    // starts again. Elsewhere only the items taken out are announced.
    const bool reset = row < m_fixedRows && row + count < rows();
    const int firstItem = std::max(row, m_fixedRows) - m_fixedRows;
    const int lastItem = row + count - m_fixedRows - 1;
    const bool announce = !reset && lastItem >= firstItem;
    if (reset) {
        beginResetModel();
    } else if (announce) {
        beginRemoveRows({}, firstItem, lastItem);
    }
    QList<GridRow> taken = m_rows.mid(row, count);
    m_rows.remove(row, count);
    if (reset) {
        endResetModel();
    } else if (announce) {
        endRemoveRows();
    }
    if (!reset && row < m_fixedRows && columnCount() > 0) { // header cells went away with their rows
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    return taken;
}

void GridModel::moveUnnoted(int from, int to)
{
    putRows(to, takeRows(from, 1));
}

void GridModel::swapCell(int row, int col, GridChangeLog::Note& note)
{
    if (!note.rows.isEmpty()) {
        // The cell showed a shared row: the row as it was comes back whole.
        std::swap(m_rows[row], note.rows.front());
    } else {
        QString held = cell(row, col).toString();
        m_rows[row].setCells(col, std::span<const QString>(&note.text, 1));
        note.text = std::move(held);
    }
    cellsChanged(row, col, row, col);
}

void GridModel::swapRows(int row, int col, int width, QList<GridRow>& rows)
{
    if (rows.isEmpty() || width <= 0) {
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        std::swap(m_rows[row + i], rows[i]);
    }
    cellsChanged(row, col, row + static_cast<int>(rows.size()) - 1, col + width - 1);
}

void GridModel::undo(GridChangeLog& log)
{
    using Kind = GridChangeLog::Note::Kind;
    std::vector<GridChangeLog::Note>& notes = log.notes();
    for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
        switch (note->kind) {
        case Kind::Cell:
            swapCell(note->row, note->colOrCount, *note);
            break;
        case Kind::Rows:
            swapRows(note->row, note->colOrCount, note->width, note->rows);
            break;
        case Kind::Inserted:
            note->rows = takeRows(note->row, note->colOrCount);
            break;
        case Kind::Removed:
            putRows(note->row, std::exchange(note->rows, {}));
            break;
        case Kind::Moved:
            moveUnnoted(note->colOrCount, note->row);
            break;
        }
    }
}

void GridModel::redo(GridChangeLog& log)
{
    using Kind = GridChangeLog::Note::Kind;
    for (GridChangeLog::Note& note : log.notes()) {
        switch (note.kind) {
        case Kind::Cell:
            swapCell(note.row, note.colOrCount, note);
            break;
        case Kind::Rows:
            swapRows(note.row, note.colOrCount, note.width, note.rows);
            break;
        case Kind::Inserted:
            putRows(note.row, std::exchange(note.rows, {}));
            break;
        case Kind::Removed:
            note.rows = takeRows(note.row, note.colOrCount);
            break;
        case Kind::Moved:
            moveUnnoted(note.row, note.colOrCount);
            break;
        }
    }
}

void GridModel::cellsChanged(int top, int left, int bottom, int right)
{
    const int itemCols = columnCount();
    // Header cells: the first row's texts are the column headers, the first
    // column's the row headers.
    if (top < m_fixedRows && right >= m_fixedCols && itemCols > 0) {
        emit headerDataChanged(Qt::Horizontal, std::max(left - m_fixedCols, 0), right - m_fixedCols);
    }
    if (left < m_fixedCols && bottom >= m_fixedRows) {
        emit headerDataChanged(Qt::Vertical, std::max(top - m_fixedRows, 0), bottom - m_fixedRows);
    }
    if (bottom >= m_fixedRows && right >= m_fixedCols) {
        emit dataChanged(index(std::max(top - m_fixedRows, 0), std::max(left - m_fixedCols, 0)),
                         index(bottom - m_fixedRows, right - m_fixedCols), {Qt::DisplayRole});
    }
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(rows() - m_fixedRows, 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(cols() - m_fixedCols, 0);
}

QVariant GridModel::data(const QModelIndex& idx, int role) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const GridRow& row = m_rows[idx.row() + m_fixedRows];
    const int col = idx.column() + m_fixedCols;
    QString made;
    if (row.shows(col) && (role == Qt::DisplayRole || role == Qt::TextAlignmentRole)) {
        made = row.text(col);
    }
    const QStringView text = row.shows(col) ? QStringView(made) : row.cell(col);
    switch (role) {
    case Qt::DisplayRole:
        return drawnText(text);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Both headers have a fixed thickness and fixed sections, so no section is
    // measured: a header measures every section's text in bold for its size hint,
    // on every change of the sections, loading a bold font only for a figure that
    // the view then clamps to the header's thickness.
    if (role == Qt::SizeHintRole) {
        return QSize(1, 1);
    }
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) {
            return {};
        }
        if (role ==
            Qt::TextAlignmentRole) { // left-aligned, so a header wider than its column keeps its start
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return m_fixedRows > 0 && rows() > 0 ? drawnText(text(0, section + m_fixedCols)) : QString();
    }
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return m_fixedCols > 0 ? drawnText(text(section + m_fixedRows, 0)) : QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace quillmere
