#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QUndoStack;

namespace quillmere {

class Document;
class Grid;

// The undo history of the main window.
//
// Every change of the document runs through run(): whatever it changes, from its
// start to its end, becomes one step of the history (the document's changes, kept
// as it made them), with the current cell of each grid before and after, and
// undoing that step gives back every text, every row, the plans, the schedule and
// the current cells exactly as they were before it. A change that ends with an
// exception is a step too, of what it changed before it failed; a change that
// changes nothing adds no step.
//
// A step costs time and memory in proportion to what it changed: retyping one
// "Extra" cell of a 32,767-month schedule keeps one extra, however long the
// schedule.
class WindowUndo : public QObject {
    Q_OBJECT

public:
    WindowUndo(Document& document, std::vector<Grid*> grids, QObject* parent = nullptr);
    ~WindowUndo() override;

    QUndoStack& stack() const { return *m_stack; }

    // Runs change as one undo step shown as text ("Undo <text>"). A run inside a
    // running change is part of the outer step.
    void run(const QString& text, const std::function<void()>& change);

    // The same for a typed character or backspace: consecutive typing into the same
    // cell joins one step.
    void runTyping(const std::function<void()>& change);

    // Whether the change running now has changed anything so far.
    bool changedSoFar() const;

private:
    friend class WindowStep;
    void runStep(const QString& text, int mergeId, const std::function<void()>& change);

    Document& m_document;
    QUndoStack* m_stack;
    std::vector<Grid*> m_grids;
    bool m_running = false;
};

} // namespace quillmere
