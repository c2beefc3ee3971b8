#include "grid/gridmodel.h"

#include "grid/gridchangelog.h"

#include <QMetaObject>

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillmere {

namespace {

// Numbers stand right-aligned, other texts left-aligned, as in a spreadsheet.
bool looksNumeric(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.isDigit())
        return true;
    return text.size() > 1 && (first == u'-' || first == QChar(0x2212)) && text.at(1).isDigit();
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows)
        return;
    flush();
    if (rows < m_rows) {
        const int firstItem = std::max(rows, m_fixedRows) - m_fixedRows;
        const int lastItem = m_shownRows - m_fixedRows - 1;
        const bool announce = lastItem >= firstItem;
        if (m_log) {
            const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(offset(rows, 0));
            m_log->noteRemoved(
                rows, m_rows - rows,
                std::vector<QString>(std::make_move_iterator(first), std::make_move_iterator(m_cells.end())));
        }
        if (announce)
            beginRemoveRows({}, firstItem, lastItem);
        m_cells.resize(offset(rows, 0));
        m_rows = rows;
        m_shownRows = rows;
        if (announce)
            endRemoveRows();
        if (rows < m_fixedRows) {
            // Header cells went away with their rows.
            m_horizontalHeaderDirty = true;
            scheduleFlush();
        }
    } else {
        if (m_log)
            m_log->noteInserted(m_rows, rows - m_rows);
        m_cells.resize(offset(rows, 0));
        const bool headersGrew = m_rows < m_fixedRows;
        m_rows = rows;
        if (headersGrew) {
            m_horizontalHeaderDirty = true;
            scheduleFlush();
        }
        // The new rows reach the view with the next flush.
        if (m_rows > std::max(m_shownRows, m_fixedRows))
            scheduleFlush();
    }
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    Q_ASSERT_X(!m_log, "GridModel::setCols", "a change of the columns cannot be undone");
    flush();
    beginResetModel();
    std::vector<QString> cells(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(cols));
    const int keep = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < keep; ++c)
            cells[static_cast<std::size_t>(r) * cols + c] = std::move(m_cells[offset(r, c)]);
    }
    m_cells = std::move(cells);
    m_cols = cols;
    m_shownRows = m_rows;
    resetDirty();
    endResetModel();
}

void GridModel::setFixedRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_fixedRows)
        return;
    flush();
    beginResetModel();
    m_fixedRows = rows;
    m_shownRows = m_rows;
    resetDirty();
    endResetModel();
}

void GridModel::setFixedCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_fixedCols)
        return;
    flush();
    beginResetModel();
    m_fixedCols = cols;
    m_shownRows = m_rows;
    resetDirty();
    endResetModel();
}

void GridModel::setCell(int row, int col, const QString& text)
{
    QString& cell = m_cells[offset(row, col)];
    if (cell == text)
        return;
    if (m_log)
        m_log->noteCell(row, col, std::move(cell));
    cell = text;
    markDirty(row, col);
}

void GridModel::appendRow(const QString& tabbedText)
{
    const std::size_t start = m_cells.size();
    m_cells.resize(start + static_cast<std::size_t>(m_cols));
    int col = 0;
    qsizetype from = 0;
    while (col < m_cols) {
        const qsizetype tab = tabbedText.indexOf(u'\t', from);
        const qsizetype end = tab < 0 ? tabbedText.size() : tab;
        if (end > from)
            m_cells[start + static_cast<std::size_t>(col)] = tabbedText.mid(from, end - from);
        ++col;
        if (tab < 0)
            break;
        from = tab + 1;
    }
    rowAppended();
}

void GridModel::appendRow(std::span<const QString> fields)
{
    const std::size_t start = m_cells.size();
    m_cells.resize(start + static_cast<std::size_t>(m_cols));
    const std::size_t count = std::min(fields.size(), static_cast<std::size_t>(m_cols));
    std::copy_n(fields.begin(), count, m_cells.begin() + static_cast<std::ptrdiff_t>(start));
    rowAppended();
}

void GridModel::rowAppended()
{
    if (m_log)
        m_log->noteInserted(m_rows, 1);
    ++m_rows;
    if (m_rows <= m_fixedRows) {
        m_horizontalHeaderDirty = true;
        m_shownRows = m_rows;
    }
    scheduleFlush();
}

void GridModel::removeRowsAt(int row, int count)
{
    if (count <= 0)
        return;
    flush();
    // Header rows are not items: only the part of the range below them is announced.
    const int firstItem = std::max(row, m_fixedRows) - m_fixedRows;
    const int lastItem = row + count - 1 - m_fixedRows;
    const bool announce = lastItem >= firstItem;
    if (announce)
        beginRemoveRows({}, firstItem, lastItem);
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(offset(row, 0));
    const auto last = first + static_cast<std::ptrdiff_t>(count) * m_cols;
    if (m_log) {
        m_log->noteRemoved(
            row, count, std::vector<QString>(std::make_move_iterator(first), std::make_move_iterator(last)));
    }
    m_cells.erase(first, last);
    m_rows -= count;
    m_shownRows = m_rows;
    if (announce)
        endRemoveRows();
    if (row < m_fixedRows) {
        m_horizontalHeaderDirty = true;
        m_verticalHeaderFirst = 0;
        m_verticalHeaderLast = std::max(0, m_rows - m_fixedRows - 1);
        scheduleFlush();
    }
}

