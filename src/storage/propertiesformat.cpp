#include "storage/propertiesformat.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "storage/textcodec.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <barrier>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillmere {

namespace {

QString characterForMessage(QStringView text, qsizetype index)
{
    char32_t code = text[index].unicode();
    QString shown;
    if (index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[index], text[index + 1]);
        shown = text.sliced(index, 2).toString();
    } else if (!text[index].isSurrogate() && text[index].isPrint()) {
        shown = text.sliced(index, 1).toString();
    }
    const QString number =
        QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
    return shown.isEmpty() ? number : QStringLiteral("\u201c%1\u201d (%2)").arg(shown, number);
}

QString unencodableMessage(int row, int col, const QString& character, TextEncoding encoding)
{
    const QString column = quotedCellText(infoColumnHeader(col));
    const QString where = QString::number(row);
    if (encoding == TextEncoding::Locale) {
        return QCoreApplication::translate("quillmere",
                                           "Row %1, column %2, holds the character %3, which the "
                                           "system's text encoding cannot hold.")
            .arg(where, column, character);
    }
    return QCoreApplication::translate("quillmere",
                                       "Row %1, column %2, holds the character %3, which %4, the "
                                       "encoding the file was read in, cannot hold.")
        .arg(where, column, character, encodingName(encoding));
}

// Calls f with each line of the bytes, as splitLines cuts them.
template <typename F> void forEachLine(QByteArrayView bytes, F&& f)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype cr = bytes.indexOf('\r', start);
        if (cr < 0) {
            f(bytes.sliced(start));
            break;
        }
        f(bytes.sliced(start, cr - start));
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n') {
            ++start;
        }
    }
}

} // namespace

QList<QByteArrayView> splitLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    forEachLine(bytes, [&](QByteArrayView line) { lines.append(line); });
    return lines;
}

qsizetype endOfLastLineEnd(QByteArrayView bytes)
{
    const qsizetype cr = bytes.lastIndexOf('\r');
    if (cr < 0) {
        return 0;
    }
    return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

LoadResult parsePropertyList(QByteArrayView bytes)
{
    LoadResult result;
    result.encoding = detectEncoding(bytes);
    TextDecoder decoder(result.encoding);
    const QByteArrayView text = bytes.sliced(byteOrderMark(result.encoding).size());
    result.properties.reserve(text.count('\r') + 1);
    // The tab is the same byte in every encoding the file may be in, and no other
    // character's bytes hold it: each field is decoded on its own, straight from
    // the file's bytes. A field with the bytes of the same field of the line
    // before (a rate, a term, an amount that repeat down the list) shares its text.
    std::array<QByteArrayView, PropertyRow::kFieldCount> previousBytes;
    std::array<QString, PropertyRow::kFieldCount> previousText;
    forEachLine(text, [&](QByteArrayView line) {
        PropertyRow& property = result.properties.emplace_back();
        qsizetype from = 0;
        for (std::size_t i = 0; i < property.fields.size(); ++i) {
            const qsizetype tab = line.indexOf('\t', from);
            const qsizetype end = tab < 0 ? line.size() : tab;
            if (end > from) {
                const QByteArrayView bytes = line.sliced(from, end - from);
                if (bytes != previousBytes[i]) {
                    previousText[i] = decoder.decode(bytes);
                    previousBytes[i] = bytes;
                }
                property.fields[i] = previousText[i];
            }
            if (tab < 0) {
                break;
            }
            from = tab + 1;
        }
    });
    return result;
}

LoadResult parsePropertyList(QByteArrayView bytes, const PropertySink& sink)
{
    if (!sink) {
        return parsePropertyList(bytes);
    }
    LoadResult result;
    result.encoding = detectEncoding(bytes);
    TextDecoder decoder(result.encoding);
    // Each line is decoded whole into one buffer used again for every line, and
    // cut at its tabs there: the tab is the same byte in every encoding the file
    // may be in, and no other character's bytes hold it.
    QString buffer;
    std::array<QStringView, PropertyRow::kFieldCount> fields;
    forEachLine(bytes.sliced(byteOrderMark(result.encoding).size()), [&](QByteArrayView line) {
        const QStringView text = decoder.decodeInto(buffer, line);
        // Fields are short: a plain scan for the tab beats a search call per field.
        const char16_t* at = text.utf16();
        const char16_t* const end = at + text.size();
        bool more = true; // a piece follows: the line's start, or a tab
        for (QStringView& field : fields) {
            if (!more) {
                field = {};
                continue;
            }
            const char16_t* tab = std::find(at, end, u'\t');
            field = QStringView(at, tab - at);
            more = tab != end;
            at = more ? tab + 1 : end;
        }
        sink(fields);
        ++result.sentLines;
    });
    return result;
}

PropertyRows rowsOf(const PropertyList& properties)
{
    return {properties.size(), [&properties](qsizetype from, qsizetype to, const PropertyRows::Each& each) {
                PropertyFields fields;
                for (qsizetype index = from; index < to; ++index) {
                    const PropertyRow& property = properties[index];
                    std::copy(property.fields.cbegin(), property.fields.cend(), fields.begin());
                    each(fields);
                }
            }};
}

namespace {

// Writes the low byte of each of n characters to out; returns whether all of them
// are ASCII. Eight characters at a time where SSE2 is there (every x86-64), the
// last ones of a text of eight or more overlapping the eight before.
bool narrow(const char16_t* in, qsizetype n, char* out)
{
#if defined(__SSE2__)
    if (n >= 8) {
        const auto eight = [&](qsizetype i) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(chars, chars));
            return chars;
        };
        __m128i all = _mm_setzero_si128();
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            all = _mm_or_si128(all, eight(i));
        }
        if (i < n) {
            all = _mm_or_si128(all, eight(n - 8));
        }
        const __m128i high = _mm_and_si128(all, _mm_set1_epi16(static_cast<short>(0xFF80)));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    char16_t all = 0;
    for (qsizetype i = 0; i < n; ++i) {
        all |= in[i];
        out[i] = static_cast<char>(in[i]);
    }
    return all < 0x80;
}

