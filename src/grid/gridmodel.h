#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <span>
#include <vector>

namespace quillmere {

class GridChangeLog;

// The cells of a Grid, every one of them a text, and the item model the view shows.
//
// The header cells (the first fixedRows() rows and fixedCols() columns) are the
// model's header data; the other cells are its items. Writes and appended rows
// are collected and announced to the view in one batch, when control returns to
// the event loop or when flush() is called, so a long run of writes costs the
// view one update instead of one per cell. rowCount() counts only the rows
// announced so far.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);

    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    // Cells by grid position; the caller checks the range.
    const QString& cell(int row, int col) const { return m_cells[offset(row, col)]; }
    void setCell(int row, int col, const QString& text);
    void appendRow(const QString& tabbedText);
    // Appends a row whose cells, from column 0 on, are the fields; fields past the
    // last column are dropped, and columns past the last field stay empty.
    void appendRow(std::span<const QString> fields);
    void removeRowsAt(int row, int count);

    // Rows from row on, put in with the given cells (whole rows, cols() to a row),
    // or taken out with theirs. Undo and redo use them; nothing is noted.
    void insertRowCells(int row, std::vector<QString>&& cells);
    std::vector<QString> takeRowCells(int row, int count);
    // Moves a row to another place, noted when a log is attached.
    void moveRow(int from, int to);
    // Exchanges a cell's text with the given one. Nothing is noted.
    void swapCell(int row, int col, QString& text);

    // While a log is attached, every write, appended, inserted and removed row is
    // noted in it (GridChangeLog). Changing the number of columns is not noted.
    void setChangeLog(GridChangeLog* log) { m_log = log; }
    GridChangeLog* changeLog() const { return m_log; }

    // Announces the pending writes and rows to the view.
    void flush();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::size_t offset(int row, int col) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) +
               static_cast<std::size_t>(col);
    }
    void markDirty(int row, int col);
    void rowAppended();
    void scheduleFlush();
    void resetDirty();

    std::vector<QString> m_cells; // row by row, m_cols to a row
    GridChangeLog* m_log = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_shownRows = 0; // rows announced to the view, header rows included

    bool m_flushScheduled = false;
    int m_dirtyTop = -1; // item rows and columns of the cells written since the last flush
    int m_dirtyBottom = -1;
    int m_dirtyLeft = -1;
    int m_dirtyRight = -1;
    bool m_horizontalHeaderDirty = false;
    int m_verticalHeaderFirst = -1;
    int m_verticalHeaderLast = -1;
};

} // namespace quillmere
