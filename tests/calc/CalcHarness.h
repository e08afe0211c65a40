#pragma once

#include "support/ServicesFixture.h"

#include <QSqlQuery>

namespace zef::test {

// One shop on a fresh central database for the calculation: partner 12345
// (delivery place "062000001"), identified, a 14-day period, and helpers that
// store the stock and sales the way the synchronisation does (zef.setzasoba,
// zef.setpredaj).
struct CalcHarness : ServicesFixture {
    static constexpr int kPartner = 12345;

    CalcHarness()
    {
        fx.addPartner(kPartner, QStringLiteral("67890"), QStringLiteral("062000001"),
                      QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1"), QStringLiteral("501"));
        fx.addDeliveryPlace(QStringLiteral("062000001"), 77, QStringLiteral("Potraviny Jana"));
        state.splitIdentifier(QStringLiteral("1627384950"));
        state.Partner_Ext_Id = QStringLiteral("062000001");
        state.RID_MD = QStringLiteral("062000001");
        state.ID_Partner = QStringLiteral("77");
        fx.setIni(QStringLiteral("KalkulaciaPocetDni"), QStringLiteral("14"));
        fx.setIni(QStringLiteral("KalkulaciaAutoUpdate"), QStringLiteral("0"));
    }

    void card(int kodId, const QString &nazov, double vb = 1, const QString &intKod = {})
    {
        fx.addCard(kodId, intKod.isEmpty() ? QStringLiteral("K%1").arg(kodId) : intKod, nazov, vb);
    }
    // A minmax row of the partner; an empty category is NULL.
    void minmax(int kodId, double min, double objround = 1,
                const QString &kategoria = QStringLiteral("Nápoje"))
    {
        fx.execNative(QStringLiteral("INSERT INTO minmax (partner, kod_id, min, objround, kategoria) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {kPartner, kodId, min, objround, kategoria});
    }
    void stock(int kodId, double zasoba)
    {
        fx.exec(
            QStringLiteral("begin\nzef.setzasoba(:p,:k,:z);\nend;"),
            {{QStringLiteral("p"), kPartner}, {QStringLiteral("k"), kodId}, {QStringLiteral("z"), zasoba}});
    }
    // Pieces sold daysAgo days before the fixed today.
    void sold(int kodId, int daysAgo, double pocet)
    {
        fx.exec(QStringLiteral("begin\nzef.setpredaj(:p,to_date(:d,'DD.MM.YYYY'),:k,:n);\nend;"),
                {{QStringLiteral("p"), kPartner},
                 {QStringLiteral("d"),
                  fx.clock().today().addDays(-daysAgo).toString(QStringLiteral("dd.MM.yyyy"))},
                 {QStringLiteral("k"), kodId},
                 {QStringLiteral("n"), pocet}});
    }
    // A wholesaler's order line for the shop, sent after the stock was taken.
    void onOrder(int kodId, double pocet)
    {
        static int order = 0;
        ++order;
        const QString rid = QStringLiteral("R%1").arg(order);
        fx.execNative(
            QStringLiteral("INSERT INTO kelto.obj_odb_l (id, rid, datum, miesto_dod) VALUES (?, ?, ?, ?)"),
            {order, rid, QStringLiteral("2024-03-01 11:00:00"), QStringLiteral("062000001")});
        fx.execNative(
            QStringLiteral("INSERT INTO kelto.obj_odb_o (rid_o, id_r, kod_id, pocet) VALUES (?, 1, ?, ?)"),
            {rid, kodId, pocet});
    }
    void addItem(int id, int kodId, int pocet)
    {
        fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet) VALUES (?, ?, ?, ?)"),
                      {kPartner, id, kodId, pocet});
    }
    // The partner's minmax rows as "kod_id:min:objround:kategoria", by kod_id.
    QStringList minmaxRows()
    {
        QSqlQuery query(fx.db().connection());
        query.exec(QStringLiteral("SELECT kod_id || ':' || printf('%g', min) || ':' || printf('%g', "
                                  "objround) || ':' || coalesce(kategoria, "
                                  "'NULL') FROM minmax WHERE partner = 12345 ORDER BY kod_id"));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }
    QStringList items() { return workingOrderItems(kPartner); }
};

} // namespace zef::test
