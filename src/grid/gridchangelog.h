#pragma once

#include "grid/gridrow.h"

#include <QList>
#include <QString>

#include <vector>

namespace quillmere {

// What one change did to the cells and rows of a grid, kept so that it can be
// undone and done again. While a log is attached to a grid's model, every write
// is noted in it as it happens; the model undoes a change by replaying its notes
// backwards and redoes it by replaying them forwards (GridModel::undo, redo).
// Each note holds only what the other direction needs (the other text of a
// written cell, the rows a block of cells was written over, the rows that are out
// of the grid at the moment), and rows are shared copies, so a change costs
// memory in proportion to what it changed, and a change that wrote the text a
// cell already held costs nothing.
class GridChangeLog {
public:
    struct Note {
        enum class Kind { Cell, Rows, Inserted, Removed, Moved };
        Kind kind;
        int row;
        int colOrCount = 0;  // the column of a cell or of a block's first, the number of rows
                             // inserted or removed, or where a row moved to
        int width = 0;       // a block of cells: its columns
        QString text;        // a cell: the text it does not hold at the moment
        QList<GridRow> rows; // a block of cells: its rows as they are not at the moment;
                             // rows inserted or removed: their cells while they are out of the grid;
                             // a cell that showed a shared row: its row as it is not at the moment
    };

    bool isEmpty() const { return m_notes.empty(); }

    // The one cell this change wrote, when it wrote exactly one cell once (a typed
    // character); false otherwise.
    bool singleCell(int& row, int& col) const;
    // Appends a later change to this one. When both wrote only the same single
    // cell, the cell's first text is all that undoing needs.
    void append(GridChangeLog&& later);

    void noteCell(int row, int col, QString previous);
    // The same for a cell that showed a shared row: its row as it was.
    void noteCell(int row, int col, GridRow previous);
    // A block of cells, width columns from (row, col) on, written at once: its rows as they were.
    void noteRows(int row, int col, int width, QList<GridRow> previous);
    void noteInserted(int row, int count);
    void noteRemoved(int row, QList<GridRow> rows);
    void noteMoved(int from, int to);

    // The notes in the order the change made them, for the model to replay.
    std::vector<Note>& notes() { return m_notes; }

private:
    std::vector<Note> m_notes;
};

} // namespace quillmere
