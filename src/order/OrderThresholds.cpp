/*
 * Compares the working order's value without VAT with the wholesaler's minimum-order and
 * free-delivery thresholds and words the results. read() fetches both server parameters in one
 * call, and only when prices are online. fromValues() turns each parameter into an optional amount
 * through amount(). line(), belowMinimumQuestion() and belowMinimumLogLine() then phrase a value
 * measured by workingOrderValue() against those amounts.
 */
#include "order/OrderThresholds.h"

#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

namespace zef {

namespace {

std::optional<double> amount(const QString &parameter)
{
    QString text = parameter.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Accepts a decimal comma, so "12,50" parses as 12.5.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Zero, a negative number or text that is no number switches the threshold off, just as an
    // empty parameter does.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

QString euros(double value, const RegionalFormat &regional)
{
    return regional.formatMoney(value);
}

} // namespace

OrderThresholds OrderThresholds::read(Services &services)
{
    OrderThresholds t;
    // Without online prices the items carry no price and the order's value
    // is unknown: no threshold can be judged.
    if (!services.state.CenyOnline)
        return t;
    // Both in one round trip.
    return fromValues(true, services.GetINIs(names()));
}

QStringList OrderThresholds::names()
{
    return {QStringLiteral("ObjMinimalnaHodnota"), QStringLiteral("ObjDopravaZdarma")};
}

OrderThresholds OrderThresholds::fromValues(bool onlinePrices, const QHash<QString, QString> &values)
{
    OrderThresholds t;
    if (!onlinePrices)
        return t;
    // A missing key gives an empty string, so that threshold stays off.
    t.minimum = amount(values.value(QStringLiteral("ObjMinimalnaHodnota")));
    t.freeDelivery = amount(values.value(QStringLiteral("ObjDopravaZdarma")));
    return t;
}

QString OrderThresholds::line(double value, const RegionalFormat &regional) const
{
    // The minimum is checked first: with a minimum of 50, free delivery at 100 and a value of 30,
    // the line says 20 is missing to the minimum; at 60 it says 40 is missing to free delivery.
    if (belowMinimum(value))
        return QStringLiteral("Do minimálnej hodnoty objednávky (%1 Eur bez DPH) chýba %2 Eur.")
            .arg(euros(*minimum, regional), euros(*minimum - value, regional));
    if (freeDelivery) {
        if (value < *freeDelivery)
            return QStringLiteral("Do dopravy zdarma (%1 Eur bez DPH) chýba %2 Eur.")
                .arg(euros(*freeDelivery, regional), euros(*freeDelivery - value, regional));
        return QStringLiteral("Doprava zdarma je dosiahnutá.");
    }
    // Reached only without a free-delivery threshold, so a reached minimum is reported only then.
    if (minimum)
        return QStringLiteral("Minimálna hodnota objednávky (%1 Eur bez DPH) je dosiahnutá.")
            .arg(euros(*minimum, regional));
    return QString();
}

QString OrderThresholds::belowMinimumQuestion(double value, const RegionalFormat &regional) const
{
    return QStringLiteral("Hodnota objednávky %1 Eur je pod minimom %2 Eur. Odoslať aj tak?")
        .arg(euros(value, regional), euros(minimum.value_or(0), regional));
}

QString OrderThresholds::belowMinimumLogLine(const QString &partner, double value) const
{
    return QStringLiteral(
               "Objednavka partnera %1 s hodnotou %2 Eur je pod minimom %3 Eur, odoslana bez otazky "
               "(hromadny import).")
        .arg(partner, QString::number(value, 'f', 2), QString::number(minimum.value_or(0), 'f', 2));
}

double workingOrderValue(Services &services)
{
    const SqlRows t = services.db.query(orderstatements::kWorkingOrderTotals,
                                        {{QStringLiteral("partner"), numberBind(services.state.Partner)}});
    // No row counts as a value of 0.
    return t.isEmpty() ? 0 : t.value(0, QStringLiteral("obj_celkom")).toDouble();
}

} // namespace zef