void GridModel::insertRowCells(int row, std::vector<QString>&& cells)
{
    const int count = m_cols > 0 ? static_cast<int>(cells.size() / static_cast<std::size_t>(m_cols)) : 0;
    if (count <= 0)
        return;
    flush();
    const bool intoHeaders = row < m_fixedRows;
    const int firstItem = row - m_fixedRows;
    if (intoHeaders)
        beginResetModel();
    else
        beginInsertRows({}, firstItem, firstItem + count - 1);
    m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(offset(row, 0)),
                   std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    m_rows += count;
    m_shownRows = m_rows;
    if (intoHeaders) {
        resetDirty();
        endResetModel();
    } else {
        endInsertRows();
    }
}

std::vector<QString> GridModel::takeRowCells(int row, int count)
{
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(offset(row, 0));
    std::vector<QString> cells(std::make_move_iterator(first),
                               std::make_move_iterator(first + static_cast<std::ptrdiff_t>(count) * m_cols));
    GridChangeLog* log = std::exchange(m_log, nullptr);
    removeRowsAt(row, count);
    m_log = log;
    return cells;
}

void GridModel::moveRow(int from, int to)
{
    GridChangeLog* log = std::exchange(m_log, nullptr);
    insertRowCells(to, takeRowCells(from, 1));
    m_log = log;
    if (m_log)
        m_log->noteMoved(from, to);
}

void GridModel::swapCell(int row, int col, QString& text)
{
    std::swap(m_cells[offset(row, col)], text);
    markDirty(row, col);
}

void GridModel::markDirty(int row, int col)
{
    if (row < m_fixedRows) {
        m_horizontalHeaderDirty = true;
    } else if (row < m_shownRows) {
        const int itemRow = row - m_fixedRows;
        if (col < m_fixedCols) {
            m_verticalHeaderFirst =
                m_verticalHeaderFirst < 0 ? itemRow : std::min(m_verticalHeaderFirst, itemRow);
            m_verticalHeaderLast = std::max(m_verticalHeaderLast, itemRow);
        } else {
            const int itemCol = col - m_fixedCols;
            if (m_dirtyTop < 0) {
                m_dirtyTop = m_dirtyBottom = itemRow;
                m_dirtyLeft = m_dirtyRight = itemCol;
            } else {
                m_dirtyTop = std::min(m_dirtyTop, itemRow);
                m_dirtyBottom = std::max(m_dirtyBottom, itemRow);
                m_dirtyLeft = std::min(m_dirtyLeft, itemCol);
                m_dirtyRight = std::max(m_dirtyRight, itemCol);
            }
        }
    } else {
        return; // a row that the view has not seen yet: it arrives whole with the next flush
    }
    scheduleFlush();
}

void GridModel::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(this, &GridModel::flush, Qt::QueuedConnection);
}

void GridModel::resetDirty()
{
    m_dirtyTop = m_dirtyBottom = m_dirtyLeft = m_dirtyRight = -1;
    m_horizontalHeaderDirty = false;
    m_verticalHeaderFirst = m_verticalHeaderLast = -1;
}

void GridModel::flush()
{
    m_flushScheduled = false;
    const int shownItems = std::max(m_shownRows - m_fixedRows, 0);
    const int items = std::max(m_rows - m_fixedRows, 0);
    if (items > shownItems) {
        beginInsertRows({}, shownItems, items - 1);
        m_shownRows = m_rows;
        endInsertRows();
    }
    m_shownRows = m_rows;
    const int top = m_dirtyTop, bottom = m_dirtyBottom, left = m_dirtyLeft, right = m_dirtyRight;
    const bool horizontal = m_horizontalHeaderDirty;
    const int vFirst = m_verticalHeaderFirst, vLast = m_verticalHeaderLast;
    resetDirty();
    const int itemRows = rowCount(), itemCols = columnCount();
    if (top >= 0 && top < itemRows && left < itemCols) {
        emit dataChanged(index(top, left),
                         index(std::min(bottom, itemRows - 1), std::min(right, itemCols - 1)),
                         {Qt::DisplayRole});
    }
    if (horizontal && itemCols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, itemCols - 1);
    if (vFirst >= 0 && vFirst < itemRows)
        emit headerDataChanged(Qt::Vertical, vFirst, std::min(vLast, itemRows - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_shownRows - m_fixedRows, 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_cols - m_fixedCols, 0);
}

QVariant GridModel::data(const QModelIndex& idx, int role) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& text = cell(idx.row() + m_fixedRows, idx.column() + m_fixedCols);
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::TextAlignmentRole) // left-aligned, so a header wider than its column keeps its start
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return m_fixedRows > 0 && m_rows > 0 ? cell(0, section + m_fixedCols) : QString();
    }
    if (section < 0 || section >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return m_fixedCols > 0 ? cell(section + m_fixedRows, 0) : QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace quillmere
