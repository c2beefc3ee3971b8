#include "storage/propertiesformat.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "storage/textcodec.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>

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

} // namespace

QList<QByteArrayView> splitLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype cr = bytes.indexOf('\r', start);
        if (cr < 0) {
            lines.append(bytes.sliced(start));
            break;
        }
        lines.append(bytes.sliced(start, cr - start));
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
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
    const QList<QByteArrayView> lines = splitLines(bytes.sliced(byteOrderMark(result.encoding).size()));
    result.properties.reserve(lines.size());
    // The tab is the same byte in every encoding the file may be in, and no other
    // character's bytes hold it: each field is decoded on its own, straight from
    // the file's bytes.
    for (const QByteArrayView line : lines) {
        PropertyRow& property = result.properties.emplace_back();
        qsizetype from = 0;
        for (QString& field : property.fields) {
            const qsizetype tab = line.indexOf('\t', from);
            const qsizetype end = tab < 0 ? line.size() : tab;
            if (end > from)
                field = decoder.decode(line.sliced(from, end - from));
            if (tab < 0)
                break;
            from = tab + 1;
        }
    }
    return result;
}

QByteArray encodePropertyList(const PropertyList& properties, TextEncoding encoding)
{
    TextEncoder encoder(encoding);
    QByteArray encoded; // the bytes of one cell that is not plain ASCII
    const QByteArrayView bom = byteOrderMark(encoding);
    std::string bytes(bom.data(), static_cast<std::size_t>(bom.size()));
    // Room for a typical line a row, so the list is not copied as it grows.
    bytes.reserve(static_cast<std::size_t>(bom.size()) + static_cast<std::size_t>(properties.size()) * 64);
    const auto appendCell = [&](int row, int col, const QString& text) {
        // Most cells are plain ASCII, which every encoding writes as itself.
        const std::size_t start = bytes.size();
        const std::size_t length = static_cast<std::size_t>(text.size());
        bytes.resize(start + length);
        char* const out = bytes.data() + start;
        const QChar* const in = text.constData();
        char16_t wide = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t c = in[i].unicode();
            wide |= c;
            out[i] = static_cast<char>(c);
        }
        if (wide >= 0x80) {
            bytes.resize(start);
            encoded.clear();
            if (const std::optional<qsizetype> bad = encoder.append(encoded, text))
                throw UnencodableTextError(
                    unencodableMessage(row, col, characterForMessage(text, *bad), encoding));
            bytes.append(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        }
    };
    int row = kFirstPropertyRow - 1;
    for (const PropertyRow& property : properties) {
        ++row;
        if (property.name().isEmpty())
            continue;
        appendCell(row, InfoCol::Name, property.name());
        for (int col = InfoCol::Name + 1; col <= InfoCol::Payment; ++col) {
            bytes.push_back('\t');
            appendCell(row, col, property.field(col));
        }
        bytes.append("\r\n");
    }
    // A list without a row to write leaves a file of zero length, byte order mark or not.
    if (bytes.size() == static_cast<std::size_t>(bom.size()))
        return {};
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace quillmere
