#include "common/cellvalue.h"

#include "common/error.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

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
    if (group.size() != 1)
        return text;
    const char16_t own = group.front().unicode();
    if (own != kNoBreakSpace && own != kNarrowNoBreakSpace)
        return text;
    const char16_t other = own == kNoBreakSpace ? kNarrowNoBreakSpace : kNoBreakSpace;
    if (!text.contains(QChar(other)))
        return text;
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
bool readNumber(const QString& text, double* value)
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    if (decimal == QStringLiteral(".") || text.contains(decimal))
        return readInLocale(text, locale, value);
    return readPlain(text, value) || readInLocale(text, locale, value);
}

} // namespace

bool tryCellValue(const QString& text, double* value)
{
    double parsed = 0.0;
    // Qt reads "inf" and "nan" as numbers; a cell never holds one.
    if (!readNumber(text, &parsed) || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

double CellValue(const QString& text)
{
    double value = 0.0;
    if (!tryCellValue(text, &value)) {
        if (text.isEmpty())
            throw CellValueError(QCoreApplication::translate("quillmere", "The cell is empty."));
        if (text.trimmed().isEmpty())
            throw CellValueError(QCoreApplication::translate("quillmere", "The cell holds only blanks."));
        throw CellValueError(
            QCoreApplication::translate("quillmere", "%1 is not a number.").arg(quotedCellText(text)));
    }
    return value;
}

QString FormatAmount(double amount)
{
    const QLocale locale;
    QString text = locale.toString(amount, 'f', 2);
    if (std::signbit(amount)) {
        // -0.004 rounds to zero: show it without a sign.
        const QChar zero = locale.zeroDigit().front();
        bool allZero = true;
        for (const QChar c : text) {
            if (c.isDigit() && c != zero) {
                allZero = false;
                break;
            }
        }
        if (allZero)
            text = locale.toString(0.0, 'f', 2);
    }
    return text;
}

QString quotedCellText(const QString& text)
{
    if (text.isEmpty())
        return QCoreApplication::translate("quillmere", "the empty text");
    constexpr qsizetype kShown = 40;
    const QString shown = text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text;
    return QStringLiteral("\u201c%1\u201d").arg(shown);
}

} // namespace quillmere
