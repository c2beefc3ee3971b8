/*
 * Turns each change of the grids into one undoable step. While a change runs, each grid writes
 * into a log of its own; when it ends, the grids that wrote something become the parts of a
 * GridStep, which is pushed on the QUndoStack with the window state from before and after. Undo
 * and redo replay those logs, put the current cells and the state back, and report each touched
 * grid through gridChanged. A run inside a running change writes into the logs of the outer one,
 * and the settling callback runs before the logs are taken off, so both belong to the same step.
 */
#include "mainwindow/gridundo.h"

#include "grid/grid.h"
#include "grid/gridchangelog.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <memory>

namespace quillmere {

namespace {

// Steps with this id are offered by QUndoStack::push to the step before them through mergeWith;
// those of run() carry -1, which the stack never merges.
constexpr int kTypingId = 1;

struct CurrentCell {
    int row = 0;
    int col = 0;
    bool operator==(const CurrentCell&) const = default;
};

CurrentCell currentCell(const Grid& grid)
{
    return {grid.row(), grid.col()};
}

void restoreCurrentCell(Grid& grid, CurrentCell cell)
{
    // A remembered cell outside the grid's present size is left alone, and the current cell stays
    // where it is.
    if (cell.row < grid.rows() && cell.col < grid.cols()) {
        grid.setRow(cell.row);
        grid.setCol(cell.col);
    }
}

} // namespace

// One step: for each grid, what the step wrote and the current cell before and
// after, and the window's state before and after.
class GridStep : public QUndoCommand {
public:
    struct Part {
        Grid* grid;
        mutable GridChangeLog log; // handed on when a later step joins this one
        CurrentCell before;
        CurrentCell after;
    };

    GridStep(const QString& text, int id, std::vector<Part> parts, WindowState before, WindowState after,
             GridUndo& undo)
        : QUndoCommand(text), m_id(id), m_parts(std::move(parts)), m_before(std::move(before)),
          m_after(std::move(after)), m_undo(undo)
    {
    }

    int id() const override { return m_id; }

    void undo() override
    {
        for (auto part = m_parts.rbegin(); part != m_parts.rend(); ++part) {
            // The texts and rows come back before the current cell: a remembered cell may lie in a
            // row that undoing adds again, and restoreCurrentCell would pass over it while the row
            // is absent.
            part->grid->undoChange(part->log);
            restoreCurrentCell(*part->grid, part->before);
        }
        m_undo.restoreState(m_before);
        announce();
    }

    void redo() override
    {
        // The change itself has already been done when the step is pushed.
        if (m_done) {
            m_done = false;
            return;
        }
        for (Part& part : m_parts) {
            part.grid->redoChange(part.log);
            restoreCurrentCell(*part.grid, part.after);
        }
        m_undo.restoreState(m_after);
        announce();
    }

    // Typing 1 and then 2 into one cell makes two steps; the second joins the first because it
    // starts at the cell and state where the first ended, and one undo then removes both
    // characters.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* later = static_cast<const GridStep*>(other);
        if (later->m_parts.size() != 1 || m_parts.size() != 1 || !(later->m_before == m_after)) {
            return false;
        }
        Part& mine = m_parts.front();
        const Part& theirs = later->m_parts.front();
        int row = 0, col = 0, laterRow = 0, laterCol = 0;
        if (theirs.grid != mine.grid || theirs.before != mine.after || !mine.log.singleCell(row, col) ||
            !theirs.log.singleCell(laterRow, laterCol) || row != laterRow || col != laterCol) {
            return false;
        }
        mine.log.append(std::move(theirs.log));
        mine.after = theirs.after;
        m_after = later->m_after;
        return true;
    }

    void announce()
    {
        for (Part& part : m_parts) {
            emit m_undo.gridChanged(part.grid);
        }
    }

private:
    int m_id;
    std::vector<Part> m_parts;
    WindowState m_before;
    WindowState m_after;
    GridUndo& m_undo;
    // True until the redo that push itself makes.
    bool m_done = true;
};

GridUndo::GridUndo(std::vector<Grid*> grids, QObject* parent)
    : QObject(parent), m_stack(new QUndoStack(this)), m_grids(std::move(grids))
{
}

GridUndo::~GridUndo() = default;

void GridUndo::run(const QString& text, const std::function<void()>& change)
{
    runStep(text, -1, change);
}

void GridUndo::runTyping(const std::function<void()>& change)
{
    runStep(tr("Typing"), kTypingId, change);
}

void GridUndo::setState(WindowState state)
{
    m_state = std::move(state);
}

void GridUndo::restoreState(const WindowState& state)
{
    if (m_state == state) {
        return;
    }
    m_state = state;
    emit stateRestored();
}

bool GridUndo::changedSoFar() const
{
    for (const GridChangeLog* log : m_logs) {
        if (!log->isEmpty()) {
            return true;
        }
    }
    return false;
}

void GridUndo::runStep(const QString& text, int mergeId, const std::function<void()>& change)
{
    // The outer run takes the step, so the text and merge id of an inner one are dropped.
    if (m_running) {
        change();
        return;
    }
    const WindowState before = m_state;
    std::vector<GridStep::Part> parts(m_grids.size());
    for (std::size_t i = 0; i < m_grids.size(); ++i) {
        parts[i].grid = m_grids[i];
        parts[i].before = currentCell(*m_grids[i]);
        m_grids[i]->setChangeLog(&parts[i].log);
    }
    m_running = true;
    for (const GridStep::Part& part : parts) {
        m_logs.push_back(&part.log);
    }
    const auto finish = [&] {
        m_running = false;
        m_logs.clear();
        std::vector<GridStep::Part> changed;
        for (GridStep::Part& part : parts) {
            part.grid->setChangeLog(nullptr);
            part.after = currentCell(*part.grid);
            if (!part.log.isEmpty()) {
                changed.push_back(std::move(part));
            }
        }
        if (changed.empty() && before == m_state) {
            return;
        }
        // Noted before the push, which moves the parts into the step and may delete that step once
        // it has joined the one before.
        std::vector<Grid*> grids;
        grids.reserve(changed.size());
        for (const GridStep::Part& part : changed) {
            grids.push_back(part.grid);
        }
        m_stack->push(new GridStep(text, mergeId, std::move(changed), before, m_state, *this));
        for (Grid* grid : grids) {
            emit gridChanged(grid);
        }
    };
    // The window settles after the change, failed or not, within the same step.
    const auto settle = [&] {
        if (m_settle) {
            m_settle();
        }
    };
    try {
        change();
    } catch (...) {
        settle();
        finish();
        throw;
    }
    settle();
    finish();
}

} // namespace quillmere
