#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace quillmere {

// The number a cell text holds, read in the user's locale (QLocale's default):
// the locale's decimal separator, its digit grouping accepted, so every text that
// FormatAmount writes reads back as the value at two decimals. Where the locale's
// decimal separator is not the full stop, a text without that separator is read
// with the full stop as the decimal point first ("4.125" is 4.125 in de_DE), and
// in the locale's form only when that fails ("1.500.000"). A text that none of
// these read is tried in the two common forms that are not the locale's own, the
// decimal point with comma grouping ("1,449.90") and the decimal comma with
// full-stop grouping ("1.449,90"), and read when exactly one of them reads it, so
// a list written under another language setting reads with its values. Digits of
// any script read as the ASCII digits they stand for, the direction marks of a
// right-to-left locale's minus sign are passed over, and a text with the Arabic
// decimal or thousands separator (ar_EG's 1٬234٫56) reads as that number in every
// locale, so that whatever FormatAmount writes in one locale reads back in any
// other that tells its separators apart. Throws CellValueError
// for the empty text, blanks, anything that is not a number, and any text whose
// value is not finite ("inf", "nan", "1e400"), with notANumberMessage's text for
// "The cell".
double CellValue(const QString& text);

// The same test without the exception: false when CellValue would throw.
bool tryCellValue(const QString& text, double* value);

// What the user is told about a text that holds no number, naming where it
// stands: "<place> is empty.", "<place> holds only blanks, not a number.",
// "<place> holds “abc”, which is not a number.". Every such message is built here.
QString notANumberMessage(const QString& place, const QString& text);

// An amount with exactly two decimals, grouped and signed as the user's locale
// does it (en_US 8,606.64; de_DE 8.606,64; C 8606.64; hi_IN 12,34,567.89), in
// ASCII digits in every locale (ar_EG 8٫76, not ٨٫٧٦), so that a list in any
// encoding can hold them. An amount that rounds to zero is shown as zero, never
// as a negative zero. The text is always that of formatAmountByQLocale, built
// without QLocale's formatter for the amounts that a schedule holds.
QString FormatAmount(double amount);

// FormatAmount's texts of many amounts in a row, in the locale's form read once,
// when it is made, each without a string made for it: written into buffer,
// which has room for kAmountRoom characters, or, where FormatAmount leaves the
// amount to QLocale, made into made; valid while both are.
inline constexpr int kAmountRoom = 64;
struct AmountStyle;
class AmountTexts {
public:
    AmountTexts();
    ~AmountTexts();
    AmountTexts(const AmountTexts&) = delete;
    AmountTexts& operator=(const AmountTexts&) = delete;
    QStringView text(double amount, char16_t* buffer, QString& made) const;

private:
    std::unique_ptr<const AmountStyle> m_style;
};

// The same text through QLocale::toString(amount, 'f', 2), which rounds the exact
// binary value, a half cent away from zero, with its digits made ASCII digits;
// FormatAmount falls back to it where it cannot be sure to write the same.
QString formatAmountByQLocale(double amount);

// A cell text quoted for a message, shortened when long; "the empty text" when empty.
QString quotedCellText(const QString& text);

// The most characters of a property's name that a chart, a legend, a window's
// caption or a file name shows: a name of any length lays out at once.
inline constexpr qsizetype kLongestShownName = 200;

// A property's name as a chart, a legend or a caption shows it: as it is when it
// has at most kLongestShownName characters, otherwise cut to that many with "…"
// as the last, at the end of a whole character (never inside a surrogate pair,
// nor between a letter and its accent).
QString shortenedName(const QString& name);

// A property's name as the file name an export offers ("<name> schedule.csv"):
// no control character (tabs and line ends become blanks, the rest go), no
// direction control (U+202E and its kin, which would show the name in another
// order than the file system holds it), a slash becomes a hyphen (a name holds no
// folder), blanks at either end trimmed; shortened as shortenedName does and to
// at most 200 bytes in UTF-8, so that the whole file name fits the 255 bytes a
// file system allows. The empty text when nothing is left.
QString fileNameOfProperty(const QString& name);

} // namespace quillmere
