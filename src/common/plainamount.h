#pragma once

#include <QString>

namespace quillmere {

// Amounts in the plain form files take, whatever the locale: 1234.56, a full stop,
// no grouping, two decimals, a minus when negative and not zero. The cents are
// rounded from the exact binary value, an exact half cent away from zero, as
// FormatAmount rounds them, so both show the same digits.
QString plainAmountText(double amount);

// The same written at to, for an amount below 10^15 (plainByCents), without a
// string made for it; returns the end. At most 20 characters.
bool plainByCents(double amount);
char16_t* writePlainAmount(char16_t* to, double amount);

// A whole number's digits written at to; returns the end.
char16_t* writeWhole(char16_t* to, unsigned long long number);

} // namespace quillmere
