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
    QStringView cell(int row, int col) const;
    // The texts of count cells of a row from firstCol on, as cell() gives them,
    // with the row looked up once; the caller checks the range.
    void readRow(int row, int firstCol, int count, QStringView* texts) const;
    // Writes a cell; returns false, changing nothing, when it held the text already.
    bool setCell(int row, int col, QStringView text);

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
    struct Piece;
    using PiecePtr = QExplicitlySharedDataPointer<Piece>;

    // The piece that holds a row and the row's place in it.
    std::pair<std::size_t, int> locate(int row) const;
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
    mutable std::size_t m_hint =
        0; // the piece of the last row looked up: reading row after row finds it at once
};

} // namespace quillmere
