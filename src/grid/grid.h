#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <span>

namespace quillmere {

class CellTable;

// A table of texts with a current cell, shown in a QTableView.
//
// The grid shows a table of texts (CellTable): the main window's grids show the
// document's property list, schedule and totals, and a grid given no table shows
// a plain table of its own. Rows and columns count from 0. The first fixedRows()
// rows and fixedCols() columns are header cells: they are drawn as the view's
// headers, stay in view while the grid scrolls, and cannot be selected with the
// mouse. The program writes a cell by moving the current cell (setRow, setCol)
// and setting its text, and writes many at once without moving it (setCells,
// addRows); every write goes to the table, and the view follows it.
//
// Typing never edits a cell by itself: each key that produces a character goes to
// the key press handler, which edits the current cell's text (or nothing, when the
// grid has no handler); a current cell out of view is first scrolled into view. A
// key that is the shortcut of a command of the grid's window (an action added to
// the window or to the grid) is that command's alone and never reaches the
// handler, even while the command is disabled.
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
    // A grid that shows the table from the start (as setTable(table) would, with
    // no table of its own shown first).
    Grid(CellTable& table, QWidget* parent);
    ~Grid() override;

    // The table shown: the grid's own until another is given. A table given
    // must outlive the grid or be given back (setTable(nullptr) shows the own).
    CellTable& table() const { return *m_table; }
    void setTable(CellTable* table);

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

    // The text of the current cell. A cell whose table takes no text there keeps
    // what it shows.
    QString text() const;
    void setText(const QString& text);

    // The text of any cell; the current cell does not move.
    QString textMatrix(int row, int col) const;

    // Each row of a table that gives ids has one of its own (never 0), given when
    // the row comes into the table and never given to another: it moves with the
    // row and stays while its cells are written. rowId throws GridRangeError
    // outside the grid; rowOfId gives -1 when no row has the id.
    quint64 rowId(int row) const;
    int rowOfId(quint64 id) const;

    // Appends a row after the last one. The text is cut at tab characters and the
    // pieces fill the row from column 0 on; pieces past the last column are dropped.
    void addItem(const QString& text);
    // Appends the rows in one step, each filled from column 0 on with its texts.
    void addRows(const QList<QStringList>& rows);
    // Writes a block of cells, rows of `width` texts each, the first at (row, col),
    // in one step; the current cell does not move. A block outside the grid throws
    // GridRangeError and writes nothing.
    void setCells(int row, int col, int width, std::span<const QString> texts);
    // Moves the current cell to (row, col) in one step, and scrolls it into view.
    void setCurrentCell(int row, int col);

    // The row shown at the top of the data cells (the first row under the header
    // rows while the view is scrolled to its top), and scrolling the view so that
    // a row stands there, as far as the rows under it allow. The current cell does
    // not move.
    int firstVisibleRow() const;
    void setFirstVisibleRow(int row);
    // Removes a row; the rows under it move up by one.
    void removeItem(int row);
    // Removes count rows from row on, in one step.
    void removeItems(int row, int count);
    // Moves a row to another place; the rows between move up or down by one.
    void moveItem(int from, int to);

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

    // The rectangle of data cells the user selected (a mouse drag, Shift with the
    // arrow keys), in grid rows and columns; the current cell alone when nothing
    // is selected; an empty rectangle when that is a header cell. Header cells
    // are never part of a selection.
    QRect selectedCells() const;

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
    Grid(CellTable* table, QWidget* parent);
    // Defined in grid.cpp, the only place that uses them, and inlined there: every
    // cell access goes through them.
    inline void checkRow(int row, const char* operation) const;
    inline void checkCol(int col, const char* operation) const;
    [[noreturn]] void refuse(const char* operation) const;
    void followTable();
    void dispatchText(const QString& text);
    bool isCommandShortcut(const QKeyEvent& event) const;
    void showKeyboardContextMenu();
    void afterTableChange();
    void clampCurrent();
    void syncCurrent();
    void applyColWidths();
    void applyHeaderVisibility();
    void applyRowHeight();

    CellTable* m_ownTable;
    CellTable* m_table;
    QList<QMetaObject::Connection> m_tableConnections;
    int m_row = 0;
    int m_col = 0;
    int m_tableChanging = 0;
    bool m_applyingOwnChange = false;
    std::vector<int> m_colWidths; // twips, -1 for the default width
    KeyPressHandler m_keyPress;
};

} // namespace quillmere
