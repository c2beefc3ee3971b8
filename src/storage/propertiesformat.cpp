#include "storage/propertiesformat.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "storage/textcodec.h"
#include "storage/texts.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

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
        return storage::tr("Row %1, column %2, holds the character %3, which the "
                           "system's text encoding cannot hold. Type it another way, then "
                           "save again.")
            .arg(where, column, character);
    }
    return storage::tr("Row %1, column %2, holds the character %3, which %4, the "
                       "encoding the file was read in, cannot hold. Type it another way, "
                       "then save again.")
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

// Notes the first line with more fields than a property has.
void noteLongLine(LoadResult& result, int lineNumber, QByteArrayView line)
{
    if (result.firstLongLine != 0) {
        return;
    }
    const qsizetype fields = line.count('\t') + 1;
    if (fields > PropertyRow::kFieldCount) {
        result.firstLongLine = lineNumber;
        result.firstLongLineFields = static_cast<int>(fields);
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

namespace {

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

// The text of a UTF-16 file, after its byte order mark, as UTF-8 with a byte
// order mark of its own (so that a U+FEFF the text begins with stays a character).
QByteArray utf16AsUtf8(QByteArrayView bytes, TextEncoding encoding)
{
    QStringDecoder decoder(encoding == TextEncoding::Utf16Le ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes.sliced(byteOrderMark(encoding).size()));
    return QByteArray(byteOrderMark(TextEncoding::Utf8Bom).data(), 3) + text.toUtf8();
}

} // namespace

LoadResult parsePropertyList(QByteArrayView bytes)
{
    if (const TextEncoding encoding = detectEncoding(bytes); isUtf16(encoding)) {
        LoadResult result = parsePropertyList(utf16AsUtf8(bytes, encoding));
        result.encoding = encoding;
        return result;
    }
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
    int lineNumber = 0;
    forEachLine(text, [&](QByteArrayView line) {
        ++lineNumber;
        noteLongLine(result, lineNumber, line);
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
    if (const TextEncoding encoding = detectEncoding(bytes); isUtf16(encoding)) {
        LoadResult result = parsePropertyList(utf16AsUtf8(bytes, encoding), sink);
        result.encoding = encoding;
        return result;
    }
    LoadResult result;
    result.encoding = detectEncoding(bytes);
    TextDecoder decoder(result.encoding);
    // Each line is decoded whole into one buffer used again for every line, and
    // cut at its tabs there: the tab is the same byte in every encoding the file
    // may be in, and no other character's bytes hold it.
    QString buffer;
    std::array<QStringView, PropertyRow::kFieldCount> fields;
    int lineNumber = 0;
    forEachLine(bytes.sliced(byteOrderMark(result.encoding).size()), [&](QByteArrayView line) {
        noteLongLine(result, ++lineNumber, line);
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
// are ASCII.
bool narrow(const char16_t* in, qsizetype n, char* out)
{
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

QByteArray encodeRows(const PropertyRows& properties, TextEncoding encoding, bool& beyondAscii)
{
    const QByteArrayView bom = byteOrderMark(encoding);
    ListWriter writer(encoding, bom.size() + properties.count * kBytesPerRowGuess);
    for (const char c : bom) {
        writer.put(c);
    }
    bool anyRow = false;
    qsizetype index = 0;
    properties.read(0, properties.count, [&](const PropertyFields& fields) {
        const int row = kFirstPropertyRow + static_cast<int>(index++);
        if (fields[0].isEmpty()) {
            return;
        }
        anyRow = true;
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
    beyondAscii = writer.beyondAscii();
    // A list without a row to write leaves a file of zero length, byte order mark or not.
    if (!anyRow) {
        return {};
    }
    return writer.take();
}

} // namespace

QByteArray encodePropertyList(const PropertyRows& properties, TextEncoding encoding)
{
    bool beyondAscii = false;
    if (isUtf16(encoding)) {
        // Every text UTF-8 holds, UTF-16 holds too: the list is written in UTF-8
        // and turned into UTF-16 behind its byte order mark.
        const QByteArray utf8 = encodeRows(properties, TextEncoding::Utf8, beyondAscii);
        if (utf8.isEmpty()) {
            return {};
        }
        // A U+FEFF that the first name begins with is a character of the name:
        // neither converter may take it for a byte order mark and drop it.
        constexpr auto flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
        QStringDecoder decoder(QStringConverter::Utf8, flags);
        QStringEncoder encoder(
            encoding == TextEncoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, flags);
        const QString text = decoder.decode(utf8);
        return byteOrderMark(encoding).toByteArray() + QByteArray(encoder.encode(text));
    }
    return encodeRows(properties, encoding, beyondAscii);
}

QByteArray encodePropertyList(const PropertyList& properties, TextEncoding encoding)
{
    return encodePropertyList(rowsOf(properties), encoding);
}

namespace {

// Bytes that the next start takes for UTF-16 by their first two, as Windows-1252
// writes a first name that begins with "þÿ" or "ÿþ".
bool beginsLikeUtf16(QByteArrayView bytes)
{
    return bytes.startsWith(byteOrderMark(TextEncoding::Utf16Le)) ||
           bytes.startsWith(byteOrderMark(TextEncoding::Utf16Be));
}

} // namespace

EncodedList encodeForSave(const PropertyRows& properties, TextEncoding encoding)
{
    if (isUtf16(encoding)) {
        return {encodePropertyList(properties, encoding), encoding};
    }
    bool beyondAscii = false;
    QByteArray bytes = encodeRows(properties, encoding, beyondAscii);
    switch (encoding) {
    case TextEncoding::Windows1252:
        if ((beyondAscii && bytes.isValidUtf8()) || beginsLikeUtf16(bytes)) {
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
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        break;
    }
    return {std::move(bytes), encoding};
}

} // namespace quillmere