// The bytes of a property list, written in one pass into one buffer. Most cells
// are plain ASCII, which every encoding writes as itself, one byte a character:
// each is narrowed straight into the buffer. So are the cells of a Windows-1252
// list whose characters are all below U+0100 but for the C1 controls, which that
// code page writes as the same byte. Only the other cells go through the encoder.
class ListWriter {
public:
    ListWriter(TextEncoding encoding, qsizetype capacity)
        : m_encoding(encoding), m_encoder(encoding), m_bytes(capacity, Qt::Uninitialized),
          m_out(m_bytes.data()), m_end(m_out + capacity)
    {
    }

    // Writes the cell and leaves room for the two bytes at most (a tab, CR LF) that
    // follow it, which the caller writes through put().
    void appendCell(int row, int col, QStringView text)
    {
        const qsizetype length = text.size();
        char* const out = room(length + 2);
        if (!narrow(text.utf16(), length, out)) {
            if (m_encoding != TextEncoding::Windows1252 || !isWindows1252AsLatin1(text)) {
                appendEncoded(row, col, text);
                return;
            }
            m_beyondAscii = true;
        }
        m_out += length;
    }

    // A byte after a cell, in the room that appendCell left.
    void put(char c) { *m_out++ = c; }

    // Whether a byte above 127 was written.
    bool beyondAscii() const { return m_beyondAscii; }

    QByteArray take()
    {
        m_bytes.truncate(m_out - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    // Characters that Windows-1252 writes as their own code, one byte each: those
    // of ASCII and U+00A0 to U+00FF.
    static bool isWindows1252AsLatin1(QStringView text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
        });
    }

    void appendEncoded(int row, int col, QStringView text)
    {
        m_cell.resize(0);
        if (const std::optional<qsizetype> bad = m_encoder.append(m_cell, text)) {
            throw UnencodableTextError(
                unencodableMessage(row, col, characterForMessage(text, *bad), m_encoding));
        }
        // A stand-in may have made the cell's bytes plain ASCII after all.
        m_beyondAscii = m_beyondAscii ||
                        std::any_of(m_cell.cbegin(), m_cell.cend(), [](char c) { return (c & 0x80) != 0; });
        char* const out = room(m_cell.size() + 2);
        m_out = std::copy(m_cell.cbegin(), m_cell.cend(), out);
    }

    // Where n more bytes go; the buffer grows by half when they do not fit.
    char* room(qsizetype n)
    {
        if (m_end - m_out < n) {
            const qsizetype used = m_out - m_bytes.constData();
            m_bytes.resize(std::max(m_bytes.size() + m_bytes.size() / 2, used + n));
            m_out = m_bytes.data() + used;
            m_end = m_bytes.data() + m_bytes.size();
        }
        return m_out;
    }

    TextEncoding m_encoding;
    TextEncoder m_encoder;
    QByteArray m_bytes;
    char* m_out;
    char* m_end;
    QByteArray m_cell; // the bytes of one cell that goes through the encoder
    bool m_beyondAscii = false;
};

// Room for a list whose rows are of the usual length; a longer one grows the buffer.
constexpr qsizetype kBytesPerRowGuess = 64;

// The bytes of the properties from index `from` up to `to`, or why they cannot be written.
struct Piece {
    QByteArray bytes;
    bool anyRow = false;
    bool beyondAscii = false;
    std::exception_ptr failure;
};

void encodePiece(const PropertyRows& properties, TextEncoding encoding, qsizetype from, qsizetype to,
                 Piece& piece) noexcept
{
    try {
        ListWriter writer(encoding, (to - from) * kBytesPerRowGuess);
        qsizetype index = from;
        properties.read(from, to, [&](const PropertyFields& fields) {
            const int row = kFirstPropertyRow + static_cast<int>(index++);
            if (fields[0].isEmpty()) {
                return;
            }
            piece.anyRow = true;
            for (int col = InfoCol::Name; col <= InfoCol::Payment; ++col) {
                writer.appendCell(row, col, fields[static_cast<std::size_t>(col - InfoCol::Name)]);
                if (col < InfoCol::Payment) {
                    writer.put('\t');
                } else {
                    writer.put('\r');
                    writer.put('\n');
                }
            }
        });
        piece.beyondAscii = writer.beyondAscii();
        piece.bytes = writer.take();
    } catch (...) {
        piece.failure = std::current_exception();
    }
}

