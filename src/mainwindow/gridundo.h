#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QUndoStack;

namespace quillmere {

class Grid;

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

signals:
    // A step was added, undone or redone, and it changed the given grid.
    void gridChanged(Grid* grid);

private:
    void runStep(const QString& text, int mergeId, const std::function<void()>& change);

    QUndoStack* m_stack;
    std::vector<Grid*> m_grids;
    bool m_running = false;
};

} // namespace quillmere
