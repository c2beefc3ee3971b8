/*
 * Builds the window's actions for undo, redo, save and the property list, and puts all but Save
 * into the grid's context menu. Undo and Redo act on the undo stack directly and follow its
 * signals. A list command instead runs through the window's history under its own menu text, which
 * makes it a step of its own. After such a command, and whenever the current cell changes, the
 * list actions are enabled or disabled to suit the current row.
 */
#include "mainwindow/windowcommands.h"

#include "grid/grid.h"
#include "mainwindow/gridmenu.h"
#include "mainwindow/propertylist.h"
#include "mainwindow/texts.h"
#include "mainwindow/windowundo.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

namespace quillmere {

// The document is captured by reference in the delete command, so it must outlive these actions;
// save is copied, so the caller's function object need not.
WindowCommands::WindowCommands(QWidget& window, WindowUndo& undo, Grid& info, Document& document,
                               const std::function<void()>& save)
    : QObject(&window), m_window(window), m_history(undo), m_info(info)
{
    // Undo and Redo name the step they would undo or redo ("Undo Expand"): each
    // language words that its own way ("Auflisten rückgängig machen").
    QUndoStack& stack = undo.stack();
    m_undo = new QAction(mainwindow::tr("Undo"), &window);
    m_undo->setObjectName(QStringLiteral("actionUndo"));
    m_undo->setShortcuts(QKeySequence::Undo);
    // The stack's signals tell only of changes, so the state at the start has to be set by hand.
    m_undo->setEnabled(stack.canUndo());
    connect(m_undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(&stack, &QUndoStack::canUndoChanged, m_undo, &QAction::setEnabled);
    // A step named "Move Up" gives "Undo Move Up". With nothing left to undo the stack sends an
    // empty text, and the plain word returns.
    connect(&stack, &QUndoStack::undoTextChanged, m_undo, [this](const QString& step) {
        m_undo->setText(step.isEmpty() ? mainwindow::tr("Undo") : mainwindow::tr("Undo %1").arg(step));
    });
    m_redo = new QAction(mainwindow::tr("Redo"), &window);
    m_redo->setObjectName(QStringLiteral("actionRedo"));
    m_redo->setShortcuts(QKeySequence::Redo);
    m_redo->setEnabled(stack.canRedo());
    connect(m_redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::canRedoChanged, m_redo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::redoTextChanged, m_redo, [this](const QString& step) {
        m_redo->setText(step.isEmpty() ? mainwindow::tr("Redo") : mainwindow::tr("Redo %1").arg(step));
    });
    window.addAction(m_undo);
    window.addAction(m_redo);

    m_save = new QAction(mainwindow::tr("Save"), &window);
    m_save->setObjectName(QStringLiteral("actionSave"));
    m_save->setShortcuts(QKeySequence::Save);
    // Saving does not go through the history, so it adds no step to undo.
    connect(m_save, &QAction::triggered, this, [save] { save(); });
    window.addAction(m_save);

    m_newProperty = listCommand("actionNewProperty", mainwindow::tr("New Property"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &quillmere::newProperty);
    // Deleting needs the document besides the grid, so a lambda supplies it and gives the command
    // the same form as the others.
    m_deleteProperty = listCommand("actionDeleteProperty", mainwindow::tr("Delete Property"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
                                   [&document](Grid& grid) { deleteCurrentProperty(grid, document); });
    m_moveUp = listCommand("actionMoveUp", mainwindow::tr("Move Up"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), &movePropertyUp);
    m_moveDown = listCommand("actionMoveDown", mainwindow::tr("Move Down"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), &movePropertyDown);
    m_moveToTop = listCommand("actionMoveToTop", mainwindow::tr("Move to Top"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Home), &movePropertyToTop);
    // The menus' texts are short; what the commands are for is in their tooltips.
    m_moveToTop->setToolTip(
        mainwindow::tr("Makes this property the first one, which Calculate Payment and Expand work on"));
    m_newProperty->setToolTip(mainwindow::tr("Adds an empty property at the end of the list"));
    m_deleteProperty->setToolTip(mainwindow::tr("Removes the property of the current row"));

    addToGridMenu(info, GridMenuSection::History, m_undo);
    addToGridMenu(info, GridMenuSection::History, m_redo);
    for (QAction* action : {m_newProperty, m_deleteProperty, m_moveUp, m_moveDown, m_moveToTop}) {
        addToGridMenu(info, GridMenuSection::Rows, action);
    }

    connect(&info, &Grid::currentCellChanged, this, &WindowCommands::updateListCommands);
    // Sets the first state, as no signal has come yet. It must follow the creation of the list
    // actions, because it uses their pointers.
    updateListCommands();
}

// Makes one action that runs a command on the property list as a named step. The command is moved
// into the handler, which keeps it for as long as the connection lasts. The text serves twice, as
// menu entry and as step name, so changing it changes what Undo shows.
QAction* WindowCommands::listCommand(const char* name, const QString& text, const QKeySequence& shortcut,
                                     std::function<void(Grid&)> command)
{
    auto* action = new QAction(text, &m_window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // The shortcut acts while the property list has the focus; the action is the
    // window's, and the list's context menu shows it.
    action->setShortcutContext(Qt::WidgetShortcut);
    m_window.addAction(action);
    connect(action, &QAction::triggered, this, [this, action, command = std::move(command)] {
        m_history.run(action->text(), [this, command] { command(m_info); });
        // The current cell's signal alone is not enough: deleting the first of two properties
        // leaves the cell on the same row number, yet Move Down no longer applies.
        updateListCommands();
    });
    return action;
}

void WindowCommands::updateListCommands()
{
    // A disabled action does not answer its shortcut either. New Property is not touched here,
    // since it needs no current property. With a single property, Delete stays enabled while all
    // three moves are disabled.
    m_deleteProperty->setEnabled(canDeleteProperty(m_info));
    m_moveUp->setEnabled(canMovePropertyUp(m_info));
    m_moveToTop->setEnabled(canMovePropertyUp(m_info));
    m_moveDown->setEnabled(canMovePropertyDown(m_info));
}

} // namespace quillmere