// A long list is written in pieces of at least this many rows, at once on as many
// threads as the processor runs (at most kMostPieces), and the pieces joined.
constexpr qsizetype kRowsPerPiece = 8192;
constexpr qsizetype kMostPieces = 8;

QByteArray encodeRows(const PropertyRows& properties, TextEncoding encoding, bool& beyondAscii)
{
    const qsizetype count = properties.count;
    const qsizetype pieceCount = std::clamp<qsizetype>(
        std::min<qsizetype>(count / kRowsPerPiece, QThread::idealThreadCount()), 1, kMostPieces);
    std::vector<Piece> pieces(static_cast<std::size_t>(pieceCount));
    const QByteArrayView bom = byteOrderMark(encoding);

    // Once every piece is written, on the thread that finished last: where each
    // piece goes in the bytes, which are made at their whole size at once.
    QByteArray bytes;
    char* joined = nullptr;
    std::vector<qsizetype> offsets(pieces.size());
    std::exception_ptr joinFailure;
    const auto placePieces = [&]() noexcept {
        qsizetype size = bom.size();
        bool anyRow = false;
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            if (pieces[p].failure) {
                return;
            }
            anyRow = anyRow || pieces[p].anyRow;
            offsets[p] = size;
            size += pieces[p].bytes.size();
        }
        // A list without a row to write leaves a file of zero length, byte order mark or not.
        if (!anyRow) {
            return;
        }
        try {
            bytes = QByteArray(size, Qt::Uninitialized);
            joined = bytes.data();
            std::copy(bom.begin(), bom.end(), joined);
        } catch (...) {
            joinFailure = std::current_exception();
        }
    };
    std::barrier written(static_cast<std::ptrdiff_t>(pieceCount), placePieces);
    const auto encodeAt = [&](qsizetype p) {
        encodePiece(properties, encoding, count * p / pieceCount, count * (p + 1) / pieceCount,
                    pieces[static_cast<std::size_t>(p)]);
    };
    const auto copyAt = [&](qsizetype p) {
        Piece& piece = pieces[static_cast<std::size_t>(p)];
        if (joined) {
            std::copy(piece.bytes.cbegin(), piece.bytes.cend(),
                      joined + offsets[static_cast<std::size_t>(p)]);
        }
    };
    {
        // Each piece but the first on a thread of its own; a piece that gets no thread
        // is written here, before the first.
        std::vector<std::jthread> helpers;
        std::vector<qsizetype> here;
        for (qsizetype p = 1; p < pieceCount; ++p) {
            try {
                helpers.emplace_back([&, p] {
                    encodeAt(p);
                    written.arrive_and_wait();
                    copyAt(p);
                });
            } catch (const std::system_error&) {
                here.push_back(p);
            }
        }
        for (const qsizetype p : here) {
            encodeAt(p);
            (void)written.arrive();
        }
        encodeAt(0);
        written.arrive_and_wait();
        for (const qsizetype p : here) {
            copyAt(p);
        }
        copyAt(0);
    } // the helpers are joined here

    // The first row that cannot be written is the first refused in its piece.
    beyondAscii = false;
    for (const Piece& piece : pieces) {
        if (piece.failure) {
            std::rethrow_exception(piece.failure);
        }
        beyondAscii = beyondAscii || piece.beyondAscii;
    }
    if (joinFailure) {
        std::rethrow_exception(joinFailure);
    }
    return bytes;
}

} // namespace

QByteArray encodePropertyList(const PropertyRows& properties, TextEncoding encoding)
{
    bool beyondAscii = false;
    return encodeRows(properties, encoding, beyondAscii);
}

QByteArray encodePropertyList(const PropertyList& properties, TextEncoding encoding)
{
    return encodePropertyList(rowsOf(properties), encoding);
}

EncodedList encodeForSave(const PropertyRows& properties, TextEncoding encoding)
{
    bool beyondAscii = false;
    QByteArray bytes = encodeRows(properties, encoding, beyondAscii);
    switch (encoding) {
    case TextEncoding::Windows1252:
        if (beyondAscii && bytes.isValidUtf8()) {
            return {encodePropertyList(properties, TextEncoding::Utf8), TextEncoding::Utf8};
        }
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Locale: {
        const QByteArrayView bom = byteOrderMark(TextEncoding::Utf8Bom);
        if (bytes.startsWith(bom) && bytes.isValidUtf8()) {
            bytes.prepend(bom);
            return {std::move(bytes), TextEncoding::Utf8Bom};
        }
        break;
    }
    case TextEncoding::Utf8Bom:
        break;
    }
    return {std::move(bytes), encoding};
}

} // namespace quillmere
