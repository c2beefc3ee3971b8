#pragma once

#include <QExplicitlySharedDataPointer>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quillmere {

// The texts of rows of cells, the same number of cells to every row, kept
// compactly: a row's texts lie side by side in one block of UTF-16 with their
// lengths in front of them, so a row costs its characters and two bytes a cell,
// not a string object for each cell. A list of a million properties takes little
// more memory than its file.
//
// The rows are held in pieces of a few hundred rows. A copy shares the pieces,
// and a piece is copied only when one of its rows changes while it is shared, so
// a copy kept to compare with later (the list as it was saved) costs almost
// nothing, and comparing with it skips the pieces that are still shared.
class CellRows {
public:
    explicit CellRows(int cols = 0);
    CellRows(const CellRows&);
    CellRows& operator=(const CellRows&);
    CellRows(CellRows&& other) noexcept;
    CellRows& operator=(CellRows&& other) noexcept;
    ~CellRows();

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    // The text of a cell, valid until these rows next change; the caller checks
    // the range.
    QStringView cell(int row, int col) const
    {
        // Reading row after row stays in one piece: its place is kept at hand.
        if (static_cast<unsigned>(row - m_seenFirst) >= m_seenCount) {
            see(row);
        }
        return cellOf(m_seenText, m_seenRows[row - m_seenFirst], m_cols, col);
    }
    // The texts of count cells of a row from firstCol on, as cell() gives them,
    // with the row looked up once; the caller checks the range.
    void readRow(int row, int firstCol, int count, QStringView* texts) const
    {
        if (static_cast<unsigned>(row - m_seenFirst) >= m_seenCount) {
            see(row);
        }
        const std::uint32_t entry = m_seenRows[row - m_seenFirst];
        const bool wide = entry & kWideRecord;
        const char16_t* ends = m_seenText + (entry & ~kWideRecord);
        const char16_t* chars = ends + static_cast<std::size_t>(m_cols) * (wide ? 2 : 1);
        std::size_t start = firstCol > 0 ? endAt(ends, wide, firstCol - 1) : 0;
        for (int c = 0; c < count; ++c) {
            const std::size_t end = endAt(ends, wide, firstCol + c);
            texts[c] = QStringView(chars + start, static_cast<qsizetype>(end - start));
            start = end;
        }
    }
    // Writes a cell; returns false, changing nothing, when it held the text already.
    bool setCell(int row, int col, QStringView text);
    // Writes cells of one row from col on, the row rewritten once; returns false,
    // changing nothing, when they held the texts already.
    bool setCells(int row, int col, std::span<const QString> texts);
    bool setCells(int row, int col, std::span<const QStringView> texts);

    // Appends a row: the texts fill it from column 0 on; texts past the last
    // column are dropped, and the columns after the last text stay empty.
    void appendRow(std::span<const QStringView> texts);
    void appendRow(std::span<const QString> texts);
    void appendEmptyRows(int count);

    // Puts other's rows in before row (rows() appends); other must have as many
    // columns and is left empty.
    void insert(int row, CellRows&& other);
    // Takes count rows out from row on and returns them.
    CellRows take(int row, int count);
    void remove(int row, int count) { take(row, count); }

    // Every row gets cols cells: the first texts stay, cells past the old last
    // column are empty.
    void setCols(int cols);

    // Whether every row from firstRow on holds the same texts in columns firstCol
    // to lastCol in both, and both have as many rows. Shared pieces are not read.
    bool sameTexts(const CellRows& other, int firstRow, int firstCol, int lastCol) const;

private:
    // A row's record: where each of its cells ends, counted from the start of its
    // texts, one UTF-16 unit each, then the texts one after the other. A row of
    // more than 65,535 characters has a wide record, each end two units (low,
    // high), marked in its entry.
    static constexpr std::uint32_t kWideRecord = 0x80000000u;
    static std::size_t endAt(const char16_t* ends, bool wide, int col)
    {
        if (!wide) {
            return ends[col];
        }
        const std::size_t at = 2 * static_cast<std::size_t>(col);
        return static_cast<std::size_t>(ends[at]) | static_cast<std::size_t>(ends[at + 1]) << 16;
    }
    // The cell of the record that an entry points to in a piece's text.
    static QStringView cellOf(const char16_t* text, std::uint32_t entry, int cols, int col)
    {
        const bool wide = entry & kWideRecord;
        const char16_t* ends = text + (entry & ~kWideRecord);
        const char16_t* texts = ends + static_cast<std::size_t>(cols) * (wide ? 2 : 1);
        const std::size_t start = col > 0 ? endAt(ends, wide, col - 1) : 0;
        return QStringView(texts + start, static_cast<qsizetype>(endAt(ends, wide, col) - start));
    }

    struct Piece;
    using PiecePtr = QExplicitlySharedDataPointer<Piece>;

    // The piece that holds a row and the row's place in it.
    std::pair<std::size_t, int> locate(int row) const;
    // Keeps the place of the piece that holds the row at hand for cell().
    void see(int row) const;
    // Every change may move a piece's rows: the place kept is dropped first.
    void forget() { m_seenCount = 0; }
    Piece& writable(std::size_t piece);
    void tidy(std::size_t piece);
    Piece& lastPieceWithRoom();
    // Copies rows [from, to) of a piece to the end of these rows.
    void appendCopies(const Piece& piece, int from, int to);
    void renumber();
    void mergeSmallPieces();

    std::vector<PiecePtr> m_pieces;
    std::vector<int> m_first; // the first row of each piece
    int m_rows = 0;
    int m_cols = 0;
    mutable std::size_t m_hint = 0; // the piece of the last row looked up
    // The piece cell() read last: its first row, its rows, their entries and text.
    mutable int m_seenFirst = 0;
    mutable unsigned m_seenCount = 0;
    mutable const std::uint32_t* m_seenRows = nullptr;
    mutable const char16_t* m_seenText = nullptr;
};

} // namespace quillmere
