/*
 * Keeps each row as a list of texts that may be shorter than the table is wide, and reads the
 * missing cells as empty. Changes to the rows or the column count are made between a begin and an
 * end call, while cell writes are made first and then announced as one block. A call with nothing
 * to do returns true and announces nothing. Row ids come from a counter that only rises, so
 * removing a row does not free its id.
 */
#include "grid/plaintable.h"

#include <algorithm>

namespace quillmere {

PlainTable::PlainTable(QObject* parent) : CellTable(parent) {}

QString PlainTable::text(int row, int col) const
{
    const QStringList& cells = m_rows[row].cells;
    return col < cells.size() ? cells[col] : QString();
}

bool PlainTable::setTexts(int row, int col, int width, std::span<const QString> texts)
{
    if (width <= 0 || texts.empty()) {
        return true;
    }
    // Texts that do not fill a last row are left out: 7 texts at width 3 write 2 rows.
    const int count = static_cast<int>(texts.size() / static_cast<std::size_t>(width));
    bool changed = false;
    for (int r = 0; r < count; ++r) {
        QStringList& cells = m_rows[row + r].cells;
        for (int c = 0; c < width; ++c) {
            const QString& written = texts[static_cast<std::size_t>(r) * width + c];
            // A short list grows only for a text that is not empty: writing "x" at column 4 of a
            // 2-cell list makes it 5 long.
            if (cells.size() <= col + c) {
                if (written.isEmpty()) {
                    continue;
                }
                cells.resize(col + c + 1);
            }
            if (cells[col + c] != written) {
                cells[col + c] = written;
                changed = true;
            }
        }
    }
    if (changed) {
        cellsChanged(row, col, row + count - 1, col + width - 1);
    }
    return true;
}

bool PlainTable::insertTextRows(int row, const QList<QStringList>& rows)
{
    if (rows.isEmpty()) {
        return true;
    }
    beginPutRows(row, static_cast<int>(rows.size()));
    QList<Row> added;
    added.reserve(rows.size());
    for (const QStringList& texts : rows) {
        added.append({texts.mid(0, m_cols), ++m_lastId});
    }
    if (row == this->rows()) {
        m_rows.append(std::move(added));
    } else {
        // Opening the whole gap at once moves the rows behind it once, not once for each new row.
        m_rows.insert(row, added.size(), Row{});
        std::move(added.begin(), added.end(), m_rows.begin() + row);
    }
    endPutRows();
    return true;
}

bool PlainTable::removeTextRows(int row, int count)
{
    if (count <= 0) {
        return true;
    }
    beginTakeRows(row, count);
    m_rows.remove(row, count);
    endTakeRows();
    return true;
}

bool PlainTable::moveTextRow(int from, int to)
{
    if (from == to) {
        return true;
    }
    beginMoveTextRow(from, to);
    m_rows.move(from, to);
    endMoveTextRow();
    return true;
}

bool PlainTable::setColumnCount(int cols)
{
    cols = std::max(cols, 0);
    if (cols == m_cols) {
        return true;
    }
    beginChangeAll();
    // Only longer lists are cut, and their texts are lost: going from 5 columns to 3 and back
    // leaves the last two empty.
    for (Row& row : m_rows) {
        if (row.cells.size() > cols) {
            row.cells.resize(cols);
        }
    }
    m_cols = cols;
    endChangeAll();
    return true;
}

} // namespace quillmere
