#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace quillmere {

// The texts a grid shows and edits, as a table model: what the grids of the main
// window show of the document, and the plain table of a grid that shows no document.
//
// Its cells are counted as the grid counts them: rows and columns from 0, the
// first fixedRows() rows and fixedCols() columns being header cells. As an item
// model it shows the other cells as its items, the first row's texts as the
// horizontal header and the first column's as the vertical one: Qt::DisplayRole
// gives what a cell draws (a long text cut short, with an ellipsis), Qt::EditRole
// its whole text, Qt::TextAlignmentRole numbers to the right. Every change is
// announced as it is made, and a block of cells or rows written at once as one
// change, so bulk work costs a view one update.
//
// A table decides which of its cells take a text: the document's tables take
// only the cells that hold its data, and refuse a write elsewhere (false, with
// nothing written).
class CellTable : public QAbstractTableModel {
    Q_OBJECT

public:
    // The most characters of a cell a view is given to draw; a longer text is drawn
    // cut there, with an ellipsis. The cell keeps the whole text.
    static constexpr qsizetype kLongestDrawnText = 4000;

    explicit CellTable(QObject* parent = nullptr);

    // The cells, header cells included. The caller checks every row and column given.
    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual QString text(int row, int col) const = 0;
    // Writes a block of cells, rows of width texts each, the first at (row, col).
    virtual bool setTexts(int row, int col, int width, std::span<const QString> texts) = 0;
    // Puts new rows in before row (rows() appends), each filled from column 0 on
    // with its texts; texts past the last column are dropped.
    virtual bool insertTextRows(int row, const QList<QStringList>& rows) = 0;
    virtual bool removeTextRows(int row, int count) = 0;
    // Moves a row to another place; the rows between move up or down by one.
    virtual bool moveTextRow(int from, int to);
    // Gives the table that many columns; a table of fixed columns refuses any other count.
    virtual bool setColumnCount(int cols);
    // The id of a row, given when it came into the table and moving with it (never
    // 0), or 0 for a table whose rows have none; rowOfId gives -1 for an id no row has.
    virtual quint64 rowId(int row) const;
    virtual int rowOfId(quint64 id) const;

    // How many leading rows and columns are header cells (1 and 1 unless set).
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What a view draws of a text, and whether it stands to the right as a number does.
    static QString drawnText(QStringView text);
    static bool looksNumeric(QStringView text);

protected:
    // The cells from (top, left) to (bottom, right) changed.
    void cellsChanged(int top, int left, int bottom, int right);
    // Around putting count rows in before row, and taking count rows out from row on.
    void beginPutRows(int row, int count);
    void endPutRows();
    void beginTakeRows(int row, int count);
    void endTakeRows();
    // Around moving the row at from to the place to (a data row to a data row).
    void beginMoveTextRow(int from, int to);
    void endMoveTextRow();
    // Around a change of every cell at once (the number of columns).
    void beginChangeAll();
    void endChangeAll();

private:
    enum class Announcing { Nothing, Reset, Insert, Remove, Move };
    void beginRowChange(int row, int count, bool reset, Announcing change);
    void endRowChange();
    Announcing m_announcing = Announcing::Nothing;
    bool m_headerRowsMoved = false;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
};

} // namespace quillmere
