#include "storage/propertiesformat.h"

#include "common/cellvalue.h"
#include "common/gridlayout.h"
#include "grid/grid.h"
#include "storage/textcodec.h"

#include <QCoreApplication>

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

QString unencodableMessage(const Grid& info, int row, int col, const QString& character,
                           TextEncoding encoding)
{
    const QString header = info.textMatrix(kHeaderRow, col);
    const QString column = header.isEmpty() ? QString::number(col) : quotedCellText(header);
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

LoadResult appendPropertyRows(Grid& info, QByteArrayView bytes)
{
    LoadResult result;
    result.encoding = detectEncoding(bytes);
    TextDecoder decoder(result.encoding);
    const QStringView tab(u"\t");
    for (const QByteArrayView line : splitLines(bytes.sliced(byteOrderMark(result.encoding).size()))) {
        info.addItem(decoder.decode(line, tab));
        ++result.lineCount;
    }
    return result;
}

QByteArray encodePropertyList(const Grid& info, TextEncoding encoding)
{
    TextEncoder encoder(encoding);
    const QByteArrayView bom = byteOrderMark(encoding);
    QByteArray bytes(bom.data(), bom.size());
    const int last = info.rows() - 1;
    for (int row = kFirstPropertyRow; row <= last; ++row) {
        const QString name = info.textMatrix(row, InfoCol::Name);
        if (name.isEmpty())
            continue;
        for (int col = InfoCol::Name; col <= InfoCol::Payment; ++col) {
            if (col != InfoCol::Name)
                bytes += '\t';
            const QString text = col == InfoCol::Name ? name : info.textMatrix(row, col);
            if (const std::optional<qsizetype> bad = encoder.append(bytes, text))
                throw UnencodableTextError(
                    unencodableMessage(info, row, col, characterForMessage(text, *bad), encoding));
        }
        bytes += "\r\n";
    }
    // A list without a row to write leaves a file of zero length, byte order mark or not.
    if (bytes.size() == bom.size())
        bytes.clear();
    return bytes;
}

} // namespace quillmere
