#pragma once

#include <QString>

#include <optional>

namespace zef {

// The check digit of a GTIN whose other digits are given (EAN-8, EAN-13 or
// GTIN-14 without its last digit): weights 3 and 1 alternate from the digit
// next to the check digit.
int gtinCheckDigit(const QString &digits);

// The EAN-13 that an outer carton's 14-digit GTIN (ITF-14) wraps: an
// indicator digit 1 to 8, the EAN-13 without its check digit, then the
// GTIN's own check digit. Nothing for another length, indicator or a wrong
// check digit.
std::optional<QString> wrappedEan13(const QString &gtin14);

} // namespace zef
