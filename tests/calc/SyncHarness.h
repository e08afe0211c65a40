#pragma once

#include "calc/StockSalesSync.h"
#include "services/Services.h"
#include "shopdb/ShopDb.h"
#include "support/OberonDatabase.h"
#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"

#include <QSqlQuery>

namespace zef::test {

// A partner with the shop link switched on, a fresh central database, and
// what the synchronisation left there.
class SyncCentral : public ServicesFixture {
public:
    static constexpr int kPartner = 12345;

    SyncCentral()
    {
        state.Partner = QString::number(kPartner);
        fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), kPartner);
    }

    // Every row shown and one row per batch unless a test says otherwise.
    void run(SyncOptions options = {1, 0}) { External_DB_Update_Udajov(services, feedback, options); }

    // The failure's text; "" when the run ended normally.
    QString failureOf(SyncOptions options = {1, 0})
    {
        try {
            run(options);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }

    static QString text(const QDateTime &moment)
    {
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    void setMark(const QString &name, const QString &value) { fx.setIni(name, value, kPartner); }
    QString mark(const QString &name)
    {
        return fx
            .query(QStringLiteral("select val from ini where ini=:n and partner=:p"),
                   {{QStringLiteral("n"), name}, {QStringLiteral("p"), kPartner}})
            .firstText();
    }

    // A central card with one barcode.
    void addCentralCard(int kodId, const QString &ean)
    {
        fx.addCard(kodId, QStringLiteral("K%1").arg(kodId), QStringLiteral("Tovar %1").arg(kodId));
        fx.addBarcode(kodId, ean);
    }

    // The partner's central stock, "kod_id=zasoba" by kod_id.
    QStringList centralStock()
    {
        return rows(
            QStringLiteral("SELECT kod_id || '=' || zasoba FROM zasoby WHERE partner = %1 ORDER BY kod_id")
                .arg(kPartner));
    }
    // The partner's central sales, "kod_id:days before today=pocet" by kod_id
    // and day, the latest first.
    QStringList centralSales()
    {
        return rows(
            QStringLiteral("SELECT kod_id || ':' || CAST(julianday('%1') - julianday(den) AS INTEGER) "
                           "|| '=' || pocet FROM predaje WHERE partner = %2 ORDER BY kod_id, den DESC")
                .arg(fx.clock().today().toString(QStringLiteral("yyyy-MM-dd")))
                .arg(kPartner));
    }
    QStringList rows(const QString &sqliteSql)
    {
        QSqlQuery query(fx.db().connection());
        query.exec(sqliteSql);
        QStringList texts;
        while (query.next())
            texts << query.value(0).toString();
        return texts;
    }

    RecordingFeedback feedback;
};

// The partner's shop runs Oberon on the test MariaDB server. The central
// clock is the server's (the shop statements use the server's curdate());
// both marks are a day old.
class SyncHarness : public SyncCentral {
public:
    SyncHarness()
    {
        serverNow = MariaDbServer::now();
        fx.clock().setNow(serverNow);
        shop.writeShopParams(fx, kPartner);
        setMark(QStringLiteral("KalkulaciaZasoby"), text(serverNow.addDays(-1)));
        setMark(QStringLiteral("KalkulaciaPredaje"), text(serverNow.addDays(-1)));
        setMark(QStringLiteral("KalkulaciaPosunDni"), QStringLiteral("0"));
    }

    // Where a finished phase puts its mark: the central time less two hours.
    QString movedMark() const { return text(serverNow.addSecs(-2 * 3600)); }

    // A shop card changed an hour ago (after the marks) unless told otherwise.
    int addShopCard(const QStringList &codes, const QVariant &quantity, const QVariant &changed = {})
    {
        OberonDatabase::StockCard card;
        card.ean = OberonDatabase::eanList(codes);
        card.mnozstvoZostatok = quantity;
        card.dateTimeLastUpdateAmount = changed.isNull() ? QVariant(serverNow.addSecs(-3600)) : changed;
        return shop.addCard(card);
    }

    // The sales views, as the first run of a shop leaves them.
    QStringList shopViews()
    {
        return shop.texts(QStringLiteral("select lower(table_name) from information_schema.views where "
                                         "table_schema = :db order by 1"),
                          {{QStringLiteral("db"), shop.name()}});
    }

    QDateTime serverNow;
    OberonDatabase shop;
};

} // namespace zef::test
