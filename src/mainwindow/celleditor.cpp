/*
 * Lays one line edit at a time over the grid's current cell and hands changed text to the write
 * callback. open() notes the cell in m_row and m_col and installs the event filter; Enter, Escape,
 * a command's shortcut and the loss of focus all end in close(). A non-null m_editor blocks a
 * second open, and close() clears it first, so that a nested call returns at once. emptySelected()
 * needs no editor but writes through the same callback.
 */
#include "mainwindow/celleditor.h"

#include "grid/grid.h"
#include "mainwindow/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace quillmere {

namespace {

// Whether a command of the window (an action, a button's mnemonic) has these keys.
bool isShortcutOf(const QWidget& window, const QKeySequence& pressed)
{
    // The search takes in nested children too; a disabled action is passed over, so its keys do
    // not close the editor.
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            return true;
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && button->shortcut() == pressed) {
            return true;
        }
    }
    return false;
}

} // namespace

CellEditor::CellEditor(Grid& grid, Editable editable, Write write, QObject* parent)
    : QObject(parent), m_grid(grid), m_editable(std::move(editable)), m_write(std::move(write))
{
    connect(&grid, &Grid::doubleClicked, this, [this] { open(); });
}

void CellEditor::open()
{
    const int row = m_grid.row();
    const int col = m_grid.col();
    if (m_editor || row < m_grid.fixedRows() || col < m_grid.fixedCols() || !m_editable(row, col)) {
        return;
    }
    // The grid's numbers count the fixed cells, the model's do not: with one fixed row and column,
    // cell (3, 2) is index (2, 1).
    const QModelIndex index = m_grid.model()->index(row - m_grid.fixedRows(), col - m_grid.fixedCols());
    // Scrolled first, as visualRect() below gives the cell's place at that moment.
    m_grid.scrollTo(index);
    m_row = row;
    m_col = col;
    m_editor = new QLineEdit(m_grid.viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrame(false);
    m_editor->setFont(m_grid.font());
    // A QLineEdit's default limit of 32767 characters would cut a longer text, and close() would
    // then write the cut text as a change.
    m_editor->setMaxLength(std::numeric_limits<int>::max());
    m_editor->setText(m_grid.textMatrix(row, col));
    m_editor->selectAll();
    m_editor->setGeometry(m_grid.visualRect(index));
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { close(true); });
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void CellEditor::close(bool commit)
{
    if (!m_editor) {
        return;
    }
    QLineEdit* editor = m_editor;
    // Cleared before hide(): hiding a focused editor can emit editingFinished, and the close(true)
    // it calls would commit what Escape had just cancelled.
    m_editor = nullptr;
    const QString text = editor->text();
    const bool hadFocus = editor->hasFocus();
    editor->removeEventFilter(this);
    editor->hide();
    // Not deleted at once, since this may run inside one of the editor's own events or signals.
    editor->deleteLater();
    if (hadFocus) {
        m_grid.setFocus(Qt::OtherFocusReason);
    }
    // A cell that is gone (the rows removed meanwhile) takes nothing.
    if (m_row >= m_grid.rows() || m_col >= m_grid.cols()) {
        return;
    }
    if (commit && text != m_grid.textMatrix(m_row, m_col)) {
        m_write(mainwindow::tr("Edit Cell"), {{m_row, m_col, text}});
    }
}

void CellEditor::emptySelected()
{
    const QRect cells = m_grid.selectedCells();
    QList<CellText> emptied;
    for (int row = cells.top(); row <= cells.bottom(); ++row) {
        for (int col = cells.left(); col <= cells.right(); ++col) {
            // Cells already empty are left out, so a selection with nothing to empty writes
            // nothing.
            if (m_editable(row, col) && !m_grid.textMatrix(row, col).isEmpty()) {
                emptied.append({row, col, QString()});
            }
        }
    }
    if (!emptied.isEmpty()) {
        m_write(mainwindow::tr("Delete Contents"), emptied);
    }
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close(false);
            return true;
        }
        // Enter is the editor's: it never reaches the grid as a typed key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            close(true);
            return true;
        }
    }
    // Escape belongs to the editor while it is open, before any shortcut, and so do
    // the keys the editor uses itself (Ctrl+C, Ctrl+Z...). Any other shortcut, as
    // Alt+E or Ctrl+S, commits the text first, then runs on the cell that holds it.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override has Qt send Escape on as a KeyPress, which the branch above turns
        // into close(false).
        if (key->key() == Qt::Key_Escape) {
            key->accept();
            return true;
        }
        const bool command =
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
            (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
        if (!command) {
            return false;
        }
        // Called directly because returning true keeps the event from the editor; it accepts the
        // keys it uses. An event still unaccepted leaves the shortcut free to run after
        // close(true).
        static_cast<QObject*>(m_editor)->event(event);
        if (!key->isAccepted() && isShortcutOf(*m_grid.window(), QKeySequence(key->keyCombination()))) {
            close(true);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillmere
