/*
 * Computes the sale price in 128-bit integers. parseDecimal turns the purchase price into a count
 * of 10^-scale units. exactSalePrice multiplies that count by both percentages, divides once and
 * rounds a half to the even cent.
 */
#include "shopdb/SalePrice.h"

namespace zef {

namespace {

// The decimal text as a whole number of 10^-scale units.
bool parseDecimal(const QString &text, __int128 *units, int *scale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    // A single leading sign is allowed; only "-" negates the result.
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        negative = t.at(0) == u'-';
        ++i;
    }
    __int128 value = 0;
    int decimals = 0;
    bool point = false;
    bool digits = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A second point falls through to the digit check and fails.
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        // More than 12 decimals are refused, which keeps the denominator at most 10^14.
        if (c < u'0' || c > u'9' || decimals >= 12)
            return false;
        value = value * 10 + (c.unicode() - u'0');
        digits = true;
        if (point)
            ++decimals;
    }
    if (!digits)
        return false;
    *units = negative ? -value : value;
    *scale = decimals;
    return true;
}

} // namespace

std::optional<QString> exactSalePrice(const QString &cena, qint64 marginPercent, qint64 vatPercent)
{
    __int128 units = 0;
    int scale = 0;
    if (!parseDecimal(cena, &units, &scale) || std::abs(marginPercent) > 100000 ||
        std::abs(vatPercent) > 1000)
        return std::nullopt;
    // cents = units × (100+m) × (100+v) × 100 / (10^scale × 10^4)
    const __int128 numerator = units * (100 + marginPercent) * (100 + vatPercent);
    // The 10^4 of the two percentages, less the 100 cents per unit, leaves 100, times 10^scale.
    __int128 denominator = 100;
    for (int i = 0; i < scale; ++i)
        denominator *= 10;
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    __int128 cents = magnitude / denominator;
    const __int128 remainder = magnitude % denominator;
    // Example: "0.50" at 10 and 10 gives 605000 over 10000. That is 60 cents with remainder 5000,
    // an exact half on an even cent, so 60 stays.
    if (remainder * 2 > denominator || (remainder * 2 == denominator && cents % 2 == 1))
        ++cents;
    const qint64 whole = qint64(cents / 100);
    const int fraction = int(cents % 100);
    QString text = QString::number(whole);
    if (fraction != 0) {
        // 60 cents writes "0.60", then the trailing zero goes, giving "0.6"; 5 cents stays "0.05".
        text += u'.' + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(u'0'))
            text.chop(1);
    }
    // A negative price that rounds to zero is written "0", never "-0".
    if (negative && cents != 0)
        text.prepend(u'-');
    return text;
}

} // namespace zef
