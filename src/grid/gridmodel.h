#pragma once

#include "grid/cellrows.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <span>
#include <vector>

namespace quillmere {

class GridChangeLog;

// Rows out of a grid for a while (undo keeps them): their cells and their ids.
struct TakenRows {
    CellRows cells;
    QList<quint64> ids;
};

// The cells of a Grid, every one of them a text, and the item model the view shows.
// The texts are kept compactly, row by row (CellRows).
//
// The header cells (the first fixedRows() rows and fixedCols() columns) are the
// model's header data; the other cells are its items. Every change is announced
// to the view as it is made; a block of cells written at once (setCells) and
// rows appended at once (appendRows) are announced as one change, so bulk work
// costs the view one update.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return m_rows; }
    int cols() const { return m_cells.cols(); }
    void setRows(int rows);
    void setCols(int cols);

    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    // The id of a row: given to it when it came into the grid, unique among the
    // grid's rows for the grid's life, kept while the row moves or its cells change.
    // The caller checks the range.
    quint64 rowId(int row) const { return m_ids[row]; }
    // The row that has the id; -1 when none has it.
    int rowOfId(quint64 id) const { return static_cast<int>(m_ids.indexOf(id)); }

    // Cells by grid position, valid until the cells next change; the caller checks
    // the range.
    QStringView cell(int row, int col) const { return m_cells.cell(row, col); }
    // Every cell; a copy shares their texts until either is changed.
    const CellRows& cells() const { return m_cells; }
    void setCell(int row, int col, QStringView text);
    // Writes a block of cells: rows of `width` texts each, the first at (row, col).
    void setCells(int row, int col, int width, std::span<const QString> texts);
    void appendRow(const QString& tabbedText);
    // Appends a row whose cells, from column 0 on, are the fields; fields past the
    // last column are dropped, and columns past the last field stay empty.
    void appendRow(std::span<const QString> fields);
    // Appends fields.size() / perRow rows at once, each from perRow of the fields
    // as appendRow takes them.
    void appendRows(std::span<const QString> fields, int perRow);
    // Appends count rows at once, fill writing the cols() cells of each.
    void appendRows(int count, const std::function<void(int index, std::span<QString> cells)>& fill);
    // Appends the rows, which have cols() cells each.
    void appendRows(CellRows&& rows);
    void removeRowsAt(int row, int count);

    // Rows from row on, put in with the given cells (whole rows, cols() to a row)
    // and ids, or taken out with theirs. Undo and redo use them; nothing is noted.
    void insertRowCells(int row, TakenRows&& rows);
    TakenRows takeRowCells(int row, int count);
    // Moves a row to another place, noted when a log is attached.
    void moveRow(int from, int to);
    // Exchanges a cell's text with the given one. Nothing is noted.
    void swapCell(int row, int col, QString& text);
    // Exchanges the texts of a block of cells, rows of cells.cols() texts from
    // (row, col) on, with the given ones. Nothing is noted.
    void swapCells(int row, int col, CellRows& cells);

    // While a log is attached, every write, appended, inserted and removed row is
    // noted in it (GridChangeLog). Changing the number of columns is not noted.
    void setChangeLog(GridChangeLog* log) { m_log = log; }
    GridChangeLog* changeLog() const { return m_log; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A copy of the texts of a block of cells.
    CellRows blockOf(int row, int col, int width, int count) const;
    // Takes rows out, announced to the view; nothing is noted.
    TakenRows removeRows(int row, int count);
    // Announces a change of the cells from (top, left) to (bottom, right) to the view.
    void cellsChanged(int top, int left, int bottom, int right);
    template <typename Fill> void appendRowsWith(int count, Fill&& fill);

    CellRows m_cells;
    QList<quint64> m_ids; // one for each row of m_cells
    quint64 m_lastId = 0;
    GridChangeLog* m_log = nullptr;
    int m_rows = 0; // the rows the view was told of: m_cells.rows() but while rows go in or out
    int m_fixedRows = 1;
    int m_fixedCols = 1;
};

} // namespace quillmere
