#include "common/cellvalue.h"

#include "common/error.h"
#include "common/texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quillmere {

namespace {

// The no-break space and the narrow no-break space look alike and both group
// digits; a file in an 8-bit code page holds only the first. Where the locale
// groups with one of them, the other is read as the same separator, so that an
// amount written in fr_FR (narrow) reads back from such a file.
QString withLocaleSpaceSeparator(const QString& text, const QLocale& locale)
{
    constexpr char16_t kNoBreakSpace = 0x00A0;
    constexpr char16_t kNarrowNoBreakSpace = 0x202F;
    const QString group = locale.groupSeparator();
    if (group.size() != 1) {
        return text;
    }
    const char16_t own = group.front().unicode();
    if (own != kNoBreakSpace && own != kNarrowNoBreakSpace) {
        return text;
    }
    const char16_t other = own == kNoBreakSpace ? kNarrowNoBreakSpace : kNoBreakSpace;
    if (!text.contains(QChar(other))) {
        return text;
    }
    QString same = text;
    same.replace(QChar(other), QChar(own));
    return same;
}

// The number in the text, in the locale's form: its decimal separator, its
// grouping accepted.
bool readInLocale(const QString& text, const QLocale& locale, double* value)
{
    bool ok = false;
    *value = locale.toDouble(withLocaleSpaceSeparator(text, locale), &ok);
    return ok;
}

// The number in the text with the full stop as its decimal point and no grouping:
// "4.125", "997.04", "1e5".
bool readPlain(const QString& text, double* value)
{
    static const QLocale plain = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    bool ok = false;
    *value = plain.toDouble(text, &ok);
    return ok;
}

// Where the locale's decimal separator is the full stop, its own form is the only
// one. Elsewhere a text with the locale's decimal separator is in the locale's
// form ("8.606,64" in de_DE, as FormatAmount writes it); any other text is read
// with the full stop as the decimal point, the key every keyboard types it with
// and the form of the shipped list ("4.125" is 4.125, not 4125), and only when
// that fails in the locale's form, for its grouping alone ("1.500.000").
bool readInOwnForms(const QString& text, const QLocale& locale, double* value)
{
    const QString decimal = locale.decimalPoint();
    if (decimal == QStringLiteral(".") || text.contains(decimal)) {
        return readInLocale(text, locale, value);
    }
    return readPlain(text, value) || readInLocale(text, locale, value);
}

// A list written under another language setting: when the text is in neither of
// the locale's own forms, it is read in the two common forms of the others, the
// decimal point with comma grouping ("1,449.90") and the decimal comma with
// full-stop grouping ("1.449,90"), and taken only when exactly one of them reads
// it; a text both read ("1,500" under de_CH) holds no number it can be sure of.
bool readInOtherForm(const QString& text, double* value)
{
    static const QLocale pointForm(QLocale::English, QLocale::UnitedStates);
    static const QLocale commaForm(QLocale::German, QLocale::Germany);
    double point = 0.0;
    double comma = 0.0;
    const bool byPoint = readInLocale(text, pointForm, &point);
    const bool byComma = readInLocale(text, commaForm, &comma);
    if (byPoint == byComma) {
        return false;
    }
    *value = byPoint ? point : comma;
    return true;
}

// The marks that keep a minus sign on the left of the digits in right-to-left
// text (the left-to-right, right-to-left and Arabic letter marks): invisible, and
// part of the minus sign of locales such as ar_EG and ur_PK, whose own texts Qt
// does not read back with them in place.
bool isDirectionMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || c == 0x061C;
}

// The text with the digits of every script (Arabic-Indic ٨, Devanagari ८,
// Chakma's beyond the Basic Multilingual Plane) as ASCII digits.
QString withAsciiDigits(const QString& text)
{
    const auto ascii = [](QChar c) {
        return c.unicode() < 0x80;
    };
    if (std::all_of(text.begin(), text.end(), ascii)) {
        return text;
    }
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const int digit = c > 0x7F ? QChar::digitValue(c) : -1;
        if (digit >= 0) {
            plain += QChar(u'0' + digit);
        } else {
            plain += text[i];
            if (pair) {
                plain += text[i + 1];
            }
        }
        i += pair ? 1 : 0;
    }
    return plain;
}

