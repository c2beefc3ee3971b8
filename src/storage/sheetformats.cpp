#include "storage/sheetformats.h"

#include "common/cellvalue.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <vector>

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

// Writes texts into a QString sized in advance.
class TextWriter {
public:
    explicit TextWriter(qsizetype capacity) : m_out(capacity, Qt::Uninitialized), m_to(m_out.data()) {}
    void put(char16_t c) { *m_to++ = QChar(c); }
    template <std::size_t N> void put(const char16_t (&text)[N])
    {
        m_to = std::copy(text, text + N - 1, m_to);
    }
    void put(const QChar* text, qsizetype size) { m_to = std::copy(text, text + size, m_to); }
    QString take()
    {
        m_out.truncate(m_to - m_out.constData());
        return std::move(m_out);
    }

private:
    QString m_out;
    QChar* m_to;
};

// The characters a row of text/plain or an HTML cell writes otherwise: a tab,
// CR, LF, <, >, & and ".
constexpr std::uint64_t kSheetSpecial = (std::uint64_t{1} << u'\t') | (std::uint64_t{1} << u'\r') |
                                        (std::uint64_t{1} << u'\n') | (std::uint64_t{1} << u'<') |
                                        (std::uint64_t{1} << u'>') | (std::uint64_t{1} << u'&') |
                                        (std::uint64_t{1} << u'"');

bool sheetSpecial(char16_t u)
{
    return u < 64 && ((kSheetSpecial >> u) & 1) != 0;
}

bool anySheetSpecial(const QChar* text, qsizetype size)
{
    bool any = false;
    for (qsizetype i = 0; i < size; ++i)
        any |= sheetSpecial(text[i].unicode());
    return any;
}

// The texts of all cells, row by row, read once.
std::vector<QStringView> cellsOf(const TextRows& table, qsizetype* characters)
{
    std::vector<QStringView> cells;
    cells.reserve(static_cast<std::size_t>(table.rows()) * static_cast<std::size_t>(table.columns()));
    qsizetype size = 0;
    const int rows = table.rows();
    const int columns = table.columns();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QStringView text = table.at(r, c);
            size += text.size();
            cells.push_back(text);
        }
    }
    *characters = size;
    return cells;
}

} // namespace

