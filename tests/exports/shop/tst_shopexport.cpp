#include "../ExportHarness.h"

#include "support/OberonDatabase.h"

#include <QTest>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

class TestShopExport : public QObject {
    Q_OBJECT
private slots:
    void shopQueryToFile();
    void unreachableShopWritesNothing();
};

void TestShopExport::shopQueryToFile()
{
    OberonDatabase shop;
    shop.exec(
        QStringLiteral("create table export_test (id int, a int null, b varchar(20) null, price double null,"
                       " d datetime null)"));
    shop.exec(QStringLiteral("insert into export_test values (1, 12, 'ab', 1.5, '2024-03-05 00:00:00'),"
                             " (2, null, 'x;y', null, '2024-03-05 07:08:09')"));
    ExportHarness x;
    shop.writeShopParams(x.h.fx);
    x.makeFolder();
    ExportHarness::Record r;
    r.typ = QStringLiteral("3");
    r.cesta = x.folder();
    r.sql = QStringLiteral("select a, null, b, price, d from export_test order by id");
    x.addRecord(2, r);
    const exports::ExportOutcome outcome = x.run(2);
    QCOMPARE(outcome.status, Status::Written);
    QCOMPARE(outcome.rows, 2);
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")),
             QByteArray("12;;ab;1,5;05.03.2024\r\n;;\"x;y\";;05.03.2024 07:08:09\r\n"));
}

void TestShopExport::unreachableShopWritesNothing()
{
    ExportHarness x;
    x.h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
    x.h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("127.0.0.1"));
    x.h.fx.setIni(QStringLiteral("ExternalDB_Port"), QStringLiteral("1"));
    x.makeFolder();
    ExportHarness::Record r;
    r.typ = QStringLiteral("3");
    r.cesta = x.folder();
    x.addRecord(2, r);
    QCOMPARE(x.run(2).status, Status::NotConnected);
    QCOMPARE(x.entries(), QStringList());
}

QTEST_GUILESS_MAIN(TestShopExport)
#include "tst_shopexport.moc"
