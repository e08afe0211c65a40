// The EuroOffice branch of the stock and sales synchronisation, on the
// SQLite stand-in for the shop's SQL Server.

#include "SyncHarness.h"

#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// A EuroOffice shop with warehouse 1 and its cash register 1, another
// warehouse 2 with cash register 2; today is 2024-03-01 on both sides.
struct EuroOfficeShop {
    explicit EuroOfficeShop(SyncCentral &h)
    {
        h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"), SyncCentral::kPartner);
        h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"), SyncCentral::kPartner);
        h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"), SyncCentral::kPartner);
        h.fx.setIni(QStringLiteral("ExternalDB_Password"), QStringLiteral("tajne-heslo"),
                    SyncCentral::kPartner);
        h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo.databaseFile(),
            [this](QSqlDatabase &db) {
                sqldialect::registerTSqlFunctions(db, [this] { return eo.clock().now(); });
            },
            [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
        eo.addCashRegister(1, 1);
        eo.addCashRegister(2, 2);
    }
    EuroOfficeStandIn eo;
};

void addCentralCards(SyncCentral &h)
{
    h.addCentralCard(1, QStringLiteral("11111111"));
    h.addCentralCard(2, QStringLiteral("2222222222222"));
    h.addCentralCard(3, QStringLiteral("33333333"));
}

} // namespace

class TestEuroOfficeSync : public QObject {
    Q_OBJECT

private slots:
    void stockAndSales();
    void closedConnectionEndsTheBranch();
    void quantityThatIsNoNumber();
};

void TestEuroOfficeSync::stockAndSales()
{
    SyncCentral h;
    EuroOfficeShop shop(h);
    addCentralCards(h);
    EuroOfficeStandIn &eo = shop.eo;
    eo.addCard(10, QStringLiteral("Mlieko"), QStringLiteral("K1"));
    eo.addCard(20, QStringLiteral("Chlieb"), QStringLiteral("K2"));
    eo.addCard(30, QStringLiteral("Syr"), QStringLiteral("K3"));
    eo.addCard(40, QStringLiteral("Cudzie"), QStringLiteral("K4"));
    eo.addBarcode(10, QStringLiteral("11111111"));
    eo.addBarcode(20, QStringLiteral("2222222222222"));
    eo.addBarcode(30, QStringLiteral("33333333"));
    eo.addBarcode(30, QStringLiteral("333"));      // not 8 or 13 characters: never read
    eo.addBarcode(40, QStringLiteral("99999999")); // no central card: skipped
    eo.addStock(10, 1, 5);
    eo.addStock(20, 1, 12.5);
    eo.addStock(30, 1, QVariant()); // NULL stock is 0
    eo.addStock(40, 1, 1);
    eo.addStock(10, 2, 99); // another warehouse
    eo.addReceipt(1, 1, QStringLiteral("2024-3-1 8:15"));
    eo.addReceiptLine(1, 10, 2);
    eo.addReceiptLine(1, 20, 1.5);
    eo.addReceipt(2, 1, QStringLiteral("2024-2-29 18:00"));
    eo.addReceiptLine(2, 10, 3);
    eo.addReceipt(3, 1, QStringLiteral("2024-2-26 23:59")); // four days ago: still sent
    eo.addReceiptLine(3, 30, QVariant());
    eo.addReceipt(4, 1, QStringLiteral("2024-2-25 9:00")); // five days ago: not sent
    eo.addReceiptLine(4, 10, 7);
    eo.addReceipt(5, 2, QStringLiteral("2024-3-1 9:00")); // register of another warehouse
    eo.addReceiptLine(5, 10, 50);

    QCOMPARE(h.failureOf({2, 0}), QString());

    QCOMPARE(h.centralStock(), (QStringList{"1=5", "2=12.5", "3=0"}));
    QCOMPARE(h.centralSales(), (QStringList{"1:0=2", "1:1=3", "2:0=1.5", "3:4=0"}));
    // The status counts from 0 to the last row; EuroOffice keeps no marks and
    // writes no log lines; the end clears the status.
    QVERIFY2(h.feedback.firstLines.contains(QStringLiteral("(0/3) Akt. zasobu tovaru s EAN kodom 11111111")),
             qPrintable(h.feedback.firstLines.join(u'|')));
    QCOMPARE(h.feedback.firstLines.filter(QStringLiteral("/3) Akt. predaj tovaru s EAN kodom ")).size(), 4);
    QVERIFY(h.feedback.firstLines.contains(QStringLiteral("Pripajam sa na MSSQL server...")));
    QCOMPARE(h.feedback.status[0], QString());
    QVERIFY(h.localLogTexts().isEmpty());
    QVERIFY(h.dialogs.shown.isEmpty());
    QVERIFY(h.rows(QStringLiteral("SELECT ini FROM ini WHERE ini LIKE 'Kalkulacia%'")).isEmpty());

    // The next run sends the same days again: the figures are replaced, not added.
    QCOMPARE(h.failureOf(), QString());
    QCOMPARE(h.centralSales(), (QStringList{"1:0=2", "1:1=3", "2:0=1.5", "3:4=0"}));
}

void TestEuroOfficeSync::closedConnectionEndsTheBranch()
{
    SyncCentral h;
    EuroOfficeShop shop(h);
    addCentralCards(h);
    h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{h.dir.filePath(QStringLiteral("nie-je.db")), {}, {}});

    // The connect routine said it could not connect; nothing is read.
    QCOMPARE(h.failureOf(), QString());

    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 1);
    QVERIFY(h.centralStock().isEmpty());
    QCOMPARE(h.feedback.status[0], QString());
    for (const QString &text : h.dialogs.shown)
        QVERIFY2(!text.contains(QStringLiteral("tajne-heslo")), qPrintable(text));
}

void TestEuroOfficeSync::quantityThatIsNoNumber()
{
    // SQL Server returns numbers; a text quantity reaches the client only
    // from a view or a column of the shop's own making.
    SyncCentral h;
    EuroOfficeShop shop(h);
    addCentralCards(h);
    shop.eo.sqlite(QStringLiteral("DROP TABLE sklad_zasoby"));
    shop.eo.sqlite(
        QStringLiteral("CREATE TABLE sklad_zasoby (sk_id INTEGER, id_sklad INTEGER, mnozstvo TEXT)"));
    shop.eo.addCard(10, QStringLiteral("Mlieko"), QStringLiteral("K1"));
    shop.eo.addCard(30, QStringLiteral("Syr"), QStringLiteral("K3"));
    shop.eo.addBarcode(10, QStringLiteral("11111111"));
    shop.eo.addBarcode(30, QStringLiteral("33333333"));
    shop.eo.addStock(10, 1, QStringLiteral("8,5"));
    shop.eo.addStock(30, 1, QStringLiteral("neznáme"));

    QCOMPARE(h.failureOf(), QString());

    QCOMPARE(h.centralStock(), QStringList{QStringLiteral("1=8.5")});
    QCOMPARE(h.localLogTexts(),
             QStringList{QStringLiteral("Synchronizacia: tovar s EAN kodom 33333333 ma neplatne mnozstvo "
                                        "\"neznáme\", riadok vynechany")});
}

QTEST_GUILESS_MAIN(TestEuroOfficeSync)
#include "tst_euroofficesync.moc"
