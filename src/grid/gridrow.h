#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <span>

namespace quillmere {

// Rows of texts that many grid rows show without holding them: a record the
// program computed (the repayment schedule), whose texts are made when a cell is
// drawn or read. Never changed once shared.
class SharedRows {
public:
    virtual ~SharedRows() = default;
    // The text of column col of row index, made for the call.
    virtual QString text(int index, int col) const = 0;
    // Whether row index shows the same texts as row otherIndex of other, in every
    // column, without making them.
    virtual bool sameRow(int index, const SharedRows& other, int otherIndex) const = 0;
};

// One row of a grid: the texts of its cells and the id the grid gave it.
//
// The texts are a plain value, kept side by side in one implicitly shared QString
// with where each ends in front of them, so a row costs about its characters, and
// a copy (what undo keeps, the list as last saved) costs nothing until one of the
// two is written. A row of empty cells holds no string at all.
//
// Some of a row's cells may show a row of SharedRows instead (share): such a cell
// has no text of its own until it is written, which makes the text written its own.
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
    // The text a cell shows: its own, or the one its shared row makes for it. The
    // caller checks the range.
    QString text(int col) const { return shows(col) ? m_shared->text(m_index, col) : cell(col).toString(); }
    // The text a cell holds of its own, valid until the row next changes; empty for
    // a cell that shows its shared row. The caller checks the range.
    QStringView cell(int col) const
    {
        if (m_data.isNull()) {
            return {};
        }
        const std::size_t start = col > 0 ? endOf(col - 1) : 0;
        return QStringView(m_data).sliced(2 * static_cast<qsizetype>(m_cols) + static_cast<qsizetype>(start),
                                          static_cast<qsizetype>(endOf(col) - start));
    }
    // Whether the cell shows the row of SharedRows the row shares.
    bool shows(int col) const { return col < 32 && ((m_sharedCols >> col) & 1U) != 0; }
    // The shared rows and the index of the one the row shows; none for a row whose
    // cells all hold their own texts.
    const SharedRows* shared() const { return m_sharedCols != 0 ? m_shared.get() : nullptr; }
    int sharedIndex() const { return m_index; }
    // Makes the cells firstCol to lastCol (of the first 32) show row index of rows,
    // their own texts gone; the other cells keep theirs, and those that showed another shared row
    // get its texts as their own. The caller checks the range.
    void share(std::shared_ptr<const SharedRows> rows, int index, int firstCol, int lastCol);
    // Whether the cells firstCol to lastCol show the same texts as row index of
    // rows does, made or not.
    bool showsSame(const SharedRows& rows, int index, int firstCol, int lastCol) const;

    // Writes the texts into the cells from col on, which become their own; the
    // caller checks the range. Returns false, changing nothing, when the cells
    // showed them already.
    bool setCells(int col, std::span<const QString> texts);
    bool setCells(int col, std::span<const QStringView> texts);
    // Gives the row cols cells: the first texts stay, cells past the old last column are empty.
    void resize(int cols);
    // Whether both hold the same texts, ids aside. Copies that still share their
    // texts compare at once.
    bool sameTexts(const GridRow& other) const
    {
        if (m_cols != other.m_cols || m_data.size() != other.m_data.size() ||
            m_sharedCols != other.m_sharedCols) {
            return false;
        }
        if (m_sharedCols != 0 && (m_index != other.m_index || m_shared != other.m_shared) &&
            !m_shared->sameRow(m_index, *other.m_shared, other.m_index)) {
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

    // Gives the cells that show their shared row its texts as their own.
    void ownAll();

    QString m_data; // the cells' ends, then their texts; null when every cell is empty
    std::shared_ptr<const SharedRows> m_shared;
    quint64 m_id = 0;
    int m_cols = 0;
    int m_index = 0;
    quint32 m_sharedCols = 0; // bit c: cell c shows row m_index of m_shared
};

} // namespace quillmere

Q_DECLARE_TYPEINFO(quillmere::GridRow, Q_RELOCATABLE_TYPE);
