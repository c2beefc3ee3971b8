#include "grid/gridchangelog.h"

#include "grid/gridmodel.h"

#include <utility>

namespace quillmere {

bool GridChangeLog::singleCell(int& row, int& col) const
{
    if (m_ops.size() != 1 || m_ops.front().kind != Kind::Cell) {
        return false;
    }
    row = m_ops.front().row;
    col = m_ops.front().colOrCount;
    return true;
}

void GridChangeLog::append(GridChangeLog&& later)
{
    int row = 0, col = 0, laterRow = 0, laterCol = 0;
    if (singleCell(row, col) && later.singleCell(laterRow, laterCol) && row == laterRow && col == laterCol) {
        return; // undoing goes back to the first text; redoing swaps the last one in again
    }
    const std::size_t blockBase = m_blocks.size();
    for (auto& block : later.m_blocks) {
        m_blocks.push_back(std::move(block));
    }
    for (Op& op : later.m_ops) {
        if (op.kind == Kind::Inserted || op.kind == Kind::Removed || op.kind == Kind::Cells) {
            op.block += blockBase;
        }
        m_ops.push_back(std::move(op));
    }
    later.m_ops.clear();
    later.m_blocks.clear();
}

void GridChangeLog::noteCell(int row, int col, QString previous)
{
    m_ops.push_back({Kind::Cell, row, col, 0, std::move(previous)});
}

void GridChangeLog::noteCells(int row, int col, CellRows previous)
{
    m_blocks.push_back(std::move(previous));
    m_ops.push_back({Kind::Cells, row, col, m_blocks.size() - 1, {}});
}

void GridChangeLog::noteInserted(int row, int count)
{
    // Expand appends its months one row at a time: one note for the lot.
    if (!m_ops.empty()) {
        Op& last = m_ops.back();
        if (last.kind == Kind::Inserted && last.row + last.colOrCount == row) {
            last.colOrCount += count;
            return;
        }
    }
    m_blocks.emplace_back();
    m_ops.push_back({Kind::Inserted, row, count, m_blocks.size() - 1, {}});
}

void GridChangeLog::noteRemoved(int row, int count, CellRows cells)
{
    m_blocks.push_back(std::move(cells));
    m_ops.push_back({Kind::Removed, row, count, m_blocks.size() - 1, {}});
}

void GridChangeLog::noteMoved(int from, int to)
{
    m_ops.push_back({Kind::Moved, from, to, 0, {}});
}

void GridChangeLog::putRowsBack(GridModel& model, const Op& op)
{
    model.insertRowCells(op.row, std::move(m_blocks[op.block]));
}

void GridChangeLog::takeRowsOut(GridModel& model, const Op& op)
{
    m_blocks[op.block] = model.takeRowCells(op.row, op.colOrCount);
}

void GridChangeLog::undo(GridModel& model)
{
    for (auto op = m_ops.rbegin(); op != m_ops.rend(); ++op) {
        switch (op->kind) {
        case Kind::Cell:
            model.swapCell(op->row, op->colOrCount, op->text);
            break;
        case Kind::Cells:
            model.swapCells(op->row, op->colOrCount, m_blocks[op->block]);
            break;
        case Kind::Inserted:
            takeRowsOut(model, *op);
            break;
        case Kind::Removed:
            putRowsBack(model, *op);
            break;
        case Kind::Moved:
            model.moveRow(op->colOrCount, op->row);
            break;
        }
    }
}

void GridChangeLog::redo(GridModel& model)
{
    for (Op& op : m_ops) {
        switch (op.kind) {
        case Kind::Cell:
            model.swapCell(op.row, op.colOrCount, op.text);
            break;
        case Kind::Cells:
            model.swapCells(op.row, op.colOrCount, m_blocks[op.block]);
            break;
        case Kind::Inserted:
            putRowsBack(model, op);
            break;
        case Kind::Removed:
            takeRowsOut(model, op);
            break;
        case Kind::Moved:
            model.moveRow(op.row, op.colOrCount);
            break;
        }
    }
}

} // namespace quillmere
