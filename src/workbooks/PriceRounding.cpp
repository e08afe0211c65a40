#include "workbooks/PriceRounding.h"

#include "platform/Error.h"

#include <cmath>

namespace zef {

RoundedPrice roundPrice(const QString &text, const RegionalFormat &format)
{
    double value = 0;
    if (!format.toDouble(text, &value) || !std::isfinite(value))
        throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    // remainder() measures from the nearest whole number, a tie taking the
    // even one, as the classic Round does, whatever the rounding mode.
    const double hundredfold = value * 100;
    const double cents = hundredfold - std::remainder(hundredfold, 1.0);
    RoundedPrice price;
    price.value = cents / 100;
    if (price.value == 0)
        price.value = 0; // no "-0" for a price that rounds away from a small negative
    price.text = QString::number(price.value, 'g', 15);
    return price;
}

} // namespace zef
