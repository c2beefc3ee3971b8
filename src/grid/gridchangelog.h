#pragma once

#include "grid/cellrows.h"
#include "grid/gridmodel.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace quillmere {

// What one change did to the cells and rows of a grid, kept so that it can be
// undone and done again. While a log is attached to a grid's model, every write
// is noted in it as it happens; undoing replays the notes backwards and redoing
// replays them forwards. Each note holds only what the other direction needs (the
// other text of a written cell, the cells of rows that are out of the grid at the
// moment), so a change costs memory in proportion to what it changed, and a
// change that wrote the text a cell already held costs nothing.
class GridChangeLog {
public:
    bool isEmpty() const { return m_ops.empty(); }

    // The one cell this change wrote, when it wrote exactly one cell once (a typed
    // character); false otherwise.
    bool singleCell(int& row, int& col) const;
    // Appends a later change to this one. When both wrote only the same single
    // cell, the cell's first text is all that undoing needs.
    void append(GridChangeLog&& later);

    // Noted by GridModel while the log is attached.
    void noteCell(int row, int col, QString previous);
    // A block of cells written at once: the texts the block held, rows of
    // previous.cols() texts from (row, col) on.
    void noteCells(int row, int col, CellRows previous);
    void noteInserted(int row, int count);
    void noteRemoved(int row, int count, TakenRows rows);
    void noteMoved(int from, int to);

    // Replays the change on the model, backwards or forwards. The model must hold
    // what it held when the change ended (undo) or began (redo).
    void undo(GridModel& model);
    void redo(GridModel& model);

private:
    enum class Kind { Cell, Cells, Inserted, Removed, Moved };
    struct Op {
        Kind kind;
        int row;
        int colOrCount;    // the column of a cell, the number of rows, or where a row moved to
        std::size_t block; // rows: their cells in m_blocks while they are out of the grid; a block of
                           // cells: the texts it does not hold at the moment
        QString text;      // a cell: the text it does not hold at the moment
    };
    void putRowsBack(GridModel& model, const Op& op);
    void takeRowsOut(GridModel& model, const Op& op);

    std::vector<Op> m_ops;
    std::vector<TakenRows> m_blocks; // a block of cells: its texts alone
};

} // namespace quillmere
