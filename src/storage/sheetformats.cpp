#include "storage/sheetformats.h"

#include "common/cellvalue.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace quillmere {

void TextTable::appendRow(const QStringList& texts)
{
    for (int c = 0; c < m_columns; ++c) {
        m_cells.push_back(c < texts.size() ? texts[c] : QString());
    }
}

void TextTable::readRow(int row, QStringView* texts) const
{
    const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        texts[c] = m_cells[first + static_cast<std::size_t>(c)];
    }
}

TextTable TextTable::copyOf(const TextRows& rows)
{
    const int columns = rows.columns();
    TextTable table(columns);
    table.reserveRows(rows.rows());
    std::vector<QStringView> row(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows.rows(); ++r) {
        rows.readRow(r, row.data());
        for (const QStringView text : row) {
            table.append(text);
        }
    }
    return table;
}

namespace {

// Copies n characters: a cell's text is short, and two copies of a fixed size
// that overlap in the middle cost less than a call.
template <typename Char> Q_ALWAYS_INLINE Char* copyChars(Char* to, const Char* from, qsizetype n)
{
    constexpr qsizetype kBlock = 16 / sizeof(Char);
    if (n > 4 * kBlock) {
        std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(Char));
    } else if (n >= kBlock) {
        for (qsizetype i = 0; i + kBlock < n; i += kBlock) {
            std::memcpy(to + i, from + i, 16);
        }
        std::memcpy(to + n - kBlock, from + n - kBlock, 16);
    } else if (n * sizeof(Char) >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8 / sizeof(Char), from + n - 8 / sizeof(Char), 8);
    } else if (n * sizeof(Char) >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4 / sizeof(Char), from + n - 4 / sizeof(Char), 4);
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            to[i] = from[i];
        }
    }
    return to + n;
}

// Writes into a QString or QByteArray that grows as it fills: room is made once
// a row, and the rest writes without checks.
template <typename Text, typename Char> class Writer {
public:
    explicit Writer(qsizetype capacity) : m_out(std::max<qsizetype>(capacity, 64), Qt::Uninitialized)
    {
        m_to = reinterpret_cast<Char*>(m_out.data());
        m_end = m_to + m_out.size();
    }
    // Room for n more characters.
    void reserve(qsizetype n)
    {
        if (m_end - m_to < n) {
            grow(n);
        }
    }
    void put(Char c) { *m_to++ = c; }
    template <std::size_t N> void put(const Char (&text)[N]) { m_to = std::copy(text, text + N - 1, m_to); }
    void put(const Char* text, qsizetype size) { m_to = copyChars(m_to, text, size); }
    Char* to() { return m_to; }
    void setTo(Char* to) { m_to = to; }
    Text take()
    {
        m_out.truncate(m_to - reinterpret_cast<Char*>(m_out.data()));
        return std::move(m_out);
    }

private:
    void grow(qsizetype n)
    {
        const qsizetype used = m_to - reinterpret_cast<Char*>(m_out.data());
        m_out.resize(std::max(used + n, m_out.size() * 2));
        m_to = reinterpret_cast<Char*>(m_out.data()) + used;
        m_end = reinterpret_cast<Char*>(m_out.data()) + m_out.size();
    }

    Text m_out;
    Char* m_to;
    Char* m_end;
};

using TextWriter = Writer<QString, char16_t>;
using ByteWriter = Writer<QByteArray, char>;

const char16_t* utf16(QStringView text)
{
    return text.utf16();
}

// The characters a row of text/plain or an HTML cell writes otherwise: a tab,
// CR, LF, <, >, & and ".
constexpr std::uint64_t kSheetSpecial = (std::uint64_t{1} << u'\t') | (std::uint64_t{1} << u'\r') |
                                        (std::uint64_t{1} << u'\n') | (std::uint64_t{1} << u'<') |
                                        (std::uint64_t{1} << u'>') | (std::uint64_t{1} << u'&') |
                                        (std::uint64_t{1} << u'"');

bool anySheetSpecial(QStringView text)
{
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    std::uint64_t any = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = chars[i];
        any |= u < 64 ? (kSheetSpecial >> u) & 1 : 0;
    }
    return any != 0;
}

template <std::size_t N> Q_ALWAYS_INLINE char16_t* put(char16_t* to, const char16_t (&text)[N])
{
    return std::copy(text, text + N - 1, to);
}

// A text with a tab, a line end or a character HTML escapes.
void writeSpecial(char16_t*& plain, char16_t*& html, QStringView text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\t':
        case u'\r':
        case u'\n':
            *plain++ = u' ';
            *html++ = u' ';
            break;
        case u'<':
            *plain++ = u;
            html = put(html, u"&lt;");
            break;
        case u'>':
            *plain++ = u;
            html = put(html, u"&gt;");
            break;
        case u'&':
            *plain++ = u;
            html = put(html, u"&amp;");
            break;
        case u'"':
            *plain++ = u;
            html = put(html, u"&quot;");
            break;
        default:
            *plain++ = u;
            *html++ = u;
        }
    }
}

