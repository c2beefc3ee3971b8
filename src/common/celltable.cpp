#include "common/celltable.h"

#include <QSize>

#include <algorithm>

namespace quillmere {

CellTable::CellTable(QObject* parent) : QAbstractTableModel(parent) {}

bool CellTable::moveTextRow(int, int)
{
    return false;
}

bool CellTable::setColumnCount(int cols)
{
    return cols == this->cols();
}

quint64 CellTable::rowId(int) const
{
    return 0;
}

int CellTable::rowOfId(quint64 id) const
{
    if (id == 0) {
        return -1;
    }
    for (int r = 0; r < rows(); ++r) {
        if (rowId(r) == id) {
            return r;
        }
    }
    return -1;
}

void CellTable::setFixedRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows == m_fixedRows) {
        return;
    }
    beginResetModel();
    m_fixedRows = rows;
    endResetModel();
}

void CellTable::setFixedCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_fixedCols) {
        return;
    }
    beginResetModel();
    m_fixedCols = cols;
    endResetModel();
}

int CellTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(rows() - m_fixedRows, 0);
}

int CellTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(cols() - m_fixedCols, 0);
}

bool CellTable::looksNumeric(QStringView text)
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

QString CellTable::drawnText(QStringView text)
{
    // Laying out a text of millions of characters would hold the window for many
    // seconds, for a cell that shows a few dozen of them.
    if (text.size() <= kLongestDrawnText) {
        return text.toString();
    }
    qsizetype kept = kLongestDrawnText;
    if (text[kept - 1].isHighSurrogate()) {
        --kept;
    }
    return text.first(kept).toString() + QChar(0x2026);
}

QVariant CellTable::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole) {
        return {};
    }
    const QString whole = text(index.row() + m_fixedRows, index.column() + m_fixedCols);
    switch (role) {
    case Qt::DisplayRole:
        return drawnText(whole);
    case Qt::EditRole:
        return whole;
    default:
        return QVariant::fromValue(Qt::AlignVCenter | (looksNumeric(whole) ? Qt::AlignRight : Qt::AlignLeft));
    }
}

QVariant CellTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Both headers have a fixed thickness and fixed sections, so no section is
    // measured: a header measures every section's text in bold for its size hint,
    // on every change of the sections, loading a bold font only for a figure that
    // the view then clamps to the header's thickness.
    if (role == Qt::SizeHintRole) {
        return QSize(1, 1);
    }
    if (role == Qt::TextAlignmentRole) {
        // Left-aligned, so a header wider than its column keeps its start.
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount() || m_fixedRows == 0 || rows() == 0) {
            return {};
        }
        const QString whole = text(0, section + m_fixedCols);
        return role == Qt::EditRole ? whole : drawnText(whole);
    }
    if (section < 0 || section >= rowCount() || m_fixedCols == 0) {
        return {};
    }
    const QString whole = text(section + m_fixedRows, 0);
    return role == Qt::EditRole ? whole : drawnText(whole);
}

Qt::ItemFlags CellTable::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void CellTable::cellsChanged(int top, int left, int bottom, int right)
{
    const int itemCols = columnCount();
    // Header cells: the first row's texts are the column headers, the first
    // column's the row headers.
    if (top < m_fixedRows && right >= m_fixedCols && itemCols > 0) {
        emit headerDataChanged(Qt::Horizontal, std::max(left - m_fixedCols, 0),
                               std::min(right - m_fixedCols, itemCols - 1));
    }
    if (left < m_fixedCols && bottom >= m_fixedRows && rowCount() > 0) {
        emit headerDataChanged(Qt::Vertical, std::max(top - m_fixedRows, 0),
                               std::min(bottom - m_fixedRows, rowCount() - 1));
    }
    if (bottom >= m_fixedRows && right >= m_fixedCols && rowCount() > 0 && itemCols > 0) {
        emit dataChanged(index(std::max(top - m_fixedRows, 0), std::max(left - m_fixedCols, 0)),
                         index(std::min(bottom - m_fixedRows, rowCount() - 1),
                               std::min(right - m_fixedCols, itemCols - 1)),
                         {Qt::DisplayRole, Qt::EditRole});
    }
}

void CellTable::beginPutRows(int row, int count)
{
    // Rows put in among the header rows make header rows item rows: the view
    // starts again. Elsewhere only the items put in are announced.
    beginRowChange(row, count, row < m_fixedRows && row < rows(), Announcing::Insert);
}

void CellTable::endPutRows()
{
    endRowChange(); // a header row came with them
}

void CellTable::beginTakeRows(int row, int count)
{
    // Rows taken from among the header rows make item rows header rows: the view
    // starts again.
    beginRowChange(row, count, row < m_fixedRows && row + count < rows(), Announcing::Remove);
}

void CellTable::endTakeRows()
{
    endRowChange(); // header cells went with their rows
}

void CellTable::beginRowChange(int row, int count, bool reset, Announcing change)
{
    m_announcing = Announcing::Nothing;
    m_headerRowsMoved = row < m_fixedRows;
    if (count <= 0) {
        return;
    }
    if (reset) {
        m_announcing = Announcing::Reset;
        beginResetModel();
        return;
    }
    const int firstItem = std::max(row, m_fixedRows) - m_fixedRows;
    const int lastItem = row + count - m_fixedRows - 1;
    if (lastItem < firstItem) {
        return;
    }
    m_announcing = change;
    if (change == Announcing::Insert) {
        beginInsertRows({}, firstItem, lastItem);
    } else {
        beginRemoveRows({}, firstItem, lastItem);
    }
}

void CellTable::endRowChange()
{
    switch (std::exchange(m_announcing, Announcing::Nothing)) {
    case Announcing::Reset:
        endResetModel();
        return;
    case Announcing::Insert:
        endInsertRows();
        break;
    case Announcing::Remove:
        endRemoveRows();
        break;
    default:
        break;
    }
    // The header row's texts changed with the rows that came or went among them.
    if (m_headerRowsMoved && columnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

void CellTable::beginMoveTextRow(int from, int to)
{
    if (from < m_fixedRows || to < m_fixedRows || from == to) {
        m_announcing = Announcing::Reset;
        beginResetModel();
        return;
    }
    // Qt counts the place moved to before the row leaves it.
    const int source = from - m_fixedRows;
    const int destination = to - m_fixedRows + (to > from ? 1 : 0);
    m_announcing = beginMoveRows({}, source, source, {}, destination) ? Announcing::Move : Announcing::Reset;
    if (m_announcing == Announcing::Reset) {
        beginResetModel();
    }
}

void CellTable::endMoveTextRow()
{
    const Announcing announced = std::exchange(m_announcing, Announcing::Nothing);
    if (announced == Announcing::Move) {
        endMoveRows();
    } else if (announced == Announcing::Reset) {
        endResetModel();
    }
}

void CellTable::beginChangeAll()
{
    beginResetModel();
}

void CellTable::endChangeAll()
{
    endResetModel();
}

} // namespace quillmere
