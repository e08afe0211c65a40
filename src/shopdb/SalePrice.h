#pragma once

#include <QString>

#include <optional>

namespace zef {

// The sale price of a new Oberon card: purchase price × (1 + margin/100) ×
// (1 + VAT/100), to whole cents with a half going to the even cent, worked
// in exact decimals (0.50 at margin 10 and VAT 10 is 0.6; through doubles it
// would come out 0.61). cena is a decimal with a point ("0.5", "12"); the
// result is written with a point and without trailing zeros. Empty when
// cena is not such a number or the figures do not fit.
std::optional<QString> exactSalePrice(const QString &cena, qint64 marginPercent, qint64 vatPercent);

} // namespace zef
