/*
 * Tests the OberonDatabase test helper, which creates a fresh Oberon schema on the MariaDB test
 * server for other shop tests. It checks the set of tables per warehouse, the card columns with
 * and without the optional Katalog and NazovDodavatel, and column type changes. It also checks
 * that the row helpers (cards, bills, documents, sale pricing, movements, counter) fill rows the
 * shop's statements can read. Each instance gets its own schema, which is gone once the object is
 * destroyed. The last tests check that the helper writes its login into the fixture's INI so
 * ShopDb can connect, and that the fixture clock can follow the server.
 */
#include "shopdb/ShopDb.h"
#include "support/OberonDatabase.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

// The test tool that makes a fresh Oberon database: what later tests of the
// synchronisation, card creation and price jobs stand on.
class TestOberonDatabase : public QObject {
    Q_OBJECT

private slots:
    void tablesPerWarehouseAndOnce()
    {
        // Two warehouses produce two card tables and two movement tables; every other table exists
        // once. tables() lists them in lower case.
        OberonDatabase shop({.sklady = {QStringLiteral("00001"), QStringLiteral("00002")}});
        QCOMPARE(shop.tables(),
                 (QStringList{"skladmain", "skladobjprijate", "skladobjprijatepolozky", "skladobjvydane",
                              "skladobjvydanepolozky", "skladovekarty00001", "skladovekarty00002",
                              "skladpohyby00001", "skladpohyby00002", "stock_cashregister_bill_headers_001",
                              "stock_cashregister_bill_items_001", "stock_extendedsalepricing",
                              "stock_extendedsalepricing_stockcarditems"}));
        // Oberon's Windows servers ignore the case of table names; the
        // statements spell one table both ways.
        shop.addCard({.ean = OberonDatabase::eanList({"8581000000011"})}, QStringLiteral("00002"));
        // Both spellings of the table name reach the same table; the card went only to warehouse
        // 00002.
        QCOMPARE(shop.value(QStringLiteral("select count(*) from SkladoveKarty00002")).toInt(), 1);
        QCOMPARE(shop.value(QStringLiteral("select count(*) from skladovekarty00002")).toInt(), 1);
        QCOMPARE(shop.value(QStringLiteral("select count(*) from skladovekarty00001")).toInt(), 0);
    }

    void cardColumnsTheClientReliesOn_data()
    {
        QTest::addColumn<bool>("optional");
        QTest::newRow("with Katalog and NazovDodavatel") << true;
        QTest::newRow("an older database without them") << false;
    }
    // Each row builds a database with or without the two optional columns. The listed columns must
    // always be there, and the optional ones only when asked for.
    void cardColumnsTheClientReliesOn()
    {
        QFETCH(bool, optional);
        OberonDatabase shop({.katalog = optional, .nazovDodavatel = optional});
        const QStringList columns = shop.columns(QStringLiteral("SkladoveKarty00001"));
        for (const char *name : {"idnum",
                                 "id",
                                 "IDNumSklad",
                                 "Cislo",
                                 "KP",
                                 "Nazov",
                                 "EAN",
                                 "SadzbaDPH",
                                 "MJ",
                                 "MnozstvoZostatok",
                                 "DateTime_LastUpdate_Amount",
                                 "PokladnaKodPolozky",
                                 "TypKarty",
                                 "CenaPredajna1",
                                 "CenaPredajna4",
                                 "CenaPredajSDPH1",
                                 "CenaPredajSDPH4",
                                 "CustomsTariffCode",
                                 "SadzbaDPHNakup",
                                 "ZaokruhlenieCP",
                                 "DateTime_LastUpdate_SalePrices",
                                 "selected",
                                 "DatumZavedenia",
                                 "UserAddNew",
                                 "PokladnaUmoznitPracovat",
                                 "MJVaha",
                                 "MJVahaMJ",
                                 "MJ_PorovnanieCenyKoeficient",
                                 "DateTime_LastUpdate",
                                 "CenaObstar",
                                 "CenaLastNakupna",
                                 "LiehObjemLitre",
                                 "RND",
                                 "RecepturaStratyPriPriprave",
                                 "VyrobokNaklady2",
                                 "NumberLinkedItem"})
            QVERIFY2(columns.contains(QLatin1String(name)), name);
        QCOMPARE(columns.contains(QStringLiteral("Katalog")), optional);
        QCOMPARE(columns.contains(QStringLiteral("NazovDodavatel")), optional);
    }

