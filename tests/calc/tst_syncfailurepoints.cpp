// The stock and sales synchronisation with each of its statements failing in
// turn, on the central and on the shop connection: a mark never moves ahead
// of the figures committed for it, and the next run reaches the figures of
// an undisturbed one.

#include "SyncHarness.h"

#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/FailingStatements.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

const QString kStockMark = QStringLiteral("KalkulaciaZasoby");
const QString kSalesMark = QStringLiteral("KalkulaciaPredaje");

enum class Connection { Central, Shop };

// Each row in a unit of its own: the most commits, the most places to fail.
const SyncOptions kRowByRow{1, 0};

void addCentralCards(SyncCentral &h)
{
    h.addCentralCard(1, QStringLiteral("11111111"));
    h.addCentralCard(2, QStringLiteral("2222222222222"));
    h.addCentralCard(4, QStringLiteral("4444444444444"));
    h.addCentralCard(5, QStringLiteral("5555555555555"));
}

void attach(StatementFailure &failure, Connection connection, SyncCentral &h)
{
    if (connection == Connection::Central)
        failure.attach(h.db());
    else
        failure.attach(h.shopDb.DB_Connect_External);
}

bool isSubset(const QStringList &part, const QStringList &whole)
{
    for (const QString &item : part)
        if (!whole.contains(item))
            return false;
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Connection)

class TestSyncFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void oberon_data();
    void oberon();
    void euroOffice_data();
    void euroOffice();
};

void TestSyncFailurePoints::oberon_data()
{
    QTest::addColumn<Connection>("connection");
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("central") << Connection::Central << false;
    QTest::newRow("shop") << Connection::Shop << false;
    QTest::newRow("shop, first run makes the sales views") << Connection::Shop << true;
}

void TestSyncFailurePoints::oberon()
{
    QFETCH(Connection, connection);
    QFETCH(bool, firstRun);
    const QStringList stock{"1=1", "2=2", "4=5", "5=5"};
    const QStringList sales = firstRun ? QStringList{} : QStringList{"1:0=7", "2:0=8"};
    // One shop and one central database for the whole walk: the run
    // changes nothing in the shop but its views, and each failure point
    // starts again from no figures and marks a day old.
    SyncHarness h;
    addCentralCards(h);
    if (!firstRun)
        h.run(); // the sales views, made by a run without changes
    const int first = h.addShopCard({QStringLiteral("11111111")}, 1);
    const int second = h.addShopCard({QStringLiteral("2222222222222")}, 2);
    h.addShopCard({QStringLiteral("4444444444444"), QStringLiteral("5555555555555")}, 5);
    h.shop.addBill(h.serverNow.addSecs(-60), {{first, 7}, {second, 8}});
    StatementFailure failure;
    attach(failure, connection, h);
    const int points = walkFailurePoints(failure, [&](int n) {
        h.fx.execNative(QStringLiteral("DELETE FROM zasoby"));
        h.fx.execNative(QStringLiteral("DELETE FROM predaje"));
        h.setMark(kStockMark, SyncHarness::text(h.serverNow.addDays(-1)));
        h.setMark(kSalesMark, SyncHarness::text(h.serverNow.addDays(-1)));
        if (firstRun)
            h.shop.exec(QStringLiteral("drop view if exists zef_predaje_sum, zef_predaje"));
        failure.failAt(n); // counted from here

        const QString error = h.failureOf(kRowByRow);
        failure.stop(); // the checks below are no statements of the run

        const QStringList stockAfter = h.centralStock();
        const QStringList salesAfter = h.centralSales();
        // What was committed is right; a moved mark has all of its figures.
        QVERIFY2(isSubset(stockAfter, stock), qPrintable(stockAfter.join(u' ')));
        QVERIFY2(isSubset(salesAfter, sales), qPrintable(salesAfter.join(u' ')));
        if (h.mark(kStockMark) == h.movedMark() || error.isEmpty())
            QCOMPARE(stockAfter, stock);
        if (h.mark(kSalesMark) == h.movedMark() || error.isEmpty())
            QCOMPARE(salesAfter, sales);
        // A run that says it finished has moved both marks (a parameter
        // lookup that fails is tried once more on the alternate alias).
        if (error.isEmpty()) {
            QCOMPARE(h.mark(kStockMark), h.movedMark());
            QCOMPARE(h.mark(kSalesMark), h.movedMark());
        }

        QCOMPARE(h.failureOf(kRowByRow), QString());
        QCOMPARE(h.centralStock(), stock);
        QCOMPARE(h.centralSales(), sales);
        QCOMPARE(h.mark(kStockMark), h.movedMark());
        QCOMPARE(h.mark(kSalesMark), h.movedMark());
    });
    QVERIFY(points >= (connection == Connection::Central ? 10 : 2));
}

// EuroOffice keeps no marks and makes no views: a run sends its figures again.
void TestSyncFailurePoints::euroOffice_data()
{
    QTest::addColumn<Connection>("connection");
    QTest::newRow("central") << Connection::Central;
    QTest::newRow("shop") << Connection::Shop;
}

void TestSyncFailurePoints::euroOffice()
{
    QFETCH(Connection, connection);
    const QStringList stock{"1=5", "2=12.5"};
    const QStringList sales{"1:0=2", "1:1=3", "2:0=1.5"};
    SyncCentral h;
    EuroOfficeStandIn eo;
    h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"), SyncCentral::kPartner);
    h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"), SyncCentral::kPartner);
    h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"), SyncCentral::kPartner);
    h.shopDb.setMssqlStandIn(
        ShopDb::MssqlStandIn{eo.databaseFile(),
                             [&eo](QSqlDatabase &db) {
                                 sqldialect::registerTSqlFunctions(db, [&eo] { return eo.clock().now(); });
                             },
                             [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
    eo.addCashRegister(1, 1);
    addCentralCards(h);
    eo.addCard(10, QStringLiteral("Mlieko"), QStringLiteral("K1"));
    eo.addCard(20, QStringLiteral("Chlieb"), QStringLiteral("K2"));
    eo.addBarcode(10, QStringLiteral("11111111"));
    eo.addBarcode(20, QStringLiteral("2222222222222"));
    eo.addStock(10, 1, 5);
    eo.addStock(20, 1, 12.5);
    eo.addReceipt(1, 1, QStringLiteral("2024-3-1 8:15"));
    eo.addReceiptLine(1, 10, 2);
    eo.addReceiptLine(1, 20, 1.5);
    eo.addReceipt(2, 1, QStringLiteral("2024-2-29 18:00"));
    eo.addReceiptLine(2, 10, 3);
    StatementFailure failure;
    attach(failure, connection, h);
    const int points = walkFailurePoints(failure, [&](int n) {
        h.fx.execNative(QStringLiteral("DELETE FROM zasoby"));
        h.fx.execNative(QStringLiteral("DELETE FROM predaje"));
        failure.failAt(n); // counted from here

        const QString error = h.failureOf(kRowByRow);
        failure.stop(); // the checks below are no statements of the run

        QVERIFY(isSubset(h.centralStock(), stock));
        QVERIFY(isSubset(h.centralSales(), sales));
        if (error.isEmpty()) {
            QCOMPARE(h.centralStock(), stock);
            QCOMPARE(h.centralSales(), sales);
        }
        QCOMPARE(h.failureOf(kRowByRow), QString());
        QCOMPARE(h.centralStock(), stock);
        QCOMPARE(h.centralSales(), sales);
    });
    QVERIFY(points >= (connection == Connection::Central ? 10 : 2));
}

QTEST_GUILESS_MAIN(TestSyncFailurePoints)
#include "tst_syncfailurepoints.moc"
