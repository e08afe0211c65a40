#pragma once

#include "support/ServicesFixture.h"

namespace zef::test {

// One shop on a fresh central database with the services of a run: partner
// 12345 (delivery place "062000001", wholesaler partner 77), identified,
// prices off, Slovak format.
struct OrderHarness : ServicesFixture {
    OrderHarness()
    {
        fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("062000001"),
                      QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1"), QStringLiteral("501"));
        fx.addDeliveryPlace(QStringLiteral("062000001"), 77, QStringLiteral("Potraviny Jana"));
        state.splitIdentifier(QStringLiteral("1627384950"));
        state.Partner_Ext_Id = QStringLiteral("062000001");
        state.RID_MD = QStringLiteral("062000001");
        state.ID_Partner = QStringLiteral("77");
    }

    // Goods sold by the piece unless predajNaVb is given.
    void card(int kodId, const QString &intKod, const QString &nazov, double vb = 1, int predajNaVb = 0,
              int used = 1, int obal = 0)
    {
        fx.addCard(kodId, intKod, nazov, vb, predajNaVb, used, obal);
    }

    // kod_id:pocet of the working order, by kod_id.
    QStringList items(int partner = 12345) { return workingOrderItems(partner); }

    void addItem(int id, int kodId, int pocet, int oznacenie = 0, const QVariant &cena = {})
    {
        fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena, celkom, oznacenie) "
                                     "VALUES (12345, ?, ?, ?, ?, ?, ?)"),
                      {id, kodId, pocet, cena,
                       cena.isValid() ? QVariant(cena.toDouble() * pocet) : QVariant(), oznacenie});
    }
};

} // namespace zef::test
