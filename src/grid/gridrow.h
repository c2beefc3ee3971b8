#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <initializer_list>
#include <span>

namespace quillmere {

// One row of a grid: the texts of its cells and the id the grid gave it.
//
// The texts are a plain value, kept side by side in one implicitly shared QString
// with where each ends in front of them, so a row costs about its characters, and
// a copy (what undo keeps, the list as last saved) costs nothing until one of the
// two is written. A row of empty cells holds no string at all.
class GridRow {
public:
    GridRow() = default;
    // A row of the texts, from column 0 on.
    explicit GridRow(std::span<const QStringView> texts);
    explicit GridRow(std::span<const QString> texts);
    GridRow(std::initializer_list<QStringView> texts)
        : GridRow(std::span<const QStringView>(texts.begin(), texts.size()))
    {
    }
    // A row of cols empty cells.
    static GridRow blank(int cols);

    int cols() const { return m_cols; }
    // The text of a cell, valid until the row next changes; the caller checks the range.
    QStringView cell(int col) const
    {
        if (m_data.isNull()) {
            return {};
        }
        const std::size_t start = col > 0 ? endOf(col - 1) : 0;
        return QStringView(m_data).sliced(2 * static_cast<qsizetype>(m_cols) + static_cast<qsizetype>(start),
                                          static_cast<qsizetype>(endOf(col) - start));
    }
    // Writes the texts into the cells from col on; the caller checks the range.
    // Returns false, changing nothing, when the cells held them already.
    bool setCells(int col, std::span<const QString> texts);
    bool setCells(int col, std::span<const QStringView> texts);
    // Gives the row cols cells: the first texts stay, cells past the old last column are empty.
    void resize(int cols);
    // Whether both hold the same texts, ids aside. Copies that still share their
    // texts compare at once.
    bool sameTexts(const GridRow& other) const
    {
        if (m_cols != other.m_cols || m_data.size() != other.m_data.size()) {
            return false;
        }
        return m_data.constData() == other.m_data.constData() || m_data == other.m_data;
    }

    // 0 until the row is in a grid.
    quint64 id() const { return m_id; }
    void setId(quint64 id) { m_id = id; }

private:
    // Each end is two UTF-16 units, low and high, counted from the start of the texts.
    std::size_t endOf(int col) const
    {
        return static_cast<std::size_t>(m_data[2 * static_cast<qsizetype>(col)].unicode()) |
               static_cast<std::size_t>(m_data[2 * static_cast<qsizetype>(col) + 1].unicode()) << 16;
    }
    template <typename TextOf> void pack(int cols, TextOf&& textOf);
    template <typename Text> bool write(int col, std::span<const Text> texts);

    QString m_data; // the cells' ends, then their texts; null when every cell is empty
    quint64 m_id = 0;
    int m_cols = 0;
};

} // namespace quillmere

Q_DECLARE_TYPEINFO(quillmere::GridRow, Q_RELOCATABLE_TYPE);
