#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace zef {

class LocalLog;

// A stock or sales quantity as the shop's database gives it: NULL is 0 (as
// EuroOffice's isnull makes it), a number stays as it is, a text is read with
// a decimal comma or point ("12,5" is 12.5). Any other text is no quantity.
std::optional<double> shopQuantity(const QVariant &value);

// The same for a row of the synchronisation: a value that is no quantity is
// written into zef.log with the row's barcode, and the row is skipped.
std::optional<double> rowQuantity(LocalLog &log, const QVariant &value, const QString &ean);

// The day of a sales row (a date, or a date and time, as "yyyy-MM-dd..."):
// a row without one is written into zef.log and skipped.
std::optional<QDate> rowDay(LocalLog &log, const QString &value, const QString &ean);

} // namespace zef
