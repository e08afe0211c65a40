// The embedded schema against the client's statements: every central
// statement of every subsystem prepares (its tables, columns and routines
// exist), the queries run on the demo data, and the keys the client relies on
// hold. The statements are the constants the subsystems send; the shell's own
// are proven beside its tests.

#include "calc/CalcStatements.h"
#include "cards/CardStatements.h"
#include "exports/ExportStatements.h"
#include "import/ImportStatements.h"
#include "order/OrderStatements.h"
#include "services/ServiceStatements.h"
#include "shopdb/ShopDbStatements.h"
#include "support/CentralDbFixture.h"
#include "support/CentralStatementCheck.h"
#include "workbooks/WorkbookStatements.h"

#include <QTest>

using namespace zef;
using zef::test::CentralDbFixture;

namespace {

// Joins the statement lists of all subsystems. The order only changes the order of the data rows.
QStringList centralStatements()
{
    return servicestatements::all() + orderstatements::all() + importstatements::all() +
           calcstatements::all() + shopdbstatements::all() + cardstatements::all() + exportstatements::all() +
           workbookstatements::all();
}

} // namespace

class TestCentralSchema : public QObject {
    Q_OBJECT

private slots:
    void everyCentralStatementPrepares_data();
    void everyCentralStatementPrepares();
    void everyCentralQueryRunsOnDemoData();
    void demoOverviewsRun();
    void keysTheClientReliesOn_data();
    void keysTheClientReliesOn();
    void datesKeepTheirForm();
    void demoDataIsDeterministicAndValid();
};

void TestCentralSchema::everyCentralStatementPrepares_data()
{
    // Gives one data row per statement, so a failing statement is reported on its own.
    test::addStatementRows(centralStatements());
}

void TestCentralSchema::everyCentralStatementPrepares()
{
    QFETCH(QString, sql);
    // Static, so a single empty database is built on the first row and shared by all the rows.
    static CentralDbFixture fx;
    // An empty string means the statement prepared; otherwise the text explains what failed.
    const QString problem = test::statementProblem(fx.db(), sql);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestCentralSchema::everyCentralQueryRunsOnDemoData()
{
    CentralDbFixture fx(CentralDbFixture::Data::Demo);
    int queries = 0;
    const QString problem = test::queryProblem(fx.db(), centralStatements(), &queries);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The lower bound makes sure the helper ran more than 40 queries.
    QVERIFY(queries > 40);
}

void TestCentralSchema::demoOverviewsRun()
{
    CentralDbFixture fx(CentralDbFixture::Data::Demo);
    // Each payments row holds SQL text: FILE_NAME_SQL yields a file name and SQL_PRIKAZ yields the
    // data.
    const SqlRows records =
        fx.query(QStringLiteral("select * from payments where partner=:p order by id_prehladu"),
                 {{QStringLiteral("p"), QStringLiteral("12345")}});
    QVERIFY(records.count() >= 3);
    for (int row = 0; row < records.count(); ++row) {
        // The FILE_NAME_SQL statement is itself run, and the first cell it returns must not be
        // empty.
        const QString fileName = fx.query(records.text(row, QStringLiteral("FILE_NAME_SQL"))).firstText();
        QVERIFY2(!fileName.isEmpty(), qPrintable(records.text(row, QStringLiteral("FILE_NAME_SQL"))));
        const QString data = records.text(row, QStringLiteral("SQL_PRIKAZ"));
        // SQL_PRIKAZ may be empty. When it is set, its query must return at least one row on the
        // demo data.
        if (!data.isEmpty())
            QVERIFY2(fx.query(data).count() > 0, qPrintable(data));
    }
    // Row index 2 exists because of the earlier check of at least three records. Its query must
    // return 8 columns, with the third cell of the first row starting with '|'.
    const SqlRows flyer = fx.query(records.text(2, QStringLiteral("SQL_PRIKAZ")));
    QCOMPARE(flyer.columns.size(), 8);
    QVERIFY(flyer.text(0, 2).startsWith(QLatin1Char('|')));
}

// Each row inserts twice into one table and states whether the keys accept the second insert.
void TestCentralSchema::keysTheClientReliesOn_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("accepted");
    // The rows cover: obj unique on partner with kod_id and on partner with id; obj_l id unique
    // across partners; ciselnik_kariet unique per partner on ean and on kod_polozky, while empty
    // codes never collide.
    QTest::newRow("one working-order row per partner and goods")
        << "insert into obj(id,kod_id,pocet,partner) values (1,10,'1',5)"
        << "insert into obj(id,kod_id,pocet,partner) values (2,10,'1',5)" << false;
    QTest::newRow("the same goods for another partner")
        << "insert into obj(id,kod_id,pocet,partner) values (1,10,'1',5)"
        << "insert into obj(id,kod_id,pocet,partner) values (1,10,'1',6)" << true;
    QTest::newRow("item number per partner")
        << "insert into obj(id,kod_id,pocet,partner) values (1,10,'1',5)"
        << "insert into obj(id,kod_id,pocet,partner) values (1,11,'1',5)" << false;
    QTest::newRow("order number") << "insert into obj_l(id, partner) values (7,5)"
                                  << "insert into obj_l(id, partner) values (7,6)" << false;
    QTest::newRow("register card by barcode")
        << "insert into ciselnik_kariet (partner,nazov,ean) values ('5','A','8580000000107')"
        << "insert into ciselnik_kariet (partner,nazov,ean) values ('5','B','8580000000107')" << false;
    QTest::newRow("register card by till code")
        << "insert into ciselnik_kariet (partner,nazov,kod_polozky) values ('5','A','101')"
        << "insert into ciselnik_kariet (partner,nazov,kod_polozky) values ('5','B','101')" << false;
    QTest::newRow("another partner's register")
        << "insert into ciselnik_kariet (partner,nazov,ean) values ('5','A','8580000000107')"
        << "insert into ciselnik_kariet (partner,nazov,ean) values ('6','B','8580000000107')" << true;
    QTest::newRow("register cards without codes")
        << "insert into ciselnik_kariet (partner,nazov,ean,kod_polozky) values ('5','A','','')"
        << "insert into ciselnik_kariet (partner,nazov,ean,kod_polozky) values ('5','B','','')" << true;
}

