#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

#include <QLineEdit>

namespace quillmere {

class Grid;

// Editing a cell as people expect, beside the keys that type into it: open() (the
// window's Edit Cell, F2, or a double click) puts an editor over the current cell
// with its text selected, where any character can be typed and the caret moved;
// Enter or Tab commits, Escape cancels, and leaving the editor commits.
// emptySelected() (the window's Delete Contents) empties the selected cells. Both act
// only on the cells that editable allows, and write through write, which the window
// runs as one undo step; while no editor is open the grid's keys are as before.
class CellEditor : public QObject {
    Q_OBJECT

public:
    // Where a cell may be edited; how a set of cells is written (row, column, text).
    using Editable = std::function<bool(int row, int col)>;
    struct CellText {
        int row;
        int col;
        QString text;
    };
    using Write = std::function<void(const QString& stepName, const QList<CellText>& cells)>;

    CellEditor(Grid& grid, Editable editable, Write write, QObject* parent);

    // The open editor, or nullptr.
    QLineEdit* editor() const { return m_editor; }

    // Opens the editor on the current cell, when that cell may be edited.
    void open();
    // Empties the selected cells that may be edited, in one step.
    void emptySelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close(bool commit);

    Grid& m_grid;
    Editable m_editable;
    Write m_write;
    QPointer<QLineEdit> m_editor;
    int m_row = -1;
    int m_col = -1;
};

} // namespace quillmere
