#include "grid/cellrows.h"

#include <QSharedData>
#include <QVarLengthArray>

#include <algorithm>
#include <stdexcept>

namespace quillmere {

namespace {

constexpr std::size_t kMaxText = 0x80000000u; // a record starts below this in its piece
constexpr int kPieceRows = 512;

std::size_t headerSize(bool wide, int cols)
{
    return static_cast<std::size_t>(cols) * (wide ? 2 : 1);
}

} // namespace

struct CellRows::Piece : QSharedData {
    std::vector<char16_t> text;      // the rows' records; some may be ones no row uses any more
    std::vector<std::uint32_t> rows; // each row's record: where it starts in text, kWideRecord if wide
    std::size_t unused = 0;          // units of text that no row uses

    int count() const { return static_cast<int>(rows.size()); }

    const char16_t* record(std::uint32_t entry) const { return text.data() + (entry & ~kWideRecord); }

    QStringView cell(int row, int cols, int col) const
    {
        return cellOf(text.data(), rows[static_cast<std::size_t>(row)], cols, col);
    }

    std::size_t recordSize(std::uint32_t entry, int cols) const
    {
        const bool wide = entry & kWideRecord;
        const char16_t* header = record(entry);
        return headerSize(wide, cols) + (cols > 0 ? endAt(header, wide, cols - 1) : 0);
    }

    // Appends a record of the texts (the columns after the last text empty) and
    // returns its entry. The texts may be cells of this very piece.
    std::uint32_t append(std::span<const QStringView> texts, int cols)
    {
        const std::size_t given = std::min(texts.size(), static_cast<std::size_t>(cols));
        std::size_t chars = 0;
        for (std::size_t c = 0; c < given; ++c) {
            chars += static_cast<std::size_t>(texts[c].size());
        }
        const bool wide = chars > 0xFFFF;
        const std::size_t header = headerSize(wide, cols);
        const std::size_t start = text.size();
        const std::size_t end = start + header + chars;
        if (end >= kMaxText) {
            throw std::length_error("a row of cells too long to keep");
        }
        // When the text must grow, the record is written into the new block while
        // the old one, which the texts may lie in, is still there.
        std::vector<char16_t> grown;
        std::vector<char16_t>* out = &text;
        if (end > text.capacity()) {
            grown.reserve(std::max(end, text.capacity() * 2));
            grown.assign(text.begin(), text.end());
            out = &grown;
        }
        out->resize(end);
        char16_t* ends = out->data() + start;
        char16_t* const first = ends + header;
        char16_t* chars16 = first;
        for (int c = 0; c < cols; ++c) {
            if (static_cast<std::size_t>(c) < given && !texts[c].isEmpty()) {
                chars16 = std::copy_n(texts[c].utf16(), texts[c].size(), chars16);
            }
            const auto end = static_cast<std::size_t>(chars16 - first);
            if (wide) {
                ends[2 * static_cast<std::size_t>(c)] = static_cast<char16_t>(end & 0xFFFF);
                ends[2 * static_cast<std::size_t>(c) + 1] = static_cast<char16_t>(end >> 16);
            } else {
                ends[c] = static_cast<char16_t>(end);
            }
        }
        if (out == &grown) {
            text.swap(grown);
        }
        return static_cast<std::uint32_t>(start) | (wide ? kWideRecord : 0);
    }

    // Appends a copy of another piece's record and returns its entry.
    std::uint32_t appendCopy(const Piece& from, std::uint32_t entry, int cols)
    {
        const std::size_t size = from.recordSize(entry, cols);
        const std::size_t start = text.size();
        if (start + size >= kMaxText) {
            throw std::length_error("a row of cells too long to keep");
        }
        const char16_t* source = from.record(entry);
        text.insert(text.end(), source, source + size);
        return static_cast<std::uint32_t>(start) | (entry & kWideRecord);
    }

