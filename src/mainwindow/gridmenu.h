#pragma once

class QAction;

namespace quillmere {

class Grid;

// The context menu of a grid of the main window: a right click, the menu key or
// Shift+F10 opens it. It lists commands of the window in sections, in this order,
// with a line between sections that hold commands.
enum class GridMenuSection {
    History,   // Undo, Redo
    Clipboard, // Copy, Paste
    Rows,      // the rows of the property list
    Other,     // anything else, last
};

// Adds a command to a grid's context menu, after those already in its section.
// The action stays the window's (its parent and QWidget::addAction of the window,
// which makes its shortcut work wherever the focus is in the window); the menu
// only shows it.
void addToGridMenu(Grid& grid, GridMenuSection section, QAction* action);

} // namespace quillmere
