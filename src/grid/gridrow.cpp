#include "grid/gridrow.h"

namespace quillmere {

// Builds the row afresh from textOf(col) for each of cols columns; the one
// place that lays the texts out.
template <typename TextOf> void GridRow::pack(int cols, TextOf&& textOf)
{
    qsizetype length = 0;
    for (int c = 0; c < cols; ++c)
        length += textOf(c).size();
    QString data;
    if (length > 0) {
        data.reserve(2 * static_cast<qsizetype>(cols) + length);
        std::size_t end = 0;
        for (int c = 0; c < cols; ++c) {
            end += static_cast<std::size_t>(textOf(c).size());
            data.append(QChar(static_cast<char16_t>(end & 0xffff)));
            data.append(QChar(static_cast<char16_t>(end >> 16)));
        }
        for (int c = 0; c < cols; ++c)
            data.append(textOf(c));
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

namespace {

template <typename Text> bool holds(const GridRow& row, int col, std::span<const Text> texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (row.cell(col + static_cast<int>(i)) != texts[i])
            return false;
    }
    return true;
}

} // namespace

bool GridRow::setCells(int col, std::span<const QString> texts)
{
    if (holds(*this, col, texts))
        return false;
    const GridRow old = *this;
    pack(m_cols, [&](int c) {
        return c >= col && c - col < static_cast<int>(texts.size())
                   ? QStringView(texts[static_cast<std::size_t>(c - col)])
                   : old.cell(c);
    });
    return true;
}

bool GridRow::setCells(int col, std::span<const QStringView> texts)
{
    if (holds(*this, col, texts))
        return false;
    const GridRow old = *this;
    pack(m_cols, [&](int c) {
        return c >= col && c - col < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(c - col)]
                                                                    : old.cell(c);
    });
    return true;
}

void GridRow::resize(int cols)
{
    if (cols == m_cols)
        return;
    const GridRow old = *this;
    pack(cols, [&](int c) { return c < old.m_cols ? old.cell(c) : QStringView(); });
}

} // namespace quillmere
