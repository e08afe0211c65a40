// Type "3" overviews read the shop's own database: Oberon's MariaDB server
// and EuroOffice's SQL Server (here the SQLite stand-in behind the T-SQL
// layer) give the same file from the same rows.

#include "../ExportHarness.h"

#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/OberonDatabase.h"

#include <QTest>

#include <memory>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

namespace {

// Chooses the shop database behind a test row; data tables add rows for one or both systems, so
// the same query and the same expected bytes are checked on each.
enum class ShopSystem { Oberon, EuroOffice };

// A shop database with the test's own table export_test (these overviews
// touch no table of the shop system), reached through the partner's
// shop-database parameters.
class ShopUnderTest {
public:
    virtual ~ShopUnderTest() = default;
    // binds map a placeholder name without its colon to a value: "b" fills :b in the inserts of
    // rows 4 and 5.
    virtual void exec(const QString &sql, const QVariantMap &binds = {}) = 0;
    // Building a shop also points the harness's shop-database settings at it, so make must run
    // before the export does.
    static std::unique_ptr<ShopUnderTest> make(ShopSystem system, ExportHarness &x);
};

// Creates export_test with nullable columns and writes this database's connection parameters into
// the central settings, where a record of type "3" finds them.
class OberonShop : public ShopUnderTest {
public:
    explicit OberonShop(ExportHarness &x)
    {
        m_db.exec(QStringLiteral("create table export_test (id int, a int null, b varchar(20) null,"
                                 " price double null, d datetime null)"));
        m_db.writeShopParams(x.h.fx);
    }
    void exec(const QString &sql, const QVariantMap &binds) override { m_db.exec(sql, binds); }

private:
    OberonDatabase m_db;
};

class EuroOfficeShop : public ShopUnderTest {
public:
    explicit EuroOfficeShop(ExportHarness &x)
    {
        // Same table as Oberon's, created directly through sqlite.
        m_eo.sqlite(QStringLiteral("create table export_test (id int, a int, b varchar(20), price float,"
                                   " d datetime)"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
        // Sets the ini keys for an MSSQL2005 shop with store 1. It then gives the shop-database
        // layer the database file, a hook run on each opened connection and a translator every
        // statement passes through. The hook captures this, so the object must outlive the
        // harness's connections.
        x.h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            m_eo.databaseFile(),
            [this](QSqlDatabase &db) {
                // Time functions in T-SQL queries read the EuroOfficeStandIn's clock, not the
                // system time.
                sqldialect::registerTSqlFunctions(db, [this] { return m_eo.clock().now(); });
            },
            [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
    }
    void exec(const QString &sql, const QVariantMap &binds) override { m_eo.exec(sql, binds); }

private:
    EuroOfficeStandIn m_eo;
};

// Any value other than Oberon gives the EuroOffice shop.
std::unique_ptr<ShopUnderTest> ShopUnderTest::make(ShopSystem system, ExportHarness &x)
{
    if (system == ShopSystem::Oberon)
        return std::make_unique<OberonShop>(x);
    return std::make_unique<EuroOfficeShop>(x);
}

// A record of type "3" that writes the result of sql into the harness folder; other fields keep
// their defaults.
ExportHarness::Record shopRecord(const ExportHarness &x, const QString &sql)
{
    ExportHarness::Record r;
    r.typ = QStringLiteral("3");
    r.cesta = x.folder();
    r.sql = sql;
    return r;
}

} // namespace

Q_DECLARE_METATYPE(ShopSystem)

class TestShopExport : public QObject {
    Q_OBJECT
private slots:
    void shopQueryToFile_data();
    void shopQueryToFile();
    void exactDecimalsKeepTheirDigits();
    void faultyShopQuery_data();
    void faultyShopQuery();
    void unreachableShopWritesNothing_data();
    void unreachableShopWritesNothing();
};

// Each row pairs a system, a query and the exact bytes of the file: fields joined by ";", lines
// ending in CRLF, a decimal comma (1.5 as 1,5) and NULL as an empty field.
void TestShopExport::shopQueryToFile_data()
{
    QTest::addColumn<ShopSystem>("system");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QByteArray>("file");
    // Rows 1 to 3 with a literal null column, so each line has an empty second field. Row 2, with
    // NULL a and price, becomes ;;"x;y";.
    const QString values =
        QStringLiteral("select a, null, b, price from export_test where id < 4 order by id");
    // A value holding ";" is quoted; a double quote alone is not.
    const QByteArray valuesFile("12;;ab;1,5\r\n;;\"x;y\";\r\n7;;say \"hi\";0,25\r\n");
    // Both systems must produce identical bytes from the same rows.
    QTest::newRow("Oberon: numbers, NULLs, quoting") << ShopSystem::Oberon << values << valuesFile;
    QTest::newRow("EuroOffice: numbers, NULLs, quoting") << ShopSystem::EuroOffice << values << valuesFile;
    // SQL Server's datetime reaches the program as a date; the SQLite stand-in
    // keeps dates as text and cannot show that, so dates are Oberon's case.
    QTest::newRow("Oberon: dates with and without time")
        << ShopSystem::Oberon << QStringLiteral("select id, d from export_test where id < 4 order by id")
        << QByteArray("1;05.03.2024\r\n2;05.03.2024 07:08:09\r\n3;\r\n");
    // Rows 3 to 5. A value holding CR LF or a lone CR is quoted and keeps its breaks inside the
    // quotes. Row 3's double quotes are neither escaped nor doubled.
    const QString lineBreaks = QStringLiteral("select b from export_test where id >= 3 order by id");
    const QByteArray lineBreaksFile("say \"hi\"\r\n\"two\r\nlines\"\r\n\"cr\ronly\"\r\n");
    QTest::newRow("Oberon: line breaks quoted") << ShopSystem::Oberon << lineBreaks << lineBreaksFile;
    QTest::newRow("EuroOffice: line breaks quoted") << ShopSystem::EuroOffice << lineBreaks << lineBreaksFile;
}

// Fills five rows: 1 has a date at midnight, 2 a date with time, 3 none, and 4 and 5 values with
// line breaks. Each query of the data table selects three of them, hence rows is 3.
void TestShopExport::shopQueryToFile()
{
    QFETCH(ShopSystem, system);
    QFETCH(QString, sql);
    QFETCH(QByteArray, file);
    ExportHarness x;
    const auto shop = ShopUnderTest::make(system, x);
    shop->exec(QStringLiteral(
        "insert into export_test (id, a, b, price, d) values (1, 12, 'ab', 1.5, '2024-03-05 00:00:00')"));
    shop->exec(QStringLiteral(
        "insert into export_test (id, a, b, price, d) values (2, null, 'x;y', null, '2024-03-05 07:08:09')"));
    shop->exec(QStringLiteral(
        "insert into export_test (id, a, b, price, d) values (3, 7, 'say \"hi\"', 0.25, null)"));
    // Bound values put the CR and LF characters into the database as data.
    shop->exec(QStringLiteral("insert into export_test (id, b) values (4, :b)"),
               {{QStringLiteral("b"), QStringLiteral("two\r\nlines")}});
    shop->exec(QStringLiteral("insert into export_test (id, b) values (5, :b)"),
               {{QStringLiteral("b"), QStringLiteral("cr\ronly")}});
    // The record points at x.folder(). Record number 2 is added and then run; faultyShopQuery
    // expects the message to name it "Prehľad č. 2".
    x.makeFolder();
    x.addRecord(2, shopRecord(x, sql));
    const exports::ExportOutcome outcome = x.run(2);
    QCOMPARE(outcome.status, Status::Written);
    QCOMPARE(outcome.rows, 3);
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")), file);
    // Exactly one entry, a.csv, is left in the folder.
    QCOMPARE(x.entries(), QStringList{QStringLiteral("a.csv")});
}

// The shop's exact decimals keep every digit: a DECIMAL(38,10) does not fit
// a double, whose 15 digits would write 1e+28.
void TestShopExport::exactDecimalsKeepTheirDigits()
{
    // 1e28 minus 1e-10 needs 38 digits: the file keeps 28 integer and 10 fraction digits, while
    // trailing zeros go (12.5000 -> 12,5, -3.0000 -> -3) and 0 stays 0.
    ExportHarness x;
    const auto shop = ShopUnderTest::make(ShopSystem::Oberon, x);
    shop->exec(
        QStringLiteral("create table decimal_test (id int, v decimal(38,10) null, w decimal(15,4) null)"));
    shop->exec(QStringLiteral("insert into decimal_test values (1, 9999999999999999999999999999.9999999999, "
                              "12.5000), (2, -0.0000000001, -3.0000), (3, 0, null)"));
    x.makeFolder();
    x.addRecord(2, shopRecord(x, QStringLiteral("select v, w from decimal_test order by id")));
    QCOMPARE(x.run(2).status, Status::Written);
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")),
             QByteArray("9999999999999999999999999999,9999999999;12,5\r\n-0,0000000001;-3\r\n0;\r\n"));
}

// driverWords is a fragment of the driver's error text that must appear in the message.
void TestShopExport::faultyShopQuery_data()
{
    QTest::addColumn<ShopSystem>("system");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("driverWords");
    QTest::newRow("Oberon: no such column")
        << ShopSystem::Oberon << QStringLiteral("select nie_je from export_test") << QStringLiteral("nie_je");
    QTest::newRow("EuroOffice: no such column")
        << ShopSystem::EuroOffice << QStringLiteral("select nie_je from export_test")
        << QStringLiteral("nie_je");
    // The stand-in's translation refuses what it does not know, as the server
    // refuses a statement it cannot parse.
    QTest::newRow("EuroOffice: statement refused")
        << ShopSystem::EuroOffice << QStringLiteral("select top from export_test") << QStringLiteral("top");
}

// The message names the overview, the query and the driver's words; no file.
void TestShopExport::faultyShopQuery()
{
    QFETCH(ShopSystem, system);
    QFETCH(QString, sql);
    QFETCH(QString, driverWords);
    ExportHarness x;
    const auto shop = ShopUnderTest::make(system, x);
    x.makeFolder();
    x.addRecord(2, shopRecord(x, sql));
    // The run fails with a single error dialog and leaves the folder empty.
    QCOMPARE(x.run(2).status, Status::Failed);
    const QStringList errors = x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Prehľad č. 2")) && errors.first().contains(sql) &&
                 errors.first().contains(driverWords),
             qPrintable(errors.first()));
    QCOMPARE(x.entries(), QStringList());
}

void TestShopExport::unreachableShopWritesNothing_data()
{
    QTest::addColumn<ShopSystem>("system");
    QTest::newRow("Oberon server not listening") << ShopSystem::Oberon;
    QTest::newRow("EuroOffice database missing") << ShopSystem::EuroOffice;
}

void TestShopExport::unreachableShopWritesNothing()
{
    QFETCH(ShopSystem, system);
    ExportHarness x;
    if (system == ShopSystem::Oberon) {
        x.h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("127.0.0.1"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_Port"), QStringLiteral("1"));
    } else {
        x.h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
        x.h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
        x.h.shopDb.setMssqlStandIn(
            ShopDb::MssqlStandIn{x.h.dir.filePath(QStringLiteral("nie-je.db")), {}, {}});
    }
    x.makeFolder();
    // The query is trivial, so only the connection can fail.
    x.addRecord(2, shopRecord(x, QStringLiteral("select 1")));
    QCOMPARE(x.run(2).status, Status::NotConnected);
    QCOMPARE(x.entries(), QStringList());
}

QTEST_GUILESS_MAIN(TestShopExport)
#include "tst_shopexport.moc"