SheetTexts toSheetTexts(const TextRows& table, int headerRows)
{
    // Room enough: a character takes at most six in HTML ("&quot;"), and a cell
    // nine more.
    qsizetype size = 0;
    const std::vector<QStringView> cells = cellsOf(table, &size);
    const int rows = table.rows();
    const int columns = table.columns();
    const qsizetype start = 56;
    const qsizetype end = 23;
    TextWriter plain(size + static_cast<qsizetype>(rows) * (columns + 1));
    TextWriter html(start + end + size * 6 + static_cast<qsizetype>(rows) * (columns * 9 + 10));
    html.put(u"<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    std::size_t cell = 0;
    for (int r = 0; r < rows; ++r) {
        const bool header = r < headerRows;
        html.put(u"<tr>");
        for (int c = 0; c < columns; ++c) {
            const QStringView text = cells[cell++];
            if (c > 0)
                plain.put(u'\t');
            if (header)
                html.put(u"<th>");
            else
                html.put(u"<td>");
            const QChar* chars = text.constData();
            const qsizetype n = text.size();
            if (!anySheetSpecial(chars, n)) {
                plain.put(chars, n);
                html.put(chars, n);
            } else {
                for (qsizetype i = 0; i < n; ++i) {
                    const char16_t u = chars[i].unicode();
                    switch (u) {
                    case u'\t':
                    case u'\r':
                    case u'\n':
                        plain.put(u' ');
                        html.put(u' ');
                        break;
                    case u'<':
                        plain.put(u);
                        html.put(u"&lt;");
                        break;
                    case u'>':
                        plain.put(u);
                        html.put(u"&gt;");
                        break;
                    case u'&':
                        plain.put(u);
                        html.put(u"&amp;");
                        break;
                    case u'"':
                        plain.put(u);
                        html.put(u"&quot;");
                        break;
                    default:
                        plain.put(u);
                        html.put(u);
                    }
                }
            }
            if (header)
                html.put(u"</th>");
            else
                html.put(u"</td>");
        }
        plain.put(u'\r');
        plain.put(u'\n');
        html.put(u"</tr>\n");
    }
    html.put(u"</table></body></html>\n");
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
// The same for signs of one character each, as most locales have.
char* writeFormattedAmountShort(char* to, const QChar* shown, qsizetype size, char16_t minus, char16_t group,
                                char16_t point)
{
    qsizetype i = 0;
    if (size > 0 && shown[0].unicode() == minus) {
        *to++ = '-';
        i = 1;
    }
    const qsizetype first = i;
    while (i < size) {
        const char16_t c = shown[i].unicode();
        if (c >= u'0' && c <= u'9') {
            *to++ = static_cast<char>(c);
            ++i;
        } else if (c == group && i > first) {
            ++i;
        } else {
            break;
        }
    }
    if (i == first || i + 3 != size || shown[i].unicode() != point)
        return nullptr;
    const char16_t d1 = shown[i + 1].unicode();
    const char16_t d2 = shown[i + 2].unicode();
    if (d1 < u'0' || d1 > u'9' || d2 < u'0' || d2 > u'9')
        return nullptr;
    *to++ = '.';
    *to++ = static_cast<char>(d1);
    *to++ = static_cast<char>(d2);
    return to;
}

char* writeFormattedAmount(char* to, QStringView shown, const LocaleSigns& signs)
{
    if (signs.minus.size() == 1 && signs.group.size() == 1 && signs.point.size() == 1) {
        return writeFormattedAmountShort(to, shown.data(), shown.size(), signs.minus[0].unicode(),
                                         signs.group[0].unicode(), signs.point[0].unicode());
    }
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
std::optional<QString> cellValuePlain(QStringView shown)
{
    double value = 0.0;
    if (!tryCellValue(shown.toString(), &value))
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

bool needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return false;
}

// Writes the field at to and returns the end; to has room for 2 × 3 bytes a
// character and 2 more.
char* writeCsvField(char* to, QStringView field)
{
    const QChar* chars = field.constData();
    const qsizetype n = field.size();
    // Most fields are plain ASCII without a comma, quote or line end: copied as they stand.
    char* const start = to;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t u = chars[i].unicode();
        if (u >= 0x80 || u == u',' || u == u'"' || u == u'\r' || u == u'\n')
            break;
        *to++ = static_cast<char>(u);
    }
    if (i == n)
        return to;
    to = start;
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
        QString text = field.toString();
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
    qsizetype size = 0;
    const std::vector<QStringView> cells = cellsOf(table, &size);
    const int rows = table.rows();
    const int cols = table.columns();
    const qsizetype bound = size * 6 + static_cast<qsizetype>(rows) * (cols * 3 + 2);
    std::vector<bool> amount(static_cast<std::size_t>(cols), false);
    for (int c = 0; c < cols && c < columns.size(); ++c)
        amount[static_cast<std::size_t>(c)] = columns[c] == CsvColumn::Amount;
    const bool shortSigns = signs.minus.size() == 1 && signs.group.size() == 1 && signs.point.size() == 1;
    const char16_t minus = shortSigns ? signs.minus[0].unicode() : u'\0';
    const char16_t group = shortSigns ? signs.group[0].unicode() : u'\0';
    const char16_t point = shortSigns ? signs.point[0].unicode() : u'\0';
    QByteArray out(bound, Qt::Uninitialized);
    char* const begin = out.data();
    char* to = begin;
    std::size_t cell = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                *to++ = ',';
            const QStringView text = cells[cell++];
            if (amount[static_cast<std::size_t>(c)] && !text.isEmpty()) {
                char* const end = shortSigns ? writeFormattedAmountShort(to, text.constData(), text.size(),
                                                                         minus, group, point)
                                             : writeFormattedAmount(to, text, signs);
                if (end) {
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
