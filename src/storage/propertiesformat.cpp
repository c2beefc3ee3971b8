#include "storage/propertiesformat.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "storage/textcodec.h"

#include <QCoreApplication>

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
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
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
    if (cr < 0)
        return 0;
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
            if (tab < 0)
                break;
            from = tab + 1;
        }
    });
    return result;
}

LoadResult parsePropertyList(QByteArrayView bytes, const PropertySink& sink)
{
    if (!sink)
        return parsePropertyList(bytes);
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
        qsizetype from = 0;
        for (QStringView& field : fields) {
            if (from < 0) {
                field = {};
                continue;
            }
            const qsizetype tab = text.indexOf(u'\t', from);
            field = text.sliced(from, (tab < 0 ? text.size() : tab) - from);
            from = tab < 0 ? -1 : tab + 1;
        }
        sink(fields);
        ++result.sentLines;
    });
    return result;
}

QByteArray encodePropertyList(const PropertyList& properties, TextEncoding encoding)
{
    // Most cells are plain ASCII, which every encoding writes as itself, one byte a
    // character: the bytes are sized for that at once and written in one pass, and
    // a cell that is not ASCII goes through the encoder and makes room for itself.
    const QByteArrayView bom = byteOrderMark(encoding);
    qsizetype size = bom.size();
    for (const PropertyRow& property : properties) {
        if (property.name().isEmpty())
            continue;
        for (const QString& field : property.fields)
            size += field.size();
        size += PropertyRow::kFieldCount - 1 + 2; // the tabs and CR LF
    }
    if (size == bom.size())
        return {}; // a list without a row to write leaves a file of zero length, byte order mark or not
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = std::copy(bom.begin(), bom.end(), bytes.data());

    TextEncoder encoder(encoding);
    QByteArray encoded; // the bytes of one cell that is not plain ASCII
    const auto appendCell = [&](int row, int col, const QString& text) {
        const qsizetype length = text.size();
        const QChar* const in = text.constData();
        char16_t wide = 0;
        for (qsizetype i = 0; i < length; ++i) {
            const char16_t c = in[i].unicode();
            wide |= c;
            out[i] = static_cast<char>(c);
        }
        if (wide < 0x80) {
            out += length;
            return;
        }
        encoded.clear();
        if (const std::optional<qsizetype> bad = encoder.append(encoded, text))
            throw UnencodableTextError(
                unencodableMessage(row, col, characterForMessage(text, *bad), encoding));
        const qsizetype at = out - bytes.constData();
        bytes.resize(bytes.size() + encoded.size() - length);
        out = std::copy(encoded.cbegin(), encoded.cend(), bytes.data() + at);
    };
    int row = kFirstPropertyRow - 1;
    for (const PropertyRow& property : properties) {
        ++row;
        if (property.name().isEmpty())
            continue;
        appendCell(row, InfoCol::Name, property.name());
        for (int col = InfoCol::Name + 1; col <= InfoCol::Payment; ++col) {
            *out++ = '\t';
            appendCell(row, col, property.field(col));
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

EncodedList encodeForSave(const PropertyList& properties, TextEncoding encoding)
{
    QByteArray bytes = encodePropertyList(properties, encoding);
    switch (encoding) {
    case TextEncoding::Windows1252: {
        const bool allAscii =
            std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (c & 0x80) == 0; });
        if (!allAscii && bytes.isValidUtf8())
            return {encodePropertyList(properties, TextEncoding::Utf8), TextEncoding::Utf8};
        break;
    }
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
