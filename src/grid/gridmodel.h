#pragma once

#include "grid/gridchangelog.h"
#include "grid/gridrow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <span>

namespace quillmere {

// The cells of a Grid, row by row (GridRow), and the item model the view shows.
//
// The header cells (the first fixedRows() rows and fixedCols() columns) are the
// model's header data; the other cells are its items. Every change is announced
// to the view as it is made; a block of cells written at once (setCells) and
// rows put in at once (insertNewRows) are announced as one change, so bulk work
// costs the view one update.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The most characters of a cell the view is given to draw; a longer text is
    // drawn cut there, with an ellipsis. The cell keeps the whole text.
    static constexpr qsizetype kLongestDrawnText = 4000;

    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return static_cast<int>(m_rows.size()); }
    int cols() const { return m_cols; }
    // Rows made or taken away at the end are noted; changing the number of columns is not.
    void setRows(int rows);
    void setCols(int cols);

    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    // The caller checks the range of every row and column given below.
    quint64 rowId(int row) const { return m_rows[row].id(); }
    int rowOfId(quint64 id) const;

    // A cell's own text, valid until the cells next change (GridRow::cell).
    QStringView cell(int row, int col) const { return m_rows[row].cell(col); }
    // The text a cell shows, its own or made by its shared row.
    QString text(int row, int col) const { return m_rows[row].text(col); }
    const GridRow& rowAt(int row) const { return m_rows[row]; }
    // Every row; a copy shares their texts until either is changed.
    const QList<GridRow>& allRows() const { return m_rows; }
    void setCell(int row, int col, QStringView text);
    // Writes a block of cells: rows of `width` texts each, the first at (row, col).
    void setCells(int row, int col, int width, std::span<const QString> texts);
    // Puts new rows in before row (rows() appends), each with a new id; a row with
    // more cells than cols() loses the last, one with fewer gets empty ones.
    void insertNewRows(int row, QList<GridRow> rows);
    // Makes the cells firstCol to lastCol of count rows from row on show the rows
    // of shared from firstIndex on, one each; rows that show the same texts
    // already are left as they are.
    void shareCells(int row, int count, int firstCol, int lastCol,
                    const std::shared_ptr<const SharedRows>& shared, int firstIndex);
    void removeRowsAt(int row, int count);
    void moveRow(int from, int to);

    // While a log is attached, every write and every row put in, taken out or
    // moved is noted in it.
    void setChangeLog(GridChangeLog* log) { m_log = log; }
    // Replays a finished log backwards or forwards. The cells must be as the
    // change left them (undo) or found them (redo); nothing is noted.
    void undo(GridChangeLog& log);
    void redo(GridChangeLog& log);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Rows put in and taken out, announced to the view; nothing is noted.
    void putRows(int row, QList<GridRow> rows);
    QList<GridRow> takeRows(int row, int count);
    void moveUnnoted(int from, int to);
    // Exchanges a cell's text, or the rows of a block of cells from (row, col) on,
    // with the given ones.
    void swapCell(int row, int col, GridChangeLog::Note& note);
    void swapRows(int row, int col, int width, QList<GridRow>& rows);
    // Announces a change of the cells from (top, left) to (bottom, right) to the view.
    void cellsChanged(int top, int left, int bottom, int right);
    // Whether a cell shows the text.
    bool shows(int row, int col, QStringView text) const;
    // Notes the text, or the shared row, a cell shows before it is written.
    void noteCell(int row, int col);

    QList<GridRow> m_rows;
    GridChangeLog* m_log = nullptr;
    quint64 m_lastId = 0;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
};

} // namespace quillmere