    // A piece of its own with rows [from, to) of this one and no unused text.
    static Piece* copyOf(const Piece& piece, int cols, int from, int to)
    {
        auto* copy = new Piece;
        std::size_t size = 0;
        for (int r = from; r < to; ++r) {
            size += piece.recordSize(piece.rows[static_cast<std::size_t>(r)], cols);
        }
        copy->text.reserve(size);
        copy->rows.reserve(static_cast<std::size_t>(to - from));
        for (int r = from; r < to; ++r) {
            copy->rows.push_back(copy->appendCopy(piece, piece.rows[static_cast<std::size_t>(r)], cols));
        }
        return copy;
    }
};

CellRows::CellRows(int cols) : m_cols(std::max(cols, 0)) {}

CellRows::CellRows(const CellRows& other)
    : m_pieces(other.m_pieces), m_first(other.m_first), m_rows(other.m_rows), m_cols(other.m_cols)
{
}

CellRows& CellRows::operator=(const CellRows& other)
{
    if (this != &other) {
        forget();
        m_pieces = other.m_pieces;
        m_first = other.m_first;
        m_rows = other.m_rows;
        m_cols = other.m_cols;
        m_hint = 0;
    }
    return *this;
}

CellRows::CellRows(CellRows&& other) noexcept
    : m_pieces(std::move(other.m_pieces)), m_first(std::move(other.m_first)),
      m_rows(std::exchange(other.m_rows, 0)), m_cols(other.m_cols)
{
    other.m_pieces.clear();
    other.m_first.clear();
    other.m_hint = 0;
    other.forget();
}

CellRows& CellRows::operator=(CellRows&& other) noexcept
{
    if (this != &other) {
        forget();
        m_pieces = std::move(other.m_pieces);
        m_first = std::move(other.m_first);
        m_rows = std::exchange(other.m_rows, 0);
        m_cols = other.m_cols;
        m_hint = 0;
        other.m_pieces.clear();
        other.m_first.clear();
        other.m_hint = 0;
        other.forget();
    }
    return *this;
}

CellRows::~CellRows() = default;

std::pair<std::size_t, int> CellRows::locate(int row) const
{
    const auto holds = [&](std::size_t i) {
        return i < m_pieces.size() && row >= m_first[i] && row < m_first[i] + m_pieces[i]->count();
    };
    std::size_t i = m_hint;
    if (!holds(i)) {
        if (holds(i + 1)) {
            ++i;
        } else {
            i = static_cast<std::size_t>(std::upper_bound(m_first.begin(), m_first.end(), row) -
                                         m_first.begin()) -
                1;
        }
        m_hint = i;
    }
    return {i, row - m_first[i]};
}

void CellRows::see(int row) const
{
    const auto [piece, r] = locate(row);
    const Piece& p = *m_pieces[piece];
    m_seenFirst = row - r;
    m_seenCount = static_cast<unsigned>(p.count());
    m_seenRows = p.rows.data();
    m_seenText = p.text.data();
}

CellRows::Piece& CellRows::writable(std::size_t piece)
{
    PiecePtr& p = m_pieces[piece];
    if (p->ref.loadRelaxed() != 1) {
        p = PiecePtr(Piece::copyOf(*p, m_cols, 0, p->count()));
    }
    return *p;
}

// Gives a piece back what its rows no longer use, once that is half of it.
void CellRows::tidy(std::size_t piece)
{
    PiecePtr& p = m_pieces[piece];
    if (p->unused > 256 && p->unused * 2 > p->text.size()) {
        p = PiecePtr(Piece::copyOf(*p, m_cols, 0, p->count()));
    }
}

bool CellRows::setCell(int row, int col, QStringView text)
{
    return setCells(row, col, std::span<const QStringView>(&text, 1));
}

bool CellRows::setCells(int row, int col, std::span<const QString> texts)
{
    QVarLengthArray<QStringView, 16> views;
    for (const QString& text : texts) {
        views.append(text);
    }
    return setCells(row, col,
                    std::span<const QStringView>(views.data(), static_cast<std::size_t>(views.size())));
}

bool CellRows::setCells(int row, int col, std::span<const QStringView> texts)
{
    forget();
    const auto [piece, r] = locate(row);
    const auto n = static_cast<int>(texts.size());
    bool changed = false;
    for (int c = 0; c < n && !changed; ++c) {
        changed = m_pieces[piece]->cell(r, m_cols, col + c) != texts[static_cast<std::size_t>(c)];
    }
    if (!changed) {
        return false;
    }
    // A shared piece is copied first; the texts read from it stay where they are.
    // The row gets one new record, however many of its cells are written.
    Piece& p = writable(piece);
    QVarLengthArray<QStringView, 16> record(m_cols);
    for (int c = 0; c < m_cols; ++c) {
        record[c] = c >= col && c < col + n ? texts[static_cast<std::size_t>(c - col)] : p.cell(r, m_cols, c);
    }
    const std::size_t old = p.recordSize(p.rows[static_cast<std::size_t>(r)], m_cols);
    const std::uint32_t written = p.append(record, m_cols);
    p.rows[static_cast<std::size_t>(r)] = written;
    p.unused += old;
    tidy(piece);
    return true;
}

CellRows::Piece& CellRows::lastPieceWithRoom()
{
    if (m_pieces.empty() || m_pieces.back()->count() >= kPieceRows) {
        auto* piece = new Piece;
        piece->rows.reserve(kPieceRows);
        // Rows appended one after another tend to be alike: room for as much text
        // as the piece before holds, so that the text seldom has to move.
        if (!m_pieces.empty()) {
            piece->text.reserve(m_pieces.back()->text.size() + m_pieces.back()->text.size() / 64);
        }
        m_first.push_back(m_rows);
        m_pieces.emplace_back(piece);
        return *piece;
    }
    return writable(m_pieces.size() - 1);
}

void CellRows::appendRow(std::span<const QStringView> texts)
{
    forget();
    const bool fresh = m_pieces.empty() || m_pieces.back()->count() >= kPieceRows;
    Piece& p = lastPieceWithRoom();
    p.rows.push_back(p.append(texts, m_cols));
    ++m_rows;
    // A piece that is full gives back the room it grew into; only after the row
    // is written, since its texts may have been read from that piece.
    if (fresh && m_pieces.size() > 1) {
        Piece& full = *m_pieces[m_pieces.size() - 2];
        if (full.ref.loadRelaxed() == 1 && full.text.capacity() > full.text.size() + full.text.size() / 32) {
            full.text.shrink_to_fit();
        }
    }
}

void CellRows::appendRow(std::span<const QString> texts)
{
    QVarLengthArray<QStringView, 16> views;
    for (const QString& text : texts.first(std::min(texts.size(), static_cast<std::size_t>(m_cols)))) {
        views.append(text);
    }
    appendRow(std::span<const QStringView>(views.data(), static_cast<std::size_t>(views.size())));
}

void CellRows::appendEmptyRows(int count)
{
    for (int i = 0; i < count; ++i) {
        appendRow(std::span<const QStringView>());
    }
}

void CellRows::appendCopies(const Piece& piece, int from, int to)
{
    forget();
    for (int r = from; r < to; ++r) {
        Piece& p = lastPieceWithRoom();
        p.rows.push_back(p.appendCopy(piece, piece.rows[static_cast<std::size_t>(r)], m_cols));
        ++m_rows;
    }
}

void CellRows::insert(int row, CellRows&& other)
{
    forget();
    Q_ASSERT(other.m_cols == m_cols);
    if (other.m_rows == 0) {
        return;
    }
    if (m_rows == 0) {
        *this = std::move(other);
        return;
    }
    const int added = other.m_rows;
    if (added <= kPieceRows) {
        // A few rows are copied into the piece that holds the row (the last piece
        // when they are appended), which is split in two if it grows too long.
        std::size_t piece = m_pieces.size() - 1;
        int at = m_pieces.back()->count();
        if (row < m_rows) {
            std::tie(piece, at) = locate(row);
        }
        Piece& p = writable(piece);
        std::vector<std::uint32_t> entries;
        entries.reserve(static_cast<std::size_t>(added));
        for (const PiecePtr& from : other.m_pieces) {
            for (const std::uint32_t entry : from->rows) {
                entries.push_back(p.appendCopy(*from, entry, m_cols));
            }
        }
        p.rows.insert(p.rows.begin() + at, entries.begin(), entries.end());
        if (p.count() > 2 * kPieceRows) {
            const int half = p.count() / 2;
            PiecePtr second(Piece::copyOf(p, m_cols, half, p.count()));
            m_pieces[piece] = PiecePtr(Piece::copyOf(p, m_cols, 0, half));
            m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(piece) + 1, std::move(second));
        }
    } else {
        // Many rows keep their pieces: the piece that holds the row is cut there
        // and theirs go in between.
        std::size_t piece = m_pieces.size();
        if (row < m_rows) {
            int at = 0;
            std::tie(piece, at) = locate(row);
            if (at > 0) {
                Piece& p = writable(piece);
                PiecePtr tail(Piece::copyOf(p, m_cols, at, p.count()));
                for (int r = at; r < p.count(); ++r) {
                    p.unused += p.recordSize(p.rows[static_cast<std::size_t>(r)], m_cols);
                }
                p.rows.resize(static_cast<std::size_t>(at));
                tidy(piece);
                ++piece;
                m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(piece), std::move(tail));
            }
        }
        m_pieces.insert(m_pieces.begin() + static_cast<std::ptrdiff_t>(piece),
                        std::make_move_iterator(other.m_pieces.begin()),
                        std::make_move_iterator(other.m_pieces.end()));
    }
    m_rows += added;
    other = CellRows(m_cols);
    renumber();
    mergeSmallPieces();
}

