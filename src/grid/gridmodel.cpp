#include "grid/gridmodel.h"

#include "grid/gridchangelog.h"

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
    if (rows > m_rows) {
        appendRowsWith(rows - m_rows, [](std::vector<QString>::iterator) {});
        return;
    }
    const int firstItem = std::max(rows, m_fixedRows) - m_fixedRows;
    const int lastItem = m_rows - m_fixedRows - 1;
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
    if (announce)
        endRemoveRows();
    if (rows < m_fixedRows && columnCount() > 0) // header cells went away with their rows
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols)
        return;
    Q_ASSERT_X(!m_log, "GridModel::setCols", "a change of the columns cannot be undone");
    beginResetModel();
    std::vector<QString> cells(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(cols));
    const int keep = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < keep; ++c)
            cells[static_cast<std::size_t>(r) * cols + c] = std::move(m_cells[offset(r, c)]);
    }
    m_cells = std::move(cells);
    m_cols = cols;
    endResetModel();
}

void GridModel::setFixedRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_fixedRows)
        return;
    beginResetModel();
    m_fixedRows = rows;
    endResetModel();
}

void GridModel::setFixedCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_fixedCols)
        return;
    beginResetModel();
    m_fixedCols = cols;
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
    cellsChanged(row, col, row, col);
}

void GridModel::setCells(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty())
        return;
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    bool changed = false;
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < width; ++c) {
            const QString& text = texts[static_cast<std::size_t>(r) * width + c];
            QString& cell = m_cells[offset(row + r, col + c)];
            if (cell == text)
                continue;
            if (m_log)
                m_log->noteCell(row + r, col + c, std::move(cell));
            cell = text;
            changed = true;
        }
    }
    if (changed)
        cellsChanged(row, col, row + count - 1, col + width - 1);
}

// Appends count rows, their cells filled by fill from the first new cell on,
// announced to the view as one insertion.
template <typename Fill> void GridModel::appendRowsWith(int count, Fill&& fill)
{
    if (count <= 0)
        return;
    const int oldRows = m_rows;
    const int firstItem = std::max(oldRows, m_fixedRows) - m_fixedRows;
    const int lastItem = oldRows + count - m_fixedRows - 1;
    const bool announce = lastItem >= firstItem;
    if (m_log)
        m_log->noteInserted(oldRows, count);
    if (announce)
        beginInsertRows({}, firstItem, lastItem);
    const std::size_t start = m_cells.size();
    m_cells.resize(offset(oldRows + count, 0));
    fill(m_cells.begin() + static_cast<std::ptrdiff_t>(start));
    m_rows += count;
    if (announce)
        endInsertRows();
    if (oldRows < m_fixedRows && columnCount() > 0) // a header row came with them
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridModel::appendRow(const QString& tabbedText)
{
    appendRowsWith(1, [&](std::vector<QString>::iterator cells) {
        qsizetype from = 0;
        for (int col = 0; col < m_cols; ++col) {
            const qsizetype tab = tabbedText.indexOf(u'\t', from);
            const qsizetype end = tab < 0 ? tabbedText.size() : tab;
            if (end > from)
                cells[col] = tabbedText.mid(from, end - from);
            if (tab < 0)
                break;
            from = tab + 1;
        }
    });
}

void GridModel::appendRow(std::span<const QString> fields)
{
    const auto kept = static_cast<std::ptrdiff_t>(std::min(fields.size(), static_cast<std::size_t>(m_cols)));
    appendRowsWith(1,
                   [&](std::vector<QString>::iterator cells) { std::copy_n(fields.begin(), kept, cells); });
}

void GridModel::appendRows(std::span<const QString> fields, int perRow)
{
    if (perRow <= 0)
        return;
    const int count = static_cast<int>(fields.size() / static_cast<std::size_t>(perRow));
    const int kept = std::min(perRow, m_cols);
    appendRowsWith(count, [&](std::vector<QString>::iterator cells) {
        for (int r = 0; r < count; ++r) {
            const auto row = fields.begin() + static_cast<std::ptrdiff_t>(r) * perRow;
            std::copy_n(row, kept, cells + static_cast<std::ptrdiff_t>(r) * m_cols);
        }
    });
}

void GridModel::appendRows(int count, const std::function<void(int index, std::span<QString> cells)>& fill)
{
    const auto cols = static_cast<std::size_t>(m_cols);
    appendRowsWith(count, [&](std::vector<QString>::iterator cells) {
        for (int r = 0; r < count; ++r)
            fill(r, std::span<QString>(&cells[static_cast<std::ptrdiff_t>(r * cols)], cols));
    });
}

void GridModel::removeRowsAt(int row, int count)
{
    if (count <= 0)
        return;
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(offset(row, 0));
    const auto last = first + static_cast<std::ptrdiff_t>(count) * m_cols;
    if (m_log) {
        m_log->noteRemoved(
            row, count, std::vector<QString>(std::make_move_iterator(first), std::make_move_iterator(last)));
    }
    // Rows taken from among the header rows make item rows header rows: the view
    // starts again. Below them, only the items removed are announced.
    const bool headers = row < m_fixedRows;
    const int firstItem = row - m_fixedRows;
    if (headers)
        beginResetModel();
    else
        beginRemoveRows({}, firstItem, firstItem + count - 1);
    m_cells.erase(first, last);
    m_rows -= count;
    if (headers)
        endResetModel();
    else
        endRemoveRows();
}

void GridModel::insertRowCells(int row, std::vector<QString>&& cells)
{
    const int count = m_cols > 0 ? static_cast<int>(cells.size() / static_cast<std::size_t>(m_cols)) : 0;
    if (count <= 0)
        return;
    const bool intoHeaders = row < m_fixedRows;
    const int firstItem = row - m_fixedRows;
    if (intoHeaders)
        beginResetModel();
    else
        beginInsertRows({}, firstItem, firstItem + count - 1);
    m_cells.insert(m_cells.begin() + static_cast<std::ptrdiff_t>(offset(row, 0)),
                   std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    m_rows += count;
    if (intoHeaders) {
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
    cellsChanged(row, col, row, col);
}

void GridModel::cellsChanged(int top, int left, int bottom, int right)
{
    const int itemCols = columnCount();
    // Header cells: the first row's texts are the column headers, the first
    // column's the row headers.
    if (top < m_fixedRows && right >= m_fixedCols && itemCols > 0)
        emit headerDataChanged(Qt::Horizontal, std::max(left - m_fixedCols, 0), right - m_fixedCols);
    if (left < m_fixedCols && bottom >= m_fixedRows)
        emit headerDataChanged(Qt::Vertical, std::max(top - m_fixedRows, 0), bottom - m_fixedRows);
    if (bottom >= m_fixedRows && right >= m_fixedCols) {
        emit dataChanged(index(std::max(top - m_fixedRows, 0), std::max(left - m_fixedCols, 0)),
                         index(bottom - m_fixedRows, right - m_fixedCols), {Qt::DisplayRole});
    }
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_rows - m_fixedRows, 0);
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