// The text as it is read: its digits as ASCII digits, its direction marks left out.
QString withPlainDigits(const QString& text)
{
    const auto ascii = [](QChar c) {
        return c.unicode() < 0x80;
    };
    if (std::all_of(text.begin(), text.end(), ascii)) {
        return text;
    }
    QString plain = withAsciiDigits(text);
    plain.removeIf([](QChar c) { return isDirectionMark(c.unicode()); });
    return plain;
}

// The Arabic decimal separator and thousands separator (ar_EG, fa_IR write
// 1٬234٫56) mean nothing else, so a text with them reads as that number in every
// locale: a list written under such a setting reads back anywhere.
bool readInArabicForm(const QString& text, double* value)
{
    constexpr char16_t kArabicDecimal = 0x066B;
    constexpr char16_t kArabicThousands = 0x066C;
    if (!text.contains(QChar(kArabicDecimal)) && !text.contains(QChar(kArabicThousands))) {
        return false;
    }
    static const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    return readInLocale(text, arabic, value);
}

bool readNumber(const QString& given, double* value)
{
    const QString text = withPlainDigits(given);
    return readInOwnForms(text, QLocale(), value) || readInArabicForm(text, value) ||
           readInOtherForm(text, value);
}

} // namespace

bool tryCellValue(const QString& text, double* value)
{
    double parsed = 0.0;
    // Qt reads "inf" and "nan" as numbers; a cell never holds one.
    if (!readNumber(text, &parsed) || !std::isfinite(parsed)) {
        return false;
    }
    if (value) {
        *value = parsed;
    }
    return true;
}

QString notANumberMessage(const QString& place, const QString& text)
{
    if (text.isEmpty()) {
        return common::tr("%1 is empty.").arg(place);
    }
    if (text.trimmed().isEmpty()) {
        return common::tr("%1 holds only blanks, not a number.").arg(place);
    }
    return common::tr("%1 holds %2, which is not a number.").arg(place, quotedCellText(text));
}

double CellValue(const QString& text)
{
    double value = 0.0;
    if (!tryCellValue(text, &value)) {
        throw CellValueError(notANumberMessage(common::tr("The cell"), text));
    }
    return value;
}

QString formatAmountByQLocale(double amount)
{
    const QLocale locale;
    // The digits are ASCII digits in every locale, so that a file in any encoding
    // holds them and every program reads them.
    QString text = withAsciiDigits(locale.toString(amount, 'f', 2));
    if (std::signbit(amount)) {
        // -0.004 rounds to zero: show it without a sign.
        bool allZero = true;
        for (const QChar c : text) {
            if (c.isDigit() && c != u'0') {
                allZero = false;
                break;
            }
        }
        if (allZero) {
            text = withAsciiDigits(locale.toString(0.0, 'f', 2));
        }
    }
    return text;
}

// How a locale writes an amount, read off QLocale's own texts once: its signs,
// and where it groups the digits before the decimal point. A separator goes
// after the digit that stands `first` places left of the point, then every
// `higher` places further left, as long as at least `least` digits are left of
// it (es_ES writes 1234,50 but 12.345,50).
struct AmountStyle {
    QLocale locale;
    bool known = false; // false: a grouping this reading cannot tell, which QLocale formats
    QString minus;
    QString decimal;
    QString group;
    int first = 0; // 0: no grouping
    int higher = 0;
    int least = 1;
};

