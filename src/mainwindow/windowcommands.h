#pragma once

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace quillmere {

class Document;
class Grid;
class WindowUndo;

// The commands of the main window's history and list: Undo and Redo, Save (its
// button's action and standard shortcut), and the commands that manage the
// property list. Each is a QAction of the window (its parent, and added to it with
// QWidget::addAction), shared by the menu bar, the grids' context menus, its
// shortcut and the tests; each has an object name of its own ("actionUndo",
// "actionNewProperty"...).
//
// Undo and Redo work wherever the focus is in the window, as does Save (Ctrl+S).
// The property list commands act on the current row of grdInfo; their shortcuts
// work while grdInfo has the focus, and every one of them is in its context menu.
class WindowCommands : public QObject {
    Q_OBJECT

public:
    WindowCommands(QWidget& window, WindowUndo& undo, Grid& info, Document& document,
                   const std::function<void()>& save);

    QAction* undo() const { return m_undo; }
    QAction* redo() const { return m_redo; }
    QAction* save() const { return m_save; }
    QAction* newProperty() const { return m_newProperty; }
    QAction* deleteProperty() const { return m_deleteProperty; }
    QAction* moveUp() const { return m_moveUp; }
    QAction* moveDown() const { return m_moveDown; }
    QAction* moveToTop() const { return m_moveToTop; }

    // Enables the property list commands that can act on the current row.
    void updateListCommands();

private:
    QAction* listCommand(const char* name, const QString& text, const QKeySequence& shortcut,
                         std::function<void(Grid&)> command);

    QWidget& m_window;
    WindowUndo& m_history;
    Grid& m_info;
    QAction* m_undo;
    QAction* m_redo;
    QAction* m_save;
    QAction* m_newProperty;
    QAction* m_deleteProperty;
    QAction* m_moveUp;
    QAction* m_moveDown;
    QAction* m_moveToTop;
};

} // namespace quillmere
