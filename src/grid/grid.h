#pragma once

#include "grid/gridrow.h"

#include <QList>
#include <QRect>
#include <QStringView>
#include <QTableView>

#include <functional>
#include <memory>
#include <span>

namespace quillmere {

class GridChangeLog;
class GridModel;

// A table of plain texts with a current cell, shown in a QTableView.
//
// The grid holds every cell, header cells included, as text. Rows and columns
// count from 0. The first fixedRows() rows and fixedCols() columns are header
// cells: they are drawn as the view's headers, stay in view while the grid
// scrolls, and cannot be selected with the mouse. The program writes a cell by
// moving the current cell (setRow, setCol) and setting its text, and writes many
// at once without moving it (setCells, addRows), so a command that rewrites
// thousands of rows costs the view one update; the view follows every change as
// it is made.
//
// Typing never edits a cell by itself: each key that produces a character goes to
// the key press handler, which edits the current cell's text (or nothing, when the
// grid has no handler). A key that is the shortcut of a command of the grid's
// window (an action added to the window or to the grid) is that command's alone
// and never reaches the handler, even while the command is disabled.
//
// The grid's context menu (right click, the menu key, Shift+F10) lists the actions
// added to the grid (see mainwindow/gridmenu.h).
class Grid : public QTableView {
    Q_OBJECT

public:
    // Receives one character code at a time as a signed 16-bit number; setting it
    // to 0 discards the key.
    using KeyPressHandler = std::function<void(qint16& keyAscii)>;

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);

    // The current cell. Setting a row or column outside the grid throws
    // GridRangeError; no text changes.
    int row() const;
    void setRow(int row);
    int col() const;
    void setCol(int col);

    // The text of the current cell.
    QString text() const;
    void setText(const QString& text);

    // The text of any cell; the current cell does not move.
    QString textMatrix(int row, int col) const;
    // A cell's own text without a copy, for code that reads every cell of a long
    // list; valid until the grid next changes. A cell that shows a shared row (see
    // shareCells) has no text of its own: it gives the empty view, and its text is
    // read with textMatrix.
    QStringView cellText(int row, int col) const;
    // Every row, header rows included. A copy costs almost nothing: it shares the
    // rows' texts until the grid changes them.
    const QList<GridRow>& allRows() const;

    // Each row has an id of its own (never 0), given when the row comes into the grid (added,
    // inserted, pasted, or made by setRows) and never given to another row of the
    // grid: it moves with the row, stays while its cells are written, and comes
    // back with the row when undo puts a removed row back (or redo an inserted
    // one). rowId throws GridRangeError outside the grid; rowOfId gives -1 when no
    // row has the id.
    quint64 rowId(int row) const;
    int rowOfId(quint64 id) const;

    // Appends a row after the last one. The text is cut at tab characters and the
    // pieces fill the row from column 0 on; pieces past the last column are dropped.
    void addItem(const QString& text);
    // Appends the rows in one step, each with a new id. A row's texts fill it from
    // column 0 on; texts past the last column are dropped, and the cells after the
    // last text stay empty.
    void addRows(QList<GridRow> rows);
    // Writes a block of cells, rows of `width` texts each, the first at (row, col),
    // in one step; the current cell does not move. A block outside the grid throws
    // GridRangeError and writes nothing.
    void setCells(int row, int col, int width, std::span<const QString> texts);

    // Shared rows: cells that show the rows of a record the program computed
    // (SharedRows), whose texts are made only when a cell is drawn or read (text,
    // textMatrix). Writing such a cell (setText, setCells) makes the text written
    // its own. shareCells makes the cells firstCol to lastCol of count rows from
    // row on show the rows of shared from firstIndex on, one row each, in one step;
    // the other cells of those rows keep their texts, and rows that show the same
    // texts already are not written. Only the first 32 columns can share. A block
    // outside the grid throws GridRangeError and writes nothing. Rows added with
    // addRows may share too (GridRow::share).
    void shareCells(int row, int count, int firstCol, int lastCol,
                    const std::shared_ptr<const SharedRows>& shared, int firstIndex);
    // The shared rows a cell shows and the index of its row there; none for a cell
    // that holds its own text.
    const SharedRows* sharedRow(int row, int col, int* index) const;
    // Moves the current cell to (row, col) in one step.
    void setCurrentCell(int row, int col);
    // Removes a row; the rows under it move up by one.
    void removeItem(int row);
    // Removes count rows from row on, in one step.
    void removeItems(int row, int count);
    // Inserts a row before the given one (rows() appends), cut at tabs as addItem does.
    void insertItem(int row, const QString& text);
    // Moves a row to another place; the rows between move up or down by one.
    void moveItem(int from, int to);

    // Undo: while a log is attached, every change of the cells and rows is noted in
    // it. undoChange and redoChange replay a finished log backwards and forwards;
    // the current cell stays where it is as far as the rows allow.
    void setChangeLog(GridChangeLog* log);
    void undoChange(GridChangeLog& log);
    void redoChange(GridChangeLog& log);

    // Column widths in twips. A column whose width was never set keeps the
    // grid's default width.
    void setColWidth(int col, int twips);
    int colWidth(int col) const;
    static constexpr int kDefaultColWidthTwips = 855;
    static constexpr int kRowHeightTwips = 240;

    // How many leading rows and columns are header cells (0 or more; 1 and 1 by default).
    int fixedRows() const;
    void setFixedRows(int rows);
    int fixedCols() const;
    void setFixedCols(int cols);

    void setKeyPressHandler(KeyPressHandler handler);

    // The view is always up to date with the cells and the current cell; flush is
    // kept for callers that bring it up to date before they look at it.
    void flush();

    // The rectangle of data cells the user selected (a mouse drag, Shift with the
    // arrow keys), in grid rows and columns; the current cell alone when nothing
    // is selected; an empty rectangle when that is a header cell. Header cells
    // are never part of a selection.
    QRect selectedCells() const;

    // The own texts of count cells of a row from firstCol on, as cellText reads
    // them, for code that reads whole rows of a long list: the range is checked once.
    void readRow(int row, int firstCol, int count, QStringView* texts) const;

signals:
    // The current cell or the number of rows may have changed: sent when the program
    // or the user moved it.
    void currentCellChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // A cell whose text is cut short shows it whole as its tooltip.
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Typing is the key press handler's alone: no type-ahead search.
    void keyboardSearch(const QString& search) override;

private:
    // Defined in grid.cpp, the only place that uses them, and inlined there: every
    // cell access goes through them.
    inline void checkRow(int row, const char* operation) const;
    inline void checkCol(int col, const char* operation) const;
    void dispatchText(const QString& text);
    bool isCommandShortcut(const QKeyEvent& event) const;
    void showKeyboardContextMenu();
    void afterReplay();
    void clampCurrent();
    void syncCurrent();
    void applyColWidths();
    void applyHeaderVisibility();
    void applyRowHeight();

    GridModel* m_model;
    int m_row = 0;
    int m_col = 0;
    bool m_applyingOwnChange = false;
    std::vector<int> m_colWidths; // twips, -1 for the default width
    KeyPressHandler m_keyPress;
};

} // namespace quillmere
