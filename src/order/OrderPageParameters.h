#pragma once

#include "order/OrderThresholds.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace zef {

struct Services;

// The quantity typo guard: a typed quantity far above what the partner
// ordered of the goods lately is asked about once (server parameters
// ObjKontrolaPoctu, ObjKontrolaPoctuNasobok, ObjKontrolaPoctuMinimum,
// ObjKontrolaPoctuObjednavok).
struct QuantityGuard {
    bool on = true;
    qint64 multiple = 5;
    qint64 floor = 50;
    int orders = 20; // the partner's latest sent orders that count

    // The question for pieces about to be ordered, given the largest
    // quantity of the goods in those orders; empty when nothing is asked.
    QString question(qint64 pieces, std::optional<qint64> largestEarlier) const;
};

// The server parameters of the order page, read together in one round trip
// when the page is entered and again after a send, an import or a return
// from the calculation page: a changed parameter takes effect then, not
// at every scan.
class OrderPageParameters {
public:
    void read(Services &services);
    bool isRead() const { return m_read; }

    QString value(const QString &name) const { return m_values.value(name); }
    // ObjKartonoveKody not "0": cartons' barcodes propose their pieces.
    bool cartonCodes() const;
    // PocetKsZadanimVB "1": quantities of goods sold by packages are typed in packages.
    bool quantitiesInPackages() const;
    const QuantityGuard &guard() const { return m_guard; }
    const OrderThresholds &thresholds() const { return m_thresholds; }

    static QStringList names();

private:
    bool m_read = false;
    QHash<QString, QString> m_values;
    QuantityGuard m_guard;
    OrderThresholds m_thresholds;
};

} // namespace zef
