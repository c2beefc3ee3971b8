/*
 * Turns a change of the document into a command on a QUndoStack. runStep() notes the grids'
 * current cells, brackets the change between the document's beginStep() and endStep(), and pushes
 * what was recorded as a WindowStep. That command replays the changes through the document's
 * undo() and redo() and then puts the current cells back. The document and the grids are held by
 * reference and pointer, so they must outlive the history.
 */
#include "mainwindow/windowundo.h"

#include "document/document.h"
#include "grid/grid.h"
#include "mainwindow/texts.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace quillmere {

namespace {

// QUndoStack tries to merge a pushed command with the one before it when both have the same id
// other than -1. Steps from run() pass -1 and so stay separate.
constexpr int kTypingId = 1;

struct CurrentCell {
    int row = 0;
    int col = 0;
    bool operator==(const CurrentCell&) const = default;
};

std::vector<CurrentCell> currentCells(const std::vector<Grid*>& grids)
{
    std::vector<CurrentCell> cells;
    cells.reserve(grids.size());
    for (const Grid* grid : grids) {
        cells.push_back({grid->row(), grid->col()});
    }
    return cells;
}

// Must run after the document has its rows back, as a cell is checked against the grid's size at
// that moment. A cell outside it is skipped.
void restoreCurrentCells(const std::vector<Grid*>& grids, const std::vector<CurrentCell>& cells)
{
    for (std::size_t i = 0; i < grids.size(); ++i) {
        Grid& grid = *grids[i];
        if (cells[i].row < grid.rows() && cells[i].col < grid.cols()) {
            grid.setRow(cells[i].row);
            grid.setCol(cells[i].col);
        }
    }
}

} // namespace

// One step: the document's changes, and the current cell of each grid before and after.
class WindowStep : public QUndoCommand {
public:
    WindowStep(const QString& text, int id, DocumentStep changes, std::vector<CurrentCell> before,
               std::vector<CurrentCell> after, WindowUndo& undo)
        : QUndoCommand(text), m_id(id), m_changes(std::move(changes)), m_before(std::move(before)),
          m_after(std::move(after)), m_undo(undo)
    {
    }

    int id() const override { return m_id; }

    void undo() override
    {
        m_undo.m_document.undo(m_changes);
        restoreCurrentCells(m_undo.m_grids, m_before);
    }

    void redo() override
    {
        // The change itself has already been made when the step is pushed.
        if (std::exchange(m_done, false)) {
            return;
        }
        m_undo.m_document.redo(m_changes);
        restoreCurrentCells(m_undo.m_grids, m_after);
    }

    // Joins a newer typing step when both touch the same single cell and no current cell moved in
    // between. The stack deletes the newer step after a successful merge, so its changes may be
    // moved out, but only once the checks have passed.
    bool mergeWith(const QUndoCommand* other) override
    {
        auto* later = const_cast<WindowStep*>(static_cast<const WindowStep*>(other));
        const std::optional<DocumentStep::Cell> cell = m_changes.singleCell();
        if (!cell || cell != later->m_changes.singleCell() || later->m_before != m_after) {
            return false;
        }
        m_changes.append(std::move(later->m_changes));
        m_after = later->m_after;
        return true;
    }

private:
    int m_id;
    DocumentStep m_changes;
    std::vector<CurrentCell> m_before;
    std::vector<CurrentCell> m_after;
    WindowUndo& m_undo;
    bool m_done = true;
};

WindowUndo::WindowUndo(Document& document, std::vector<Grid*> grids, QObject* parent)
    : QObject(parent), m_document(document), m_stack(new QUndoStack(this)), m_grids(std::move(grids))
{
}

WindowUndo::~WindowUndo() = default;

void WindowUndo::run(const QString& text, const std::function<void()>& change)
{
    runStep(text, -1, change);
}

void WindowUndo::runTyping(const std::function<void()>& change)
{
    runStep(mainwindow::tr("Typing"), kTypingId, change);
}

bool WindowUndo::changedSoFar() const
{
    return m_running && m_document.changedSoFar();
}

void WindowUndo::runStep(const QString& text, int mergeId, const std::function<void()>& change)
{
    if (m_running) {
        change();
        return;
    }
    std::vector<CurrentCell> before = currentCells(m_grids);
    m_running = true;
    m_document.beginStep();
    // Runs on success and on failure alike, so m_running is cleared and the document's step is
    // closed even when the change throws.
    const auto finish = [&] {
        m_running = false;
        DocumentStep changes = m_document.endStep();
        if (changes.isEmpty()) {
            return;
        }
        m_stack->push(new WindowStep(text, mergeId, std::move(changes), std::move(before),
                                     currentCells(m_grids), *this));
    };
    try {
        change();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace quillmere
