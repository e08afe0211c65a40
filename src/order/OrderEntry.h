#pragma once

#include <QString>
#include <QVariant>

namespace zef {

struct Services;

// Every change of a working-order quantity goes through here: typed entries,
// the quantity dialog, the calculation fill and the imports.
class OrderEntry {
public:
    explicit OrderEntry(Services &services);

    // A typed quantity longer than this is refused before it reaches the
    // order (the quantity box of the order page and of the quantity dialog),
    // with correctQuantityMessage() shown and the box kept for correction.
    static constexpr int kMaxQuantityLength = 5;
    static bool isQuantityTooLong(const QString &typed) { return typed.size() > kMaxQuantityLength; }
    static QString correctQuantityMessage()
    {
        return QStringLiteral("Prosím opravte počet kusov na objednanie.");
    }

    // Adds goods kod_id (decimal text) with the typed quantity text to the partner's working order,
    // with every rule (allowed goods, deposit packaging, rounding, PocetKsZadanimVB, online prices, replace,
    // delete at 0)
    void VlozTovarDoObj(const QString &kod_id, const QString &pocet);

    // Recomputes the deposit-packaging item kod_id_obalu from the goods in the
    // working order that use it (removed when none do).
    void VlozObalDoObj(const QString &kod_id_obalu);

private:
    // Inserts, replaces or (at 0) deletes the item of goods k with q pieces.
    void writeItem(const QVariant &k, qint64 q);

    Services &m_services;
};

} // namespace zef
