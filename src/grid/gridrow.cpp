/*
 * Lays the texts of a row out in one string, which is built anew when a text changes and is not
 * edited in place. Writing, resizing and sharing go through pack, which reads the old texts from a
 * copy of the row. A bit mask marks which of the first 32 cells take their texts from a shared
 * row; those are packed as empty, and the shared row is let go once no bit is left.
 */
#include "grid/gridrow.h"

#include <algorithm>
#include <vector>

namespace quillmere {

// Builds the row afresh from textOf(col) for each of cols columns; the one
// place that lays the texts out.
template <typename TextOf> void GridRow::pack(int cols, TextOf&& textOf)
{
    // textOf is asked twice for each column, for its length and then for its characters, so both
    // answers must agree.
    qsizetype length = 0;
    for (int c = 0; c < cols; ++c) {
        length += textOf(c).size();
    }
    QString data;
    if (length > 0) {
        // Made at its size: resize would leave room to grow, which a row never does in place.
        data = QString(2 * static_cast<qsizetype>(cols) + length, Qt::Uninitialized);
        // For "ab", "" and "c" the ends are 2, 2 and 3, in six units, and the characters start at
        // unit 6.
        char16_t* ends = reinterpret_cast<char16_t*>(data.data());
        char16_t* chars = ends + 2 * static_cast<std::size_t>(cols);
        std::size_t end = 0;
        for (int c = 0; c < cols; ++c) {
            const QStringView text = textOf(c);
            std::copy_n(text.utf16(), text.size(), chars + end);
            end += static_cast<std::size_t>(text.size());
            *ends++ = static_cast<char16_t>(end & 0xffff);
            *ends++ = static_cast<char16_t>(end >> 16);
        }
    }
    m_data = std::move(data);
    m_cols = cols;
}

GridRow::GridRow(std::span<const QStringView> texts)
{
    pack(static_cast<int>(texts.size()), [&](int c) { return texts[static_cast<std::size_t>(c)]; });
}

GridRow::GridRow(std::span<const QString> texts)
{
    pack(static_cast<int>(texts.size()),
         [&](int c) { return QStringView(texts[static_cast<std::size_t>(c)]); });
}

GridRow GridRow::blank(int cols)
{
    GridRow row;
    row.m_cols = cols;
    return row;
}

template <typename Text> bool GridRow::write(int col, std::span<const Text> texts)
{
    const auto written = [&](int c) {
        return c >= col && c - col < static_cast<int>(texts.size());
    };
    const auto given = [&](int c) {
        return QStringView(texts[static_cast<std::size_t>(c - col)]);
    };
    // A shared cell is compared by the text it shows, so writing that same text leaves it shared.
    bool same = true;
    for (int c = col; same && written(c); ++c) {
        same = shows(c) ? text(c) == given(c) : cell(c) == given(c);
    }
    if (same) {
        return false;
    }
    // The copy keeps the old string alive, so views from old.cell stay valid until pack is done.
    const GridRow old = *this;
    pack(m_cols, [&](int c) { return written(c) ? given(c) : old.cell(c); });
    for (int c = col; written(c) && c < 32; ++c) {
        m_sharedCols &= ~(1U << c);
    }
    if (m_sharedCols == 0) {
        m_shared.reset();
    }
    return true;
}

bool GridRow::setCells(int col, std::span<const QString> texts)
{
    return write(col, texts);
}

bool GridRow::setCells(int col, std::span<const QStringView> texts)
{
    return write(col, texts);
}

void GridRow::resize(int cols)
{
    if (cols == m_cols) {
        return;
    }
    const GridRow old = *this;
    pack(cols, [&](int c) { return c < old.m_cols ? old.cell(c) : QStringView(); });
    // For 5 columns the mask is 31, which keeps bits 0 to 4; a shift by 32 would be undefined.
    if (cols < 32) {
        m_sharedCols &= (1U << cols) - 1;
    }
    if (m_sharedCols == 0) {
        m_shared.reset();
    }
}

void GridRow::ownAll()
{
    if (m_sharedCols == 0) {
        return;
    }
    // The texts are made first, since text() needs the mask and the shared row that are cleared
    // below.
    std::vector<QString> texts(static_cast<std::size_t>(m_cols));
    for (int c = 0; c < m_cols; ++c) {
        texts[static_cast<std::size_t>(c)] = text(c);
    }
    m_sharedCols = 0;
    m_shared.reset();
    pack(m_cols, [&](int c) { return QStringView(texts[static_cast<std::size_t>(c)]); });
}

void GridRow::share(std::shared_ptr<const SharedRows> rows, int index, int firstCol, int lastCol)
{
    // A row can point to one shared row at a time, so cells showing another take its texts before
    // it is replaced.
    if (m_sharedCols != 0 && (rows != m_shared || index != m_index)) {
        ownAll();
    }
    quint32 cols = 0;
    for (int c = firstCol; c <= lastCol && c < 32; ++c) {
        cols |= 1U << c;
    }
    if (!m_data.isNull()) {
        const GridRow old = *this;
        pack(m_cols, [&](int c) { return c < 32 && ((cols >> c) & 1U) != 0 ? QStringView() : old.cell(c); });
    }
    m_shared = std::move(rows);
    m_index = index;
    m_sharedCols |= cols;
}

bool GridRow::showsSame(const SharedRows& rows, int index, int firstCol, int lastCol) const
{
    for (int c = firstCol; c <= lastCol; ++c) {
        if (!shows(c)) {
            return false;
        }
    }
    // sameRow compares every column, so a difference outside the range also gives false.
    return (m_shared.get() == &rows && m_index == index) || m_shared->sameRow(m_index, rows, index);
}

} // namespace quillmere