qsizetype characters(const std::vector<QStringView>& row)
{
    qsizetype n = 0;
    for (const QStringView text : row) {
        n += text.size();
    }
    return n;
}

// A first guess at the size of a table written out; the writers grow past it.
qsizetype guessedSize(int rows, qsizetype perRow)
{
    return static_cast<qsizetype>(rows) * perRow + 1024;
}

} // namespace

SheetTexts toSheetTexts(const TextRows& table, int headerRows)
{
    const int rows = table.rows();
    const int columns = table.columns();
    TextWriter plain(guessedSize(rows, static_cast<qsizetype>(columns) * 12));
    TextWriter html(guessedSize(rows, static_cast<qsizetype>(columns) * 21 + 10));
    html.reserve(56);
    html.put(u"<html><head><meta charset=\"utf-8\"></head><body><table>\n");
    std::vector<QStringView> row(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        table.readRow(r, row.data());
        // A character takes at most six in HTML ("&quot;"), and a cell nine more.
        const qsizetype n = characters(row);
        plain.reserve(n + columns + 1);
        html.reserve(n * 6 + static_cast<qsizetype>(columns) * 9 + 10);
        const bool header = r < headerRows;
        char16_t* p = plain.to();
        char16_t* h = put(html.to(), u"<tr>");
        for (int c = 0; c < columns; ++c) {
            const QStringView text = row[static_cast<std::size_t>(c)];
            if (c > 0) {
                *p++ = u'\t';
            }
            h = header ? put(h, u"<th>") : put(h, u"<td>");
            if (!anySheetSpecial(text)) {
                p = copyChars(p, utf16(text), text.size());
                h = copyChars(h, utf16(text), text.size());
            } else {
                writeSpecial(p, h, text);
            }
            h = header ? put(h, u"</th>") : put(h, u"</td>");
        }
        *p++ = u'\r';
        *p++ = u'\n';
        plain.setTo(p);
        html.setTo(put(h, u"</tr>\n"));
    }
    html.reserve(23);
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
    if (sign.size() == 1) {
        return i < text.size() && text[i] == sign[0];
    }
    return !sign.isEmpty() && text.sliced(i).startsWith(sign);
}

// Writes the plain form at to and returns the end, or nullptr when the text does
// not have that form; to has room for size + 1 bytes. For signs of one character
// each, as most locales have.
Q_ALWAYS_INLINE char* writeFormattedAmountShort(char* to, const char16_t* shown, qsizetype size,
                                                char16_t minus, char16_t group, char16_t point)
{
    qsizetype i = 0;
    if (size > 0 && shown[0] == minus) {
        *to++ = '-';
        i = 1;
    }
    const qsizetype first = i;
    while (i < size) {
        const char16_t c = shown[i];
        if (c >= u'0' && c <= u'9') {
            *to++ = static_cast<char>(c);
            ++i;
        } else if (c == group && i > first) {
            ++i;
        } else {
            break;
        }
    }
    if (i == first || i + 3 != size || shown[i] != point) {
        return nullptr;
    }
    const char16_t d1 = shown[i + 1];
    const char16_t d2 = shown[i + 2];
    if (d1 < u'0' || d1 > u'9' || d2 < u'0' || d2 > u'9') {
        return nullptr;
    }
    *to++ = '.';
    *to++ = static_cast<char>(d1);
    *to++ = static_cast<char>(d2);
    return to;
}

char* writeFormattedAmount(char* to, QStringView shown, const LocaleSigns& signs)
{
    if (signs.minus.size() == 1 && signs.group.size() == 1 && signs.point.size() == 1) {
        return writeFormattedAmountShort(to, shown.utf16(), shown.size(), signs.minus[0].unicode(),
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
    if (!digits || decimals + 2 != shown.size() || !matchesAt(shown, i, signs.point)) {
        return nullptr;
    }
    const char16_t d1 = shown[decimals].unicode();
    const char16_t d2 = shown[decimals + 1].unicode();
    if (d1 < u'0' || d1 > u'9' || d2 < u'0' || d2 > u'9') {
        return nullptr;
    }
    *to++ = '.';
    *to++ = static_cast<char>(d1);
    *to++ = static_cast<char>(d2);
    return to;
}

// Any other number text, read as CellValue reads it.
std::optional<QString> cellValuePlain(QStringView shown)
{
    double value = 0.0;
    if (!tryCellValue(shown.toString(), &value)) {
        return std::nullopt;
    }
    if (value == 0.0) {
        value = 0.0; // no negative zero
    }
    return QString::number(value, 'f', 2);
}

} // namespace

namespace {

bool needsQuotes(QStringView field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            return true;
        }
    }
    return false;
}

// A control character other than a tab or a line end: the C0 controls, DEL and
// the C1 controls. Spreadsheets show none of them, and a terminal that shows the
// file runs ESC's sequences.
bool isDroppedControl(char16_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u <= 0x9F);
}

