#pragma once

#include "platform/RegionalFormat.h"

#include <QString>

namespace zef {

// A promotion price as the chain's imports store it: rounded to whole cents.
struct RoundedPrice {
    double value = 0;
    // The shortest form (up to 15 significant digits) with a decimal point:
    // 1,5 -> "1.5", 2,00 -> "2", 0,004 -> "0".
    QString text;
    bool isZero() const { return value == 0; }
};

// Reads the price in the regional format, multiplies it by 100, rounds to
// a whole number with a tie going to the even one (0,125 -> 0.12; 0,375 ->
// 0.38) and divides by 100 again. Throws Error when the text is no number.
RoundedPrice roundPrice(const QString &text, const RegionalFormat &format);

} // namespace zef
