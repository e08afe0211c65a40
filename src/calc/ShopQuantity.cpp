/*
 * Reads quantities and days from shop rows leniently. shopQuantity accepts NULL, numeric types and
 * number text. rowQuantity and rowDay wrap the readers and write the barcode and raw value into
 * zef.log when a row must be skipped, so one bad row does not stop the run.
 */
#include "calc/ShopQuantity.h"

#include "services/LocalLog.h"

#include <cmath>

namespace zef {

std::optional<double> shopQuantity(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const double number = value.toDouble();
        // Infinity or NaN from a numeric column counts as no quantity.
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    default:
        break;
    }
    // Exact DECIMAL columns arrive as text with a point; a quantity typed into
    // a text column may carry the shop's decimal comma.
    QString text = value.toString().trimmed();
    // A blank or whitespace-only text counts as 0, like NULL.
    if (text.isEmpty())
        return 0.0;
    // A comma becomes a point, so "12,5" reads as 12.5; text with a thousands separator, such as
    // "1.234,5", then holds two points and is rejected.
    text.replace(u',', u'.');
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<double> rowQuantity(LocalLog &log, const QVariant &value, const QString &ean)
{
    const std::optional<double> quantity = shopQuantity(value);
    if (!quantity)
        log.LogovanieSubor(QStringLiteral("Synchronizacia: tovar s EAN kodom ") + ean +
                           QStringLiteral(" ma neplatne mnozstvo \"") + value.toString() +
                           QStringLiteral("\", riadok vynechany"));
    return quantity;
}

std::optional<QDate> rowDay(LocalLog &log, const QString &value, const QString &ean)
{
    // Only the first ten characters are parsed, so a value with a time after the date yields just
    // the date.
    const QDate day = QDate::fromString(value.left(10), Qt::ISODate);
    if (!day.isValid()) {
        log.LogovanieSubor(QStringLiteral("Synchronizacia: predaj tovaru s EAN kodom ") + ean +
                           QStringLiteral(" nema platny den \"") + value +
                           QStringLiteral("\", riadok vynechany"));
        return std::nullopt;
    }
    return day;
}

} // namespace zef
