#include "grid/gridmodel.h"

#include "grid/gridchangelog.h"

#include <QVarLengthArray>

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

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_rows) {
        return;
    }
    if (rows > m_rows) {
        const int count = rows - m_rows;
        appendRowsWith(count, [&] { m_cells.appendEmptyRows(count); });
        return;
    }
    const int firstItem = std::max(rows, m_fixedRows) - m_fixedRows;
    const int lastItem = m_rows - m_fixedRows - 1;
    const bool announce = lastItem >= firstItem;
    if (announce) {
        beginRemoveRows({}, firstItem, lastItem);
    }
    const int count = m_rows - rows;
    CellRows removed = m_cells.take(rows, count);
    m_rows = rows;
    if (m_log) {
        m_log->noteRemoved(rows, count, std::move(removed));
    }
    if (announce) {
        endRemoveRows();
    }
    if (rows < m_fixedRows && columnCount() > 0) { // header cells went away with their rows
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void GridModel::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cells.cols()) {
        return;
    }
    Q_ASSERT_X(!m_log, "GridModel::setCols", "a change of the columns cannot be undone");
    beginResetModel();
    m_cells.setCols(cols);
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

void GridModel::setCell(int row, int col, QStringView text)
{
    if (m_cells.cell(row, col) == text) {
        return;
    }
    if (m_log) {
        m_log->noteCell(row, col, m_cells.cell(row, col).toString());
    }
    m_cells.setCell(row, col, text);
    cellsChanged(row, col, row, col);
}

void GridModel::setCells(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return;
    }
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    const auto textAt = [&](int r, int c) -> const QString& {
        return texts[static_cast<std::size_t>(r) * width + c];
    };
    if (m_log) {
        // One cell changed is noted as a cell, as typing is; more as the block's
        // texts, kept compactly.
        int changed = 0, changedRow = 0, changedCol = 0;
        for (int r = 0; r < count && changed < 2; ++r) {
            for (int c = 0; c < width && changed < 2; ++c) {
                if (m_cells.cell(row + r, col + c) != textAt(r, c)) {
                    ++changed;
                    changedRow = r;
                    changedCol = c;
                }
            }
        }
        if (changed == 0) {
            return;
        }
        if (changed == 1) {
            m_log->noteCell(row + changedRow, col + changedCol,
                            m_cells.cell(row + changedRow, col + changedCol).toString());
        } else {
            m_log->noteCells(row, col, blockOf(row, col, width, count));
        }
    }
    bool changed = false;
    for (int r = 0; r < count; ++r) {
        const auto rowTexts =
            texts.subspan(static_cast<std::size_t>(r) * width, static_cast<std::size_t>(width));
        changed = m_cells.setCells(row + r, col, rowTexts) || changed;
    }
    if (changed) {
        cellsChanged(row, col, row + count - 1, col + width - 1);
    }
}

CellRows GridModel::blockOf(int row, int col, int width, int count) const
{
    CellRows block(width);
    QVarLengthArray<QStringView, 16> texts(width);
    for (int r = 0; r < count; ++r) {
        m_cells.readRow(row + r, col, width, texts.data());
        block.appendRow(std::span<const QStringView>(texts.data(), static_cast<std::size_t>(width)));
    }
    return block;
}

