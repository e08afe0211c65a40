#pragma once

#include <QString>

namespace zef {

class ShopConnection;

// A bare EuroOffice card for ordered goods: name, the wholesaler's code as
// the card's own and the supplier's code, the sale unit, one barcode.
struct EuroOfficeStockCard {
    QString ean;
    QString int_kod;
    QString nazov;
    QString pj;
    QString cena = QStringLiteral("0.00"); // with a decimal point
    QString dodavatel = QStringLiteral("-1");
};

// Writes the card and its barcode into EuroOffice when neither the barcode
// nor the code is there yet; true when it did. The card and its barcode are
// one unit of work. The new id is max(id)+1 read under an update lock held to
// the end of the unit, so two workstations never take the same one;
// EuroOffice's own program may not lock, so an id taken meanwhile is passed
// over (a bounded number of times). Throws DbError.
bool createEuroOfficeCardIfMissing(ShopConnection &shop, const EuroOfficeStockCard &card);

} // namespace zef
