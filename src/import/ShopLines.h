#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace zef {

class CentralDb;

// The pending lines of one shop of a bulk import, read before the unit that
// sends the shop removes them: when the wholesaler then does not process the
// shop's order and its record is withdrawn, the lines go back, and the shop
// stays pending as if it had not been sent.
class ShopLines {
public:
    static ShopLines read(CentralDb &db, const QVariant &importingPartner, const QString &identifier);
    // Inside the unit that withdraws the order.
    void restore(CentralDb &db) const;

private:
    QList<QVariantMap> m_lines;
};

} // namespace zef