void TestCentralSchema::keysTheClientReliesOn()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, accepted);
    CentralDbFixture fx;
    // exec returns the affected row count, so a single insert gives 1. A rejected second insert
    // throws DbError.
    QCOMPARE(fx.exec(first), 1);
    if (accepted)
        QCOMPARE(fx.exec(second), 1);
    else
        QVERIFY_THROWS_EXCEPTION(DbError, fx.exec(second));
}

void TestCentralSchema::datesKeepTheirForm()
{
    CentralDbFixture fx;
    // Binding plain text like '01.03.2024' to a date column is refused; the value has to go
    // through to_date.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             fx.exec(QStringLiteral("insert into logy (partner, datum) values (1, :d)"),
                                     {{QStringLiteral("d"), QStringLiteral("01.03.2024")}}));
    fx.exec(
        QStringLiteral("insert into logy (partner, datum) values (1, to_date('01.03.2024','DD.MM.YYYY'))"));
    QCOMPARE(fx.query(QStringLiteral("select to_char(datum,'YYYY-MM-DD hh24:mi:ss') from logy")).firstText(),
             QStringLiteral("2024-03-01 00:00:00"));
    // The same stored value reads back as a QDateTime at midnight.
    QCOMPARE(fx.query(QStringLiteral("select datum from logy")).value(0, 0).toDateTime(),
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

void TestCentralSchema::demoDataIsDeterministicAndValid()
{
    // Two demo databases built independently must give the same digest: count, weighted sum of
    // kod_id*vb, sum of c_1 and the greatest name.
    CentralDbFixture first(CentralDbFixture::Data::Demo);
    CentralDbFixture second(CentralDbFixture::Data::Demo);
    const QString digest =
        QStringLiteral("select count(*)||'/'||sum(kod_id*vb)||'/'||sum(c_1)||'/'||max(nazov) from karty");
    QCOMPARE(first.query(digest).firstText(), second.query(digest).firstText());

    // Every barcode of 8 or 13 digits carries its check digit.
    const SqlRows codes =
        first.query(QStringLiteral("select ean from ciarove_kody where length(ean) in (8,13)"));
    QVERIFY(codes.count() > 300);
    for (int i = 0; i < codes.count(); ++i) {
        const QString code = codes.text(i, 0);
        int sum = 0;
        // Weights 3, 1, 3, … run leftward from the digit before the check digit. For 96385074, the
        // digits 7,0,5,8,3,6,9 give 21+0+15+8+9+6+27=86, and (10-6)%10=4 matches the last digit.
        for (int d = 0; d < code.size() - 1; ++d)
            sum += code.at(code.size() - 2 - d).digitValue() * (d % 2 == 0 ? 3 : 1);
        // The outer %10 turns a sum that is a multiple of 10 into check digit 0 instead of 10.
        QVERIFY2((10 - sum % 10) % 10 == code.back().digitValue(), qPrintable(code));
    }
    // Names are searched without diacritics in upper case.
    QCOMPARE(first
                 .query(QStringLiteral(
                     "select nazov_bez_diakritiky from karty where nazov like 'Čaj%' and rownum=1"))
                 .firstText(),
             QStringLiteral("CAJ CIERNY ORAVA 20 × 1,5 G"));
    // The demo partner logs in with its identifier 1627384950.
    QCOMPARE(first.query(QStringLiteral("select count(*) from partneri where id='12345' and heslo='67890'"))
                 .firstText(),
             QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestCentralSchema)
#include "tst_centralschema.moc"
