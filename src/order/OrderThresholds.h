#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace zef {

struct Services;
class RegionalFormat;

// The wholesaler's thresholds of an order's value without VAT: the minimum
// order (server parameter ObjMinimalnaHodnota) and free delivery
// (ObjDopravaZdarma). An empty parameter switches its threshold off.
struct OrderThresholds {
    std::optional<double> minimum;
    std::optional<double> freeDelivery;

    bool any() const { return minimum || freeDelivery; }
    bool belowMinimum(double value) const { return minimum && value < *minimum; }

    // Reads both parameters (a decimal comma or point; a value that is no
    // number counts as not set). Without online prices both are off.
    static OrderThresholds read(Services &services);
    // The same from parameters read already (names()).
    static OrderThresholds fromValues(bool onlinePrices, const QHash<QString, QString> &values);
    static QStringList names();

    // The line under the totals: what is missing to the minimum, or to free
    // delivery, or that free delivery is reached; empty without thresholds.
    QString line(double value, const RegionalFormat &regional) const;
    // The question before sending below the minimum.
    QString belowMinimumQuestion(double value, const RegionalFormat &regional) const;
    // The local log line of an unattended send below the minimum.
    QString belowMinimumLogLine(const QString &partner, double value) const;
};

// The working order's value without VAT (Σ cena × pocet, rounded to cents).
double workingOrderValue(Services &services);

} // namespace zef
