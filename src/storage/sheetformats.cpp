#include "storage/sheetformats.h"

#include "common/cellvalue.h"

#include <QLocale>

#include <algorithm>

namespace quillmere {

void TextTable::appendRow(const QStringList& texts)
{
    for (int c = 0; c < m_columns; ++c)
        m_cells.push_back(c < texts.size() ? texts[c] : QString());
}

TextTable TextTable::copyOf(const TextRows& rows)
{
    TextTable table(rows.columns());
    table.reserveRows(rows.rows());
    for (int r = 0; r < rows.rows(); ++r) {
        for (int c = 0; c < rows.columns(); ++c)
            table.append(rows.at(r, c));
    }
    return table;
}

namespace {

// Writes texts into a QString sized in advance, one character at a time.
class TextWriter {
public:
    explicit TextWriter(qsizetype capacity) : m_out(capacity, Qt::Uninitialized), m_to(m_out.data()) {}
    void put(char16_t c) { *m_to++ = QChar(c); }
    void put(QLatin1StringView text)
    {
        for (const char c : text)
            *m_to++ = QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    void put(const QString& text)
    {
        std::copy(text.cbegin(), text.cend(), m_to);
        m_to += text.size();
    }
    QString take()
    {
        m_out.truncate(m_to - m_out.constData());
        return std::move(m_out);
    }

private:
    QString m_out;
    QChar* m_to;
};

} // namespace

SheetTexts toSheetTexts(const TextRows& table, int headerRows)
{
    const QLatin1StringView start("<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    const QLatin1StringView end("</table></body></html>\n");
    // Room enough: a character takes at most six in HTML ("&quot;"), and a cell
    // nine more.
    qsizetype size = 0;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c)
            size += table.at(r, c).size();
    }
    const auto rows = static_cast<qsizetype>(table.rows());
    TextWriter plain(size + rows * (table.columns() + 1));
    TextWriter html(start.size() + end.size() + size * 6 + rows * (table.columns() * 9 + 10));
    html.put(start);
    for (int r = 0; r < table.rows(); ++r) {
        const bool header = r < headerRows;
        html.put(QLatin1StringView("<tr>"));
        for (int c = 0; c < table.columns(); ++c) {
            const QString& text = table.at(r, c);
            if (c > 0)
                plain.put(u'\t');
            html.put(header ? QLatin1StringView("<th>") : QLatin1StringView("<td>"));
            for (const QChar ch : text) {
                const char16_t u = ch.unicode();
                switch (u) {
                case u'\t':
                case u'\r':
                case u'\n':
                    plain.put(u' ');
                    html.put(u' ');
                    break;
                case u'<':
                    plain.put(u);
                    html.put(QLatin1StringView("&lt;"));
                    break;
                case u'>':
                    plain.put(u);
                    html.put(QLatin1StringView("&gt;"));
                    break;
                case u'&':
                    plain.put(u);
                    html.put(QLatin1StringView("&amp;"));
                    break;
                case u'"':
                    plain.put(u);
                    html.put(QLatin1StringView("&quot;"));
                    break;
                default:
                    plain.put(u);
                    html.put(u);
                }
            }
            html.put(header ? QLatin1StringView("</th>") : QLatin1StringView("</td>"));
        }
        plain.put(u'\r');
        plain.put(u'\n');
        html.put(QLatin1StringView("</tr>\n"));
    }
    html.put(end);
    return {plain.take(), html.take()};
}

QString toTabSeparated(const TextRows& table)
{
    return toSheetTexts(table, 0).plain;
}

QString toHtmlTable(const TextRows& table, int headerRows)
{
    return toSheetTexts(table, headerRows).html;
}

namespace {

// The form FormatAmount writes: an optional sign, digits with the locale's group
// separators, its decimal point and two decimals. Appends the plain form and
// returns true when the text has that form; appends nothing otherwise.
struct LocaleSigns {
    LocaleSigns() : minus(locale.negativeSign()), group(locale.groupSeparator()), point(locale.decimalPoint())
    {
    }
    QLocale locale;
    QString minus, group, point;
};

bool matchesAt(QStringView text, qsizetype i, const QString& sign)
{
    if (sign.size() == 1)
        return i < text.size() && text[i] == sign[0];
    return !sign.isEmpty() && text.sliced(i).startsWith(sign);
}

// Writes the plain form at to and returns the end, or nullptr when the text does
// not have that form. to has room for shown.size() + 1 bytes.
char* writeFormattedAmount(char* to, QStringView shown, const LocaleSigns& signs)
{
    qsizetype i = 0;
    if (matchesAt(shown, 0, signs.minus)) {
        *to++ = '-';
        i = signs.minus.size();
    }
    bool digits = false;
    while (i < shown.size()) {
        const char16_t c = shown[i].unicode();
        if (c >= u'0' && c <= u'9') {
            *to++ = static_cast<char>(c);
            digits = true;
            ++i;
        } else if (digits && matchesAt(shown, i, signs.group)) {
            i += signs.group.size();
        } else {
            break;
        }
    }
    const qsizetype decimals = i + signs.point.size();
    if (!digits || decimals + 2 != shown.size() || !matchesAt(shown, i, signs.point))
        return nullptr;
    const char16_t d1 = shown[decimals].unicode();
    const char16_t d2 = shown[decimals + 1].unicode();
    if (d1 < u'0' || d1 > u'9' || d2 < u'0' || d2 > u'9')
        return nullptr;
    *to++ = '.';
    *to++ = static_cast<char>(d1);
    *to++ = static_cast<char>(d2);
    return to;
}

// Any other number text, read as CellValue reads it.
std::optional<QString> cellValuePlain(const QString& shown)
{
    double value = 0.0;
    if (!tryCellValue(shown, &value))
        return std::nullopt;
    if (value == 0.0)
        value = 0.0; // no negative zero
    return QString::number(value, 'f', 2);
}

} // namespace

std::optional<QString> plainAmount(const QString& shown)
{
    if (shown.isEmpty())
        return std::nullopt;
    const LocaleSigns signs;
    QByteArray plain(shown.size() + 1, Qt::Uninitialized);
    if (const char* end = writeFormattedAmount(plain.data(), shown, signs))
        return QString::fromLatin1(plain.constData(), end - plain.constData());
    return cellValuePlain(shown);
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

// Writes the field at to and returns the end; to has room for 2 × 3 bytes a
// character and 2 more.
char* writeCsvField(char* to, const QString& field)
{
    const bool quoted = needsQuotes(field);
    if (quoted)
        *to++ = '"';
    bool ascii = true;
    for (const QChar c : field)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        for (const QChar c : field) {
            if (c == u'"')
                *to++ = '"';
            *to++ = static_cast<char>(c.unicode());
        }
    } else {
        QString text = field;
        if (quoted)
            text.replace(u'"', QLatin1String("\"\""));
        const QByteArray utf8 = text.toUtf8();
        to = std::copy(utf8.cbegin(), utf8.cend(), to);
    }
    if (quoted)
        *to++ = '"';
    return to;
}

} // namespace

QByteArray toCsv(const TextRows& table, const QList<CsvColumn>& columns)
{
    const LocaleSigns signs;
    qsizetype bound = 0;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c)
            bound += table.at(r, c).size() * 6 + 3;
        bound += 2;
    }
    QByteArray out(bound, Qt::Uninitialized);
    char* const begin = out.data();
    char* to = begin;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            if (c > 0)
                *to++ = ',';
            const QString& text = table.at(r, c);
            if (c < columns.size() && columns[c] == CsvColumn::Amount && !text.isEmpty()) {
                if (char* end = writeFormattedAmount(to, text, signs)) {
                    to = end;
                    continue;
                }
                if (const std::optional<QString> plain = cellValuePlain(text)) {
                    // A plain amount is never longer than six bytes a character of the text.
                    const QByteArray latin1 = plain->toLatin1();
                    if (latin1.size() <= text.size() * 6) {
                        to = std::copy(latin1.cbegin(), latin1.cend(), to);
                        continue;
                    }
                }
            }
            to = writeCsvField(to, text);
        }
        *to++ = '\r';
        *to++ = '\n';
    }
    out.truncate(to - begin);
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
