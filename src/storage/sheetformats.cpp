#include "storage/sheetformats.h"

#include "common/cellvalue.h"

#include <QLocale>

namespace quillmere {

void TextTable::appendRow(const QStringList& texts)
{
    for (int c = 0; c < m_columns; ++c)
        m_cells.append(c < texts.size() ? texts[c] : QString());
}

namespace {

void appendCellText(QString& out, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            out.append(u' ');
        else
            out.append(c);
    }
}

} // namespace

QString toTabSeparated(const TextTable& table)
{
    QString out;
    qsizetype size = 0;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c)
            size += table.at(r, c).size() + 1;
        size += 1;
    }
    out.reserve(size);
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            if (c > 0)
                out.append(u'\t');
            appendCellText(out, table.at(r, c));
        }
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

QString toHtmlTable(const TextTable& table, int headerRows)
{
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    for (int r = 0; r < table.rows(); ++r) {
        const bool header = r < headerRows;
        out.append(QLatin1String("<tr>"));
        for (int c = 0; c < table.columns(); ++c) {
            out.append(header ? QLatin1String("<th>") : QLatin1String("<td>"));
            out.append(table.at(r, c).toHtmlEscaped());
            out.append(header ? QLatin1String("</th>") : QLatin1String("</td>"));
        }
        out.append(QLatin1String("</tr>\n"));
    }
    out.append(QLatin1String("</table></body></html>\n"));
    return out;
}

std::optional<QString> plainAmount(const QString& shown)
{
    const QLocale locale;
    if (shown.isEmpty())
        return std::nullopt;
    // The form FormatAmount writes: an optional sign, digits with the locale's
    // group separators, its decimal point and two decimals.
    const QString minus = locale.negativeSign();
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    QString plain;
    plain.reserve(shown.size() + 1);
    qsizetype i = 0;
    if (!minus.isEmpty() && shown.startsWith(minus)) {
        plain.append(u'-');
        i = minus.size();
    }
    bool digits = false;
    while (i < shown.size()) {
        const QChar c = shown[i];
        if (c >= u'0' && c <= u'9') {
            plain.append(c);
            digits = true;
            ++i;
        } else if (digits && !group.isEmpty() && QStringView(shown).sliced(i).startsWith(group)) {
            i += group.size();
        } else {
            break;
        }
    }
    if (digits && i + point.size() + 2 == shown.size() && QStringView(shown).sliced(i).startsWith(point)) {
        const QChar d1 = shown[i + point.size()];
        const QChar d2 = shown[i + point.size() + 1];
        if (d1 >= u'0' && d1 <= u'9' && d2 >= u'0' && d2 <= u'9') {
            plain.append(u'.').append(d1).append(d2);
            return plain;
        }
    }
    double value = 0.0;
    if (!tryCellValue(shown, &value))
        return std::nullopt;
    if (value == 0.0)
        value = 0.0; // no negative zero
    return QString::number(value, 'f', 2);
}

namespace {

bool needsQuotes(const QString& field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

void appendCsvField(QByteArray& out, const QString& field)
{
    if (!needsQuotes(field)) {
        out.append(field.toUtf8());
        return;
    }
    QString quoted = field;
    quoted.replace(u'"', QLatin1String("\"\""));
    out.append('"').append(quoted.toUtf8()).append('"');
}

} // namespace

QByteArray toCsv(const TextTable& table, const QList<CsvColumn>& columns)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(table.rows()) * table.columns() * 12);
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            if (c > 0)
                out.append(',');
            const QString& text = table.at(r, c);
            if (c < columns.size() && columns[c] == CsvColumn::Amount && !text.isEmpty()) {
                if (const std::optional<QString> plain = plainAmount(text)) {
                    out.append(plain->toLatin1());
                    continue;
                }
            }
            appendCsvField(out, text);
        }
        out.append("\r\n");
    }
    return out;
}

QList<QStringList> splitTabSeparated(const QString& text)
{
    QList<QStringList> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.sliced(start, end - start).split(u'\t'));
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            end += 2;
        else if (end < n)
            end += 1;
        start = end;
    }
    return lines;
}

} // namespace quillmere