    void columnTypesCanBeChanged()
    {
        OberonDatabase shop;
        // Made a text column, so the helper's "12,5" is stored exactly as given instead of being
        // converted to a number.
        shop.setColumnType(QStringLiteral("SkladoveKarty00001"), QStringLiteral("MnozstvoZostatok"),
                           QStringLiteral("VARCHAR(20)"));
        shop.addCard(
            {.ean = OberonDatabase::eanList({"8581000000011"}), .mnozstvoZostatok = QStringLiteral("12,5")});
        QCOMPARE(shop.value(QStringLiteral("select MnozstvoZostatok from skladovekarty00001")).toString(),
                 QStringLiteral("12,5"));
        // Katalog is present by default, so dropping it is visible in columns().
        shop.dropColumn(QStringLiteral("SkladoveKarty00001"), QStringLiteral("Katalog"));
        QVERIFY(!shop.columns(QStringLiteral("SkladoveKarty00001")).contains(QStringLiteral("Katalog")));
    }

    void rowHelpersFillWhatTheShopStatementsRead()
    {
        OberonDatabase shop;
        const QDateTime today(MariaDbServer::now().date(), QTime(9, 15));
        // addCard returns the new card's idnum, starting at 1 in a fresh database.
        const int card = shop.addCard({.ean = OberonDatabase::eanList({"85810001"}),
                                       .nazov = QStringLiteral("Rožok"),
                                       .mnozstvoZostatok = 40,
                                       .dateTimeLastUpdateAmount = today});
        QCOMPARE(card, 1);
        QCOMPARE(shop.addCard({.ean = OberonDatabase::eanList({"85810002"})}), 2);
        // Two bill items of 2 and 1.5 on the same card; the sales query below sums them to 3.5000.
        shop.addBill(today, {{card, 2}, {card, QStringLiteral("1.5")}});
        shop.addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                         QStringLiteral("Objednávka"), today, {{QStringLiteral("85810001"), 6}});
        // Sale pricing with priority 50, running from three days before today to four days after.
        // The lookup at the end filters on priority<=50 and the name prefix.
        shop.addSalePricing(QStringLiteral("Leták S1"), 50, today.addDays(-3), today.addDays(4),
                            {{QStringLiteral("|85810001|"), QStringLiteral("0.9"), QStringLiteral("1.08")}});
        // One movement: 2 units issued at 2.4 without discount. The query below divides these to
        // get a unit price of 1.20.
        shop.addMovement({.idSkladKarta = card, .datum = today, .mnozstvoVydaj = 2, .cenaSDPHBezZlavy = 2.4});
        // Read back at the end of this test under the alias used by the shop's statement.
        shop.setNewIDSkladKarty(3);

