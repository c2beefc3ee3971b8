/*
 * Builds the list of notes that GridModel replays. Order matters, since a note's row numbers hold
 * only for the grid as the notes before it left it. An insertion that continues the last one, or a
 * later write to the same single cell, adds no note.
 */
#include "grid/gridchangelog.h"

#include <iterator>
#include <utility>

namespace quillmere {

using Kind = GridChangeLog::Note::Kind;

bool GridChangeLog::singleCell(int& row, int& col) const
{
    if (m_notes.size() != 1 || m_notes.front().kind != Kind::Cell) {
        return false;
    }
    row = m_notes.front().row;
    col = m_notes.front().colOrCount;
    return true;
}

void GridChangeLog::append(GridChangeLog&& later)
{
    int row = 0, col = 0, laterRow = 0, laterCol = 0;
    if (singleCell(row, col) && later.singleCell(laterRow, laterCol) && row == laterRow && col == laterCol) {
        return; // undoing goes back to the first text; redoing swaps the last one in again
    }
    m_notes.insert(m_notes.end(), std::make_move_iterator(later.m_notes.begin()),
                   std::make_move_iterator(later.m_notes.end()));
    later.m_notes.clear();
}

void GridChangeLog::noteCell(int row, int col, QString previous)
{
    m_notes.push_back({Kind::Cell, row, col, 0, std::move(previous), {}});
}

void GridChangeLog::noteCell(int row, int col, GridRow previous)
{
    // The filled row list is what makes GridModel::swapCell swap the whole row instead of the
    // text.
    m_notes.push_back({Kind::Cell, row, col, 0, {}, {std::move(previous)}});
}

void GridChangeLog::noteRows(int row, int col, int width, QList<GridRow> previous)
{
    m_notes.push_back({Kind::Rows, row, col, width, {}, std::move(previous)});
}

void GridChangeLog::noteInserted(int row, int count)
{
    // Rows appended one at a time after each other: one note for the lot.
    if (!m_notes.empty()) {
        Note& last = m_notes.back();
        // After 2 rows inserted at 5, one at 7 makes this note 3 rows at 5; one at 6 gets its own
        // note.
        if (last.kind == Kind::Inserted && last.row + last.colOrCount == row) {
            last.colOrCount += count;
            return;
        }
    }
    m_notes.push_back({Kind::Inserted, row, count, 0, {}, {}});
}

void GridChangeLog::noteRemoved(int row, QList<GridRow> rows)
{
    // The count is kept apart because undo empties the row list, and redo needs it to take the
    // rows out again.
    m_notes.push_back({Kind::Removed, row, static_cast<int>(rows.size()), 0, {}, std::move(rows)});
}

void GridChangeLog::noteMoved(int from, int to)
{
    m_notes.push_back({Kind::Moved, from, to, 0, {}, {}});
}

} // namespace quillmere