CellRows CellRows::take(int row, int count)
{
    forget();
    CellRows taken(m_cols);
    if (count <= 0) {
        return taken;
    }
    const int end = row + count;
    std::vector<PiecePtr> kept;
    kept.reserve(m_pieces.size());
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const int first = m_first[i];
        const int rows = m_pieces[i]->count();
        const int from = std::max(first, row) - first;
        const int to = std::min(first + rows, end) - first;
        if (from >= to) {
            kept.push_back(std::move(m_pieces[i]));
        } else if (from == 0 && to == rows) {
            taken.m_first.push_back(taken.m_rows);
            taken.m_rows += rows;
            taken.m_pieces.push_back(std::move(m_pieces[i]));
        } else {
            taken.appendCopies(*m_pieces[i], from, to);
            Piece& p = writable(i);
            for (int r = from; r < to; ++r) {
                p.unused += p.recordSize(p.rows[static_cast<std::size_t>(r)], m_cols);
            }
            p.rows.erase(p.rows.begin() + from, p.rows.begin() + to);
            tidy(i);
            kept.push_back(std::move(m_pieces[i]));
        }
    }
    m_pieces = std::move(kept);
    m_rows -= count;
    renumber();
    mergeSmallPieces();
    return taken;
}

void CellRows::renumber()
{
    m_first.resize(m_pieces.size());
    int first = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        m_first[i] = first;
        first += m_pieces[i]->count();
    }
    m_hint = 0;
}