        // The sales the synchronisation's view adds up, per day and code.
        QCOMPARE(
            shop.texts(QStringLiteral(
                "select concat(date(h.DateTime_Bill), ' ', substring(k.ean,2,length(k.ean)-2), ' ', "
                "sum(i.Amount_Unit)) from stock_cashregister_bill_headers_001 h, "
                "stock_cashregister_bill_items_001 i, skladovekarty00001 k where h.IDNum=i.IDNum_Bill and "
                "i.StockCard_IDNum=k.idnum and h.DateTime_Bill>=date_sub(curdate(),interval 6 DAY) "
                "group by date(h.DateTime_Bill), k.ean")),
            QStringList{today.date().toString(QStringLiteral("yyyy-MM-dd")) +
                        QStringLiteral(" 85810001 3.5000")});
        // The bound time is a minute before the card's amount update, so the card is returned.
        QCOMPARE(shop.value(QStringLiteral(
                                "select nazov from skladovekarty00001 where DateTime_LastUpdate_Amount>:m"),
                            {{QStringLiteral("m"), today.addSecs(-60)}})
                     .toString(),
                 QStringLiteral("Rožok"));
        QCOMPARE(shop.texts(
                     QStringLiteral("select concat(BarCode, ' ', sum(Mnozstvo)) from skladobjprijatepolozky "
                                    "group by BarCode")),
                 QStringList{QStringLiteral("85810001 6.0000")});
        QCOMPARE(shop.value(QStringLiteral(
                                "select priceout_withvat from stock_extendedsalepricing_stockcarditems where "
                                "IDNum_Parent in (select idnum from stock_extendedsalepricing where "
                                "priority<=50 and name like 'Leták S%')"))
                     .toString(),
                 QStringLiteral("1.0800"));
        QCOMPARE(shop.value(QStringLiteral(
                                "select round(min(cenasdphbezzlavy/mnozstvovydaj),2) from skladpohyby00001 "
                                "where IDZKnihy=3"))
                     .toString(),
                 QStringLiteral("1.20"));
        QCOMPARE(shop.value(QStringLiteral("select NewIDSkladKarty as max from SkladMain")).toInt(), 3);
    }

    // Both databases are destroyed at the end of the inner block; afterwards no schema with the
    // first one's name may be left on the server.
    void eachDatabaseIsFreshAndGoesAway()
    {
        QString name;
        {
            OberonDatabase first;
            OberonDatabase second;
            QVERIFY(first.name() != second.name());
            first.addCard({.ean = OberonDatabase::eanList({"85810001"})});
            // The card added to the first database must not appear in the second.
            QCOMPARE(second.value(QStringLiteral("select count(*) from skladovekarty00001")).toInt(), 0);
            name = first.name();
        }
        MariaDbSession server;
        QCOMPARE(server
                     .value(QStringLiteral(
                                "select count(*) from information_schema.schemata where schema_name=:n"),
                            {{QStringLiteral("n"), name}})
                     .toInt(),
                 0);
    }

    void serverParametersReachTheTestServer()
    {
        OberonDatabase shop;
        CloudSorbaDatabase cloud;
        ServicesFixture h;
        h.state.Partner = QStringLiteral("12345");
        // Both helpers write their connection settings into the fixture's INI for partner 12345,
        // the same partner set in the fixture state above. ConnectToExternalDB and
        // ConnectToCloudSorbaDB then read them from there.
        shop.writeShopParams(h.fx, 12345);
        cloud.writeCloudParams(h.fx, 12345);
        shop.addCard({.ean = OberonDatabase::eanList({"85810001"})});

        h.shopDb.ConnectToExternalDB();
        h.shopDb.ConnectToCloudSorbaDB();
        QVERIFY(h.shopDb.DB_Connect_External.isOpen());
        QVERIFY(h.shopDb.DB_Connect_Cloud_Sorba.isOpen());
        QCOMPARE(h.shopDb.DB_Connect_External.value(QStringLiteral("select count(*) from SkladoveKarty00001"))
                     .toInt(),
                 1);
        QCOMPARE(h.shopDb.DB_Connect_Cloud_Sorba.value(QStringLiteral("select database()")).toString(),
                 cloud.name());
        // The warehouse setting written by writeShopParams matches the helper's default warehouse
        // 00001.
        QCOMPARE(h.services.GetINI(QStringLiteral("ExternalDB_Sklad")), QStringLiteral("00001"));
    }

    void centralClockFollowsTheServer()
    {
        ServicesFixture h;
        const QDateTime serverNow = MariaDbServer::now();
        QVERIFY(serverNow.isValid());
        // With the fixture clock set to the server's time, the services' today() must give the
        // server's date.
        h.fx.clock().setNow(serverNow);
        QCOMPARE(h.services.clock.today(), serverNow.date());
    }
};

QTEST_GUILESS_MAIN(TestOberonDatabase)
#include "tst_oberondatabase.moc"
