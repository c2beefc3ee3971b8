#include "common/plainamount.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quillmere {

bool plainByCents(double amount)
{
    // Below 10^15 the cents fit a 64-bit integer with room to spare.
    return std::fabs(amount) < 1e15;
}

char16_t* writeWhole(char16_t* to, unsigned long long number)
{
    char16_t digits[20];
    char16_t* first = digits + 20;
    do {
        *--first = static_cast<char16_t>(u'0' + number % 10);
        number /= 10;
    } while (number > 0);
    return std::copy(first, digits + 20, to);
}

char16_t* writePlainAmount(char16_t* to, double amount)
{
    const double magnitude = std::fabs(amount);
    const auto whole = static_cast<std::int64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(whole); // exact
    const double product = fraction * 100.0;
    const auto below = static_cast<std::int64_t>(product);
    const double rest = product - static_cast<double>(below); // exact
    // A product that looks like a half is decided by its rounding error; an amount
    // exactly halfway between two cents goes away from zero, as QLocale rounds it.
    const bool up = rest > 0.5 || (rest == 0.5 && std::fma(fraction, 100.0, -product) >= 0.0);
    auto integral = static_cast<std::uint64_t>(whole);
    auto decimals = static_cast<std::uint32_t>(below) + (up ? 1U : 0U);
    if (decimals == 100) {
        ++integral;
        decimals = 0;
    }
    if (amount < 0 && (integral != 0 || decimals != 0)) {
        *to++ = u'-';
    }
    to = writeWhole(to, integral);
    *to++ = u'.';
    *to++ = static_cast<char16_t>(u'0' + decimals / 10);
    *to++ = static_cast<char16_t>(u'0' + decimals % 10);
    return to;
}

QString plainAmountText(double amount)
{
    if (plainByCents(amount)) {
        char16_t text[24];
        return QString::fromUtf16(text, writePlainAmount(text, amount) - text);
    }
    QString text = QLocale::c().toString(amount, 'f', 2);
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 2) {
        text.remove(0, 1); // "-0.00"
    }
    return text;
}

} // namespace quillmere
