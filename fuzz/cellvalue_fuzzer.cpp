// CellValue and FormatAmount under any input.
//
// Input: one selector byte, then the text of a cell. The selector's low two bits
// pick the locale (en_US, de_DE, C, en_US again; with bit 3 set fr_FR, de_CH,
// hi_IN, es_ES), bit 2 reads the text as UTF-16 instead of UTF-8 (so every code
// unit can occur). The last eight bytes, when there are that many, are also
// taken as a double.
//
// Properties:
// - any text gives either a finite number or a CellValueError with a message,
//   and tryCellValue agrees with CellValue;
// - FormatAmount of any double (the one in the input, and any number read)
//   writes exactly what QLocale's formatter writes;
// - FormatAmount of any finite double writes two decimals that CellValue reads
//   back as that value rounded to cents, and formatting the value read gives the
//   same text again.

#include "common/cellvalue.h"
#include "common/error.h"
#include "fuzzsupport.h"

#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace quillmere;
using quillmere::fuzz::check;
using quillmere::fuzz::fail;
using quillmere::fuzz::shown;

namespace {

const QLocale& localeFor(std::uint8_t selector)
{
    static const QLocale locales[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale::c(),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::French, QLocale::France),
                                      QLocale(QLocale::German, QLocale::Switzerland),
                                      QLocale(QLocale::Hindi, QLocale::India),
                                      QLocale(QLocale::Spanish, QLocale::Spain)};
    return locales[(selector & 3) | ((selector & 8) >> 1)];
}

// "1.25" plus 0.01 in the last place: "1.26"; "9.99" gives "10.00".
std::string addOneCent(std::string digits)
{
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '.')
            continue;
        if (digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
        } else {
            ++digits[static_cast<std::size_t>(i)];
            return digits;
        }
    }
    return "1" + digits;
}

// The texts (without grouping, point as separator) that a correct rounding of
// value to two decimals may give: one, or two when value lies exactly halfway.
std::vector<std::string> twoDecimalRoundings(double value)
{
    // glibc prints the exact binary value with as many digits as asked for.
    static char exact[2000];
    std::snprintf(exact, sizeof exact, "%.1100f", std::fabs(value));
    const std::string all(exact);
    const std::size_t point = all.find('.');
    const std::string truncated = all.substr(0, point + 3);
    const std::string rest = all.substr(point + 3);
    const bool sign = std::signbit(value);
    auto signedText = [sign](const std::string& digits) {
        // An amount that rounds to zero has no sign.
        if (digits.find_first_not_of("0.") == std::string::npos)
            return digits;
        return sign ? "-" + digits : digits;
    };
    const std::size_t nonZero = rest.find_first_not_of('0', 1);
    if (rest[0] > '5' || (rest[0] == '5' && nonZero != std::string::npos))
        return {signedText(addOneCent(truncated))};
    if (rest[0] < '5')
        return {signedText(truncated)};
    return {signedText(truncated), signedText(addOneCent(truncated))}; // exactly halfway
}

// FormatAmount's text with the locale's grouping taken out and its separators
// replaced by the C ones; empty when the text is not of the form -?digits.dd.
std::string plainDecimal(const QString& text, const QLocale& locale)
{
    QString plain = text;
    plain.remove(locale.groupSeparator());
    plain.replace(locale.decimalPoint(), QStringLiteral("."));
    plain.replace(locale.negativeSign(), QStringLiteral("-"));
    const std::string s = plain.toStdString();
    const std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    const std::size_t point = s.find('.');
    if (point == std::string::npos || point == start || point + 3 != s.size())
        return {};
    for (std::size_t i = start; i < s.size(); ++i) {
        if (i != point && (s[i] < '0' || s[i] > '9'))
            return {};
    }
    return s;
}

void checkFormatReadsBack(double value, const QLocale& locale)
{
    const QString text = FormatAmount(value);
    char original[64];
    std::snprintf(original, sizeof original, "%.17g", value);
    check(text == formatAmountByQLocale(value),
          QStringLiteral("FormatAmount(%1) in %2 wrote %3, QLocale %4")
              .arg(QLatin1String(original), locale.name(), shown(text), shown(formatAmountByQLocale(value))));
    if (!std::isfinite(value))
        return;
    const std::string plain = plainDecimal(text, locale);
    check(!plain.empty(), QStringLiteral("FormatAmount(%1) in %2 wrote %3, not two decimals")
                              .arg(QLatin1String(original), locale.name(), shown(text)));
    bool rounded = false;
    for (const std::string& candidate : twoDecimalRoundings(value))
        rounded = rounded || candidate == plain;
    check(rounded, QStringLiteral("FormatAmount(%1) in %2 wrote %3, which is not the value at two decimals")
                       .arg(QLatin1String(original), locale.name(), shown(text)));

    double readBack = 0;
    check(tryCellValue(text, &readBack),
          QStringLiteral("CellValue rejects %1, which FormatAmount(%2) wrote in %3")
              .arg(shown(text), QLatin1String(original), locale.name()));
    const double expected = std::strtod(plain.c_str(), nullptr);
    check(readBack == expected, QStringLiteral("CellValue(%1) in %2 gives %3, not %4")
                                    .arg(shown(text), locale.name())
                                    .arg(readBack, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17));
    check(FormatAmount(readBack) == text,
          QStringLiteral("FormatAmount(CellValue(%1)) in %2 gives %3")
              .arg(shown(text), locale.name(), shown(FormatAmount(readBack))));
}

void checkCellValue(const QString& text, const QLocale& locale)
{
    double tried = 0;
    const bool ok = tryCellValue(text, &tried);
    if (ok)
        check(std::isfinite(tried),
              QStringLiteral("tryCellValue(%1) gives a number that is not finite").arg(shown(text)));
    try {
        const double value = CellValue(text);
        check(ok, QStringLiteral("CellValue(%1) in %2 gives a number where tryCellValue refuses the text")
                      .arg(shown(text), locale.name()));
        check(std::memcmp(&value, &tried, sizeof value) == 0,
              QStringLiteral("CellValue and tryCellValue read %1 differently").arg(shown(text)));
        checkFormatReadsBack(value, locale);
    } catch (const CellValueError& error) {
        check(!ok, QStringLiteral("CellValue(%1) in %2 throws where tryCellValue accepts the text")
                       .arg(shown(text), locale.name()));
        check(!error.message().trimmed().isEmpty(),
              QStringLiteral("CellValue(%1) throws with an empty message").arg(shown(text)));
    } catch (const std::exception& other) {
        fail(
            QStringLiteral("CellValue(%1) throws %2").arg(shown(text), QString::fromLocal8Bit(other.what())));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    const QLocale& locale = localeFor(selector);
    QLocale::setDefault(locale);

    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    QString text;
    if (selector & 4) {
        std::u16string units(static_cast<std::size_t>(length / 2), u'\0');
        std::memcpy(units.data(), bytes, units.size() * sizeof(char16_t));
        text = QString::fromStdU16String(units);
    } else {
        text = QString::fromUtf8(bytes, length);
    }
    checkCellValue(text, locale);

    if (size >= 9) {
        double value = 0;
        std::memcpy(&value, data + size - 8, sizeof value);
        checkFormatReadsBack(value, locale);
    }
    return 0;
}