namespace {

AmountStyle styleOf(const QLocale& locale)
{
    AmountStyle style;
    style.locale = locale;
    style.minus = locale.negativeSign();
    style.decimal = locale.decimalPoint();
    style.group = locale.groupSeparator();
    if (style.decimal.isEmpty()) {
        return style;
    }
    if (style.group.isEmpty()) {
        style.known = true; // no grouping
        return style;
    }
    // The groups of a long number, right to left, tell the group sizes (in the
    // locale's own digits, which are counted all the same).
    const QStringList groups =
        withAsciiDigits(locale.toString(qlonglong(1234567890123456))).split(style.group);
    if (groups.size() < 3) {
        // No grouping (the C locale), or one that this reading cannot tell.
        style.known = groups.size() == 1;
        return style;
    }
    style.first = static_cast<int>(groups.at(groups.size() - 1).size());
    style.higher = static_cast<int>(groups.at(groups.size() - 2).size());
    // The fewest digits left of the first separator: 1,000 in most locales.
    style.least = 0;
    qlonglong power = 1;
    for (int i = 0; i < style.first; ++i) {
        power *= 10;
    }
    for (int digits = 1; digits <= 4 && style.least == 0; ++digits, power *= 10) {
        if (locale.toString(power).contains(style.group)) {
            style.least = digits;
        }
    }
    style.known = style.least > 0 && style.first > 0 && style.higher > 0;
    return style;
}

const AmountStyle& currentStyle()
{
    thread_local AmountStyle style = styleOf(QLocale());
    const QLocale locale;
    if (!(style.locale == locale)) {
        style = styleOf(locale);
    }
    return style;
}

// The whole cents of a magnitude below 10^15 that is not halfway between two
// cents, rounded from its exact binary value: the whole part is exact, and the
// product of the fraction and 100 is known to the last bit with its rounding
// error, which decides the side whenever the product looks like a half.
std::uint64_t wholeCents(double magnitude)
{
    const double whole = std::floor(magnitude);
    const double fraction = magnitude - whole; // exact
    const double product = fraction * 100.0;
    const double error = std::fma(fraction, 100.0, -product); // exact: fraction × 100 − product
    const double below = std::floor(product);
    const double rest = product - below; // exact
    const bool up = rest > 0.5 || (rest == 0.5 && error > 0.0);
    return static_cast<std::uint64_t>(whole) * 100 + static_cast<std::uint64_t>(below) + (up ? 1 : 0);
}

} // namespace

namespace {

// FormatAmount's own text of an amount written at to, which has room for
// kAmountRoom characters; returns the end, or nullptr for an amount it leaves
// to QLocale.
char16_t* writeAmount(char16_t* to, double amount, const AmountStyle& style)
{
    // Below 10^15 every cent of the amount fits a 64-bit integer with room to
    // spare; NaN fails this test too.
    const double magnitude = std::fabs(amount);
    if (!style.known || !(magnitude < 1e15)) {
        return nullptr;
    }
    // QLocale rounds an amount exactly halfway between two cents away from zero.
    // Such an amount has a fraction of odd eighths (0.125, 0.375...); those few
    // go to QLocale itself.
    const double eighths = magnitude * 8.0;
    if (eighths == std::trunc(eighths) && std::fmod(eighths, 2.0) != 0.0) {
        return nullptr;
    }

    // The digits, right to left: two decimals, then at least one before the point.
    std::uint64_t cents = wholeCents(magnitude);
    const bool negative = amount < 0 && cents != 0;
    char digits[24];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + cents % 10);
        cents /= 10;
    } while (cents > 0 || length < 3);
    const int integral = length - 2;

    // Where the separators go, counted in digits from the left, right to left.
    int separators[24];
    int count = 0;
    if (style.first > 0) {
        for (int at = integral - style.first; at >= style.least; at -= style.higher) {
            separators[count++] = at;
        }
    }

    if ((negative ? style.minus.size() : 0) + integral + count * style.group.size() + style.decimal.size() +
            2 >
        kAmountRoom) {
        return nullptr; // signs too long for the room: QLocale writes it
    }
    const auto put = [&to](const QString& sign) {
        for (const QChar c : sign) {
            *to++ = c.unicode();
        }
    };
    if (negative) {
        put(style.minus);
    }
    for (int i = 0; i < integral; ++i) {
        if (count > 0 && separators[count - 1] == i) {
            put(style.group);
            --count;
        }
        *to++ = static_cast<char16_t>(digits[length - 1 - i]);
    }
    put(style.decimal);
    *to++ = static_cast<char16_t>(digits[1]);
    *to++ = static_cast<char16_t>(digits[0]);
    return to;
}

} // namespace