// Appends count rows, which fill appends to m_cells, announced to the view as one
// insertion.
template <typename Fill> void GridModel::appendRowsWith(int count, Fill&& fill)
{
    if (count <= 0) {
        return;
    }
    const int oldRows = m_rows;
    const int firstItem = std::max(oldRows, m_fixedRows) - m_fixedRows;
    const int lastItem = oldRows + count - m_fixedRows - 1;
    const bool announce = lastItem >= firstItem;
    if (m_log) {
        m_log->noteInserted(oldRows, count);
    }
    if (announce) {
        beginInsertRows({}, firstItem, lastItem);
    }
    fill();
    Q_ASSERT(m_cells.rows() == oldRows + count);
    m_rows += count;
    if (announce) {
        endInsertRows();
    }
    if (oldRows < m_fixedRows && columnCount() > 0) { // a header row came with them
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void GridModel::appendRow(const QString& tabbedText)
{
    appendRowsWith(1, [&] {
        QVarLengthArray<QStringView, 16> texts;
        qsizetype from = 0;
        for (int col = 0; col < cols(); ++col) {
            const qsizetype tab = tabbedText.indexOf(u'\t', from);
            const qsizetype end = tab < 0 ? tabbedText.size() : tab;
            texts.append(QStringView(tabbedText).sliced(from, end - from));
            if (tab < 0) {
                break;
            }
            from = tab + 1;
        }
        m_cells.appendRow(std::span<const QStringView>(texts.data(), static_cast<std::size_t>(texts.size())));
    });
}

void GridModel::appendRow(std::span<const QString> fields)
{
    appendRowsWith(1, [&] { m_cells.appendRow(fields); });
}

void GridModel::appendRows(std::span<const QString> fields, int perRow)
{
    if (perRow <= 0) {
        return;
    }
    const int count = static_cast<int>(fields.size() / static_cast<std::size_t>(perRow));
    appendRowsWith(count, [&] {
        for (int r = 0; r < count; ++r) {
            m_cells.appendRow(
                fields.subspan(static_cast<std::size_t>(r) * perRow, static_cast<std::size_t>(perRow)));
        }
    });
}

void GridModel::appendRows(int count, const std::function<void(int index, std::span<QString> cells)>& fill)
{
    appendRowsWith(count, [&] {
        std::vector<QString> row(static_cast<std::size_t>(cols()));
        for (int r = 0; r < count; ++r) {
            fill(r, row);
            m_cells.appendRow(std::span<const QString>(row));
            std::fill(row.begin(), row.end(), QString());
        }
    });
}

void GridModel::appendRows(CellRows&& rows)
{
    Q_ASSERT(rows.cols() == cols() || rows.rows() == 0);
    appendRowsWith(rows.rows(), [&] { m_cells.insert(m_cells.rows(), std::move(rows)); });
}

CellRows GridModel::removeRows(int row, int count)
{
    // Rows taken from among the header rows make item rows header rows: the view
    // starts again. Below them, only the items removed are announced.
    const bool headers = row < m_fixedRows;
    const int firstItem = row - m_fixedRows;
    if (headers) {
        beginResetModel();
    } else {
        beginRemoveRows({}, firstItem, firstItem + count - 1);
    }
    CellRows removed = m_cells.take(row, count);
    m_rows -= count;
    if (headers) {
        endResetModel();
    } else {
        endRemoveRows();
    }
    return removed;
}

void GridModel::removeRowsAt(int row, int count)
{
    if (count <= 0) {
        return;
    }
    CellRows removed = removeRows(row, count);
    if (m_log) {
        m_log->noteRemoved(row, count, std::move(removed));
    }
}

void GridModel::insertRowCells(int row, CellRows&& cells)
{
    const int count = cells.rows();
    if (count <= 0) {
        return;
    }
    Q_ASSERT(cells.cols() == this->cols());
    const bool intoHeaders = row < m_fixedRows;
    const int firstItem = row - m_fixedRows;
    if (intoHeaders) {
        beginResetModel();
    } else {
        beginInsertRows({}, firstItem, firstItem + count - 1);
    }
    m_cells.insert(row, std::move(cells));
    m_rows += count;
    if (intoHeaders) {
        endResetModel();
    } else {
        endInsertRows();
    }
}

CellRows GridModel::takeRowCells(int row, int count)
{
    if (count <= 0) {
        return CellRows(cols());
    }
    return removeRows(row, count);
}

void GridModel::moveRow(int from, int to)
{
    GridChangeLog* log = std::exchange(m_log, nullptr);
    insertRowCells(to, takeRowCells(from, 1));
    m_log = log;
    if (m_log) {
        m_log->noteMoved(from, to);
    }
}

void GridModel::swapCell(int row, int col, QString& text)
{
    QString held = m_cells.cell(row, col).toString();
    m_cells.setCell(row, col, text);
    text = std::move(held);
    cellsChanged(row, col, row, col);
}

void GridModel::swapCells(int row, int col, CellRows& cells)
{
    const int width = cells.cols();
    const int count = cells.rows();
    if (width <= 0 || count <= 0) {
        return;
    }
    CellRows held = blockOf(row, col, width, count);
    QVarLengthArray<QStringView, 16> texts(width);
    for (int r = 0; r < count; ++r) {
        cells.readRow(r, 0, width, texts.data());
        m_cells.setCells(row + r, col,
                         std::span<const QStringView>(texts.data(), static_cast<std::size_t>(width)));
    }
    cells = std::move(held);
    cellsChanged(row, col, row + count - 1, col + width - 1);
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
    return parent.isValid() ? 0 : std::max(m_rows - m_fixedRows, 0);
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
    const QStringView text = cell(idx.row() + m_fixedRows, idx.column() + m_fixedCols);
    switch (role) {
    case Qt::DisplayRole:
        return text.toString();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
        return m_fixedRows > 0 && m_rows > 0 ? cell(0, section + m_fixedCols).toString() : QString();
    }
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return m_fixedCols > 0 ? cell(section + m_fixedRows, 0).toString() : QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& idx) const
{
    if (!checkIndex(idx, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace quillmere