// Pieces left short by taking rows out join a neighbour, so that rows taken out
// and put back one at a time do not leave a piece for every row.
void CellRows::mergeSmallPieces()
{
    bool merged = false;
    for (std::size_t i = 0; i + 1 < m_pieces.size();) {
        const int a = m_pieces[i]->count();
        const int b = m_pieces[i + 1]->count();
        if ((a < kPieceRows / 4 || b < kPieceRows / 4) && a + b <= kPieceRows) {
            Piece& p = writable(i);
            const Piece& next = *m_pieces[i + 1];
            for (const std::uint32_t entry : next.rows) {
                p.rows.push_back(p.appendCopy(next, entry, m_cols));
            }
            m_pieces.erase(m_pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            merged = true;
        } else {
            ++i;
        }
    }
    if (merged) {
        renumber();
    }
}

void CellRows::setCols(int cols)
{
    forget();
    cols = std::max(cols, 0);
    if (cols == m_cols) {
        return;
    }
    CellRows reshaped(cols);
    const int keep = std::min(cols, m_cols);
    QVarLengthArray<QStringView, 16> texts(keep);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < keep; ++c) {
            texts[c] = cell(r, c);
        }
        reshaped.appendRow(std::span<const QStringView>(texts.data(), static_cast<std::size_t>(keep)));
    }
    *this = std::move(reshaped);
}

bool CellRows::sameTexts(const CellRows& other, int firstRow, int firstCol, int lastCol) const
{
    if (m_rows != other.m_rows) {
        return false;
    }
    for (int row = std::max(firstRow, 0); row < m_rows;) {
        const auto [mine, r] = locate(row);
        const auto [theirs, s] = other.locate(row);
        const Piece& a = *m_pieces[mine];
        const Piece& b = *other.m_pieces[theirs];
        const int run = std::min(a.count() - r, b.count() - s);
        if (&a != &b || r != s || m_cols != other.m_cols) {
            for (int k = 0; k < run; ++k) {
                for (int c = firstCol; c <= lastCol; ++c) {
                    if (a.cell(r + k, m_cols, c) != b.cell(s + k, other.m_cols, c)) {
                        return false;
                    }
                }
            }
        }
        row += run;
    }
    return true;
}

} // namespace quillmere