QString FormatAmount(double amount)
{
    char16_t buffer[kAmountRoom];
    const char16_t* end = writeAmount(buffer, amount, currentStyle());
    return end ? QString::fromUtf16(buffer, end - buffer) : formatAmountByQLocale(amount);
}

AmountTexts::AmountTexts() : m_style(std::make_unique<const AmountStyle>(currentStyle())) {}

AmountTexts::~AmountTexts() = default;

QStringView AmountTexts::text(double amount, char16_t* buffer, QString& made) const
{
    if (const char16_t* end = writeAmount(buffer, amount, *m_style)) {
        return {buffer, end - buffer};
    }
    made = formatAmountByQLocale(amount);
    return made;
}

QString quotedCellText(const QString& text)
{
    if (text.isEmpty()) {
        return common::tr("the empty text");
    }
    constexpr qsizetype kShown = 40;
    const QString shown = text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text;
    return QStringLiteral("\u201c%1\u201d").arg(shown);
}

namespace {

constexpr char16_t kEllipsis = 0x2026;

qsizetype utf8Size(QStringView text)
{
    return QStringView(text).toUtf8().size();
}

// The text as it is when it has at most `most` characters and `mostBytes` bytes in
// UTF-8; otherwise its longest start of whole characters that leaves room for
// "…", followed by "…".
QString shortened(const QString& text, qsizetype most, qsizetype mostBytes)
{
    if (text.size() <= most && (text.size() * 3 <= mostBytes || utf8Size(text) <= mostBytes)) {
        return text;
    }
    const qsizetype room = mostBytes - 3; // "…" takes three bytes
    // A character (a letter and its accents) is far shorter than the margin.
    const QString start = text.left(most + 32);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, start);
    qsizetype cut = 0;
    qsizetype bytes = 0;
    for (qsizetype next = finder.toNextBoundary(); next > 0 && next < most; next = finder.toNextBoundary()) {
        bytes += utf8Size(QStringView(start).sliced(cut, next - cut));
        if (bytes > room) {
            break;
        }
        cut = next;
    }
    return start.left(cut) + QChar(kEllipsis);
}

// Characters that change the order in which the characters around them are shown:
// the embeddings, overrides and isolates, and the direction marks.
bool isDirectionControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString shortenedName(const QString& name)
{
    return shortened(name, kLongestShownName, std::numeric_limits<qsizetype>::max());
}

QString fileNameOfProperty(const QString& name)
{
    constexpr qsizetype kMostBytes = 200;
    QString safe;
    safe.reserve(std::min(name.size(), kLongestShownName + 32));
    // Past what can be shown, only what is dropped could bring more characters in:
    // enough of the name is cleaned for the shortening to cut it.
    for (qsizetype i = 0; i < name.size() && safe.size() <= kLongestShownName + 32; ++i) {
        const QChar c = name[i];
        const bool pair = c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        if (pair) {
            safe += c;
            safe += name[++i];
            continue;
        }
        if (c.isSurrogate() || isDirectionControl(c.unicode())) {
            continue; // half a pair stands for no character
        }
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph) {
            if (c.isSpace()) {
                safe += u' ';
            }
            continue;
        }
        safe += c == u'/' ? QChar(u'-') : c;
    }
    return shortened(safe.trimmed(), kLongestShownName, kMostBytes);
}

} // namespace quillmere
