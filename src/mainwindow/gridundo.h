#pragma once

#include "mainwindow/windowstate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QUndoStack;

namespace quillmere {

class Grid;
class GridChangeLog;

// The undo history of the main window's grids.
//
// Every change of the grids runs through run(): whatever it writes into the cells
// and rows of any of the grids, from its start to its end, becomes one step of the
// history, and undoing that step gives back every text, every row and the current
// cell of each grid exactly as they were before it. A change that ends with an
// exception is a step too, of what it wrote before it failed; a change that writes
// nothing (or only the texts the cells already held) adds no step.
//
// The history records writes as they happen rather than copying the grids, so a
// step costs time and memory in proportion to what it changed: retyping one
// "Extra" cell of a 32,767-month schedule notes one cell, however long the grid.
class GridUndo : public QObject {
    Q_OBJECT

public:
    GridUndo(std::vector<Grid*> grids, QObject* parent = nullptr);
    ~GridUndo() override;

    QUndoStack& stack() const { return *m_stack; }

    // Runs change as one undo step shown as text ("Undo <text>"). A run inside a
    // running change is part of the outer step.
    void run(const QString& text, const std::function<void()>& change);

    // The same for a typed character or backspace: consecutive typing into the same
    // cell of the same grid joins one step.
    void runTyping(const std::function<void()>& change);

    // The window's state beside the texts. A change sets it while it runs; the step
    // keeps it as it was before and after, and undo and redo give it back. A change
    // that sets another state is a step even when it writes no text.
    const WindowState& state() const { return m_state; }
    void setState(WindowState state);

    // Called at the end of every change, as part of its step, so that the window
    // can bring what follows from the texts into line (the schedule of a property
    // that is no longer the first).
    void setSettle(std::function<void()> settle) { m_settle = std::move(settle); }

    // Whether the change running now has written any text so far.
    bool changedSoFar() const;

signals:
    // A step was added, undone or redone, and it changed the given grid.
    void gridChanged(Grid* grid);
    // Undo or redo gave back another state.
    void stateRestored();

private:
    friend class GridStep;
    void runStep(const QString& text, int mergeId, const std::function<void()>& change);
    void restoreState(const WindowState& state);

    QUndoStack* m_stack;
    std::vector<Grid*> m_grids;
    bool m_running = false;
    WindowState m_state;
    std::function<void()> m_settle;
    std::vector<const GridChangeLog*> m_logs; // those of the change running now
};

} // namespace quillmere