// A cell that begins so is taken for a formula by spreadsheets (=, +, - and @, and
// the tab and CR they pass over before one).
bool beginsFormula(char16_t u)
{
    return u == u'=' || u == u'+' || u == u'-' || u == u'@' || u == u'\t' || u == u'\r';
}

// An optional minus sign, digits, and a decimal point with digits: a number a
// spreadsheet reads as such, which runs nothing.
bool isPlainNumber(QStringView text)
{
    qsizetype i = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    const qsizetype digits = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) {
        ++i;
    }
    if (i == digits) {
        return false;
    }
    if (i < text.size() && text[i] == u'.') {
        const qsizetype decimals = ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) {
            ++i;
        }
        if (i == decimals) {
            return false;
        }
    }
    return i == text.size();
}

// The text a cell is written with: without the control characters that are
// dropped, and with an apostrophe before it when it would begin a formula (as
// OWASP advises against CSV injection); spreadsheets show the apostrophe's cell
// as text.
QString csvCellText(QStringView field)
{
    QString text;
    text.reserve(field.size() + 1);
    for (const QChar c : field) {
        if (!isDroppedControl(c.unicode())) {
            text += c;
        }
    }
    if (!text.isEmpty() && beginsFormula(text[0].unicode()) && !isPlainNumber(text)) {
        text.prepend(u'\'');
    }
    return text;
}

// Writes the field at to and returns the end; to has room for 3 bytes a
// character and 5 more.
char* writeCsvField(char* to, QStringView field)
{
    const char16_t* chars = field.utf16();
    const qsizetype n = field.size();
    // Most fields are plain ASCII without a comma, quote, control character or
    // formula's first character: copied as they stand.
    char* const start = to;
    qsizetype i = 0;
    constexpr std::uint64_t kSpecial = (std::uint64_t{1} << u',') | (std::uint64_t{1} << u'"');
    if (n > 0 && beginsFormula(chars[0]) && !isPlainNumber(field)) {
        i = n + 1; // the slow way
    }
    for (; i < n; ++i) {
        const char16_t u = chars[i];
        if (u >= 0x7F || u < 0x20 || (u < 64 && ((kSpecial >> u) & 1U) != 0)) {
            break;
        }
        *to++ = static_cast<char>(u);
    }
    if (i == n) {
        return to;
    }
    to = start;
    const QString text = csvCellText(field);
    const bool quoted = needsQuotes(text);
    if (quoted) {
        *to++ = '"';
    }
    QByteArray utf8 = text.toUtf8();
    if (quoted) {
        utf8.replace('"', "\"\"");
    }
    to = std::copy(utf8.cbegin(), utf8.cend(), to);
    if (quoted) {
        *to++ = '"';
    }
    return to;
}

} // namespace

QByteArray toCsv(const TextRows& table, const QList<CsvColumn>& columns)
{
    const LocaleSigns signs;
    const int rows = table.rows();
    const int cols = table.columns();
    std::vector<char> amount(static_cast<std::size_t>(cols), false);
    for (int c = 0; c < cols && c < columns.size(); ++c) {
        amount[static_cast<std::size_t>(c)] = columns[c] == CsvColumn::Amount;
    }
    const bool shortSigns = signs.minus.size() == 1 && signs.group.size() == 1 && signs.point.size() == 1;
    const char16_t minus = shortSigns ? signs.minus[0].unicode() : u'\0';
    const char16_t group = shortSigns ? signs.group[0].unicode() : u'\0';
    const char16_t point = shortSigns ? signs.point[0].unicode() : u'\0';
    ByteWriter out(guessedSize(rows, static_cast<qsizetype>(cols) * 11));
    std::vector<QStringView> row(static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r) {
        table.readRow(r, row.data());
        // A character takes at most three bytes, quoted six, and a field four more
        // (its comma, its quotes and an apostrophe).
        out.reserve(characters(row) * 6 + static_cast<qsizetype>(cols) * 4 + 2);
        char* to = out.to();
        for (int c = 0; c < cols; ++c) {
            if (c > 0) {
                *to++ = ',';
            }
            const QStringView text = row[static_cast<std::size_t>(c)];
            if (amount[static_cast<std::size_t>(c)] && !text.isEmpty()) {
                char* const end =
                    shortSigns ? writeFormattedAmountShort(to, text.utf16(), text.size(), minus, group, point)
                               : writeFormattedAmount(to, text, signs);
                if (end) {
                    to = end;
                    continue;
                }
                if (const std::optional<QString> plain = cellValuePlain(text)) {
                    // Room was made for six bytes a character of the text.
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
        out.setTo(to);
    }
    return out.take();
}

QList<QList<QStringView>> splitTabSeparated(QStringView text)
{
    QList<QList<QStringView>> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n') {
            ++end;
        }
        QList<QStringView>& fields = lines.emplaceBack();
        for (const QStringView field : text.sliced(start, end - start).tokenize(u'\t')) {
            fields.append(field);
        }
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n') {
            end += 2;
        } else if (end < n) {
            end += 1;
        }
        start = end;
    }
    return lines;
}

} // namespace quillmere
