// The embedded schema against the client's statements: every central
// statement prepares (its tables, columns and routines exist), the queries
// run on the demo data, and the keys the client relies on hold.

#include "platform/sqldialect/OracleDialect.h"
#include "support/CentralDbFixture.h"
#include "support/CentralStatements.h"

#include <QSqlDriver>
#include <QtTest>

#include <sqlite3.h>

using namespace zef;
using zef::sqldialect::OracleTranslation;
using zef::test::CentralDbFixture;

namespace {

sqlite3 *handleOf(CentralDb &db)
{
    const QVariant handle = db.connection().driver()->handle();
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The statements the client sends beyond the shared list.
QStringList moreStatements()
{
    QStringList statements;
    for (const char *table :
         {"akcie_import", "sorba_letak_l", "sorba_letak_o", "sorba_vernostne_l", "sorba_vernostne_o",
          "sorba_mini_l", "sorba_mini_o", "sorba_extra_o", "sorba_sezona_l", "sorba_sezona_o"})
        statements << QStringLiteral("delete from %1").arg(QLatin1String(table));
    statements << QStringLiteral("select count(*) as pocet from ciselnik_kariet where partner=:p")
               << QStringLiteral("select val from ini where upper(ini)=upper(:nazov) and partner=:partner");
    return statements;
}

// Plausible values for every bind of the shared list: numbers where the
// statements compare with numbers, a date text for the sales day.
QVariantMap sampleBinds(const QStringList &names)
{
    QVariantMap binds;
    for (const QString &name : names) {
        if (name == QLatin1String("den"))
            binds.insert(name, QStringLiteral("29.02.2024"));
        else if (name == QLatin1String("Kategoria"))
            binds.insert(name, QStringLiteral("Nápoje"));
        else if (name == QLatin1String("f") || name == QLatin1String("text"))
            binds.insert(name, QStringLiteral("MLIEKO"));
        else
            binds.insert(name, QStringLiteral("12345"));
    }
    return binds;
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
    QTest::addColumn<QString>("sql");
    const QStringList statements = zef::test::centralStatements() + moreStatements();
    for (int i = 0; i < statements.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(statements.at(i).left(50).simplified())) << statements.at(i);
}

void TestCentralSchema::everyCentralStatementPrepares()
{
    QFETCH(QString, sql);
    static CentralDbFixture fx;
    const OracleTranslation translation = sqldialect::translateOracle(sql);
    if (translation.kind == OracleTranslation::Kind::SetNlsSort)
        return;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = translation.sql.toUtf8();
    const int rc = sqlite3_prepare_v2(handleOf(fx.db()), text.constData(), int(text.size()), &stmt, nullptr);
    const QString message = QString::fromUtf8(sqlite3_errmsg(handleOf(fx.db())));
    QStringList binds;
    for (int i = 1; stmt && i <= sqlite3_bind_parameter_count(stmt); ++i)
        binds << QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i)).mid(1);
    sqlite3_finalize(stmt);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message + QStringLiteral(" in: ") + translation.sql));
    for (const QString &name : translation.bindNames)
        QVERIFY2(binds.contains(name), qPrintable(name));
}

void TestCentralSchema::everyCentralQueryRunsOnDemoData()
{
    CentralDbFixture fx(CentralDbFixture::Data::Demo);
    int queries = 0;
    for (const QString &sql : zef::test::centralStatements()) {
        const OracleTranslation translation = sqldialect::translateOracle(sql);
        if (translation.kind != OracleTranslation::Kind::Query &&
            translation.kind != OracleTranslation::Kind::SetNlsSort)
            continue;
        try {
            fx.db().run(sql, sampleBinds(translation.bindNames));
            ++queries;
        } catch (const DbError &error) {
            QFAIL(qPrintable(error.message() + QStringLiteral(" in: ") + sql));
        }
    }
    QVERIFY(queries > 40);
}

void TestCentralSchema::demoOverviewsRun()
{
    CentralDbFixture fx(CentralDbFixture::Data::Demo);
    const SqlRows records =
        fx.query(QStringLiteral("select * from payments where partner=:p order by id_prehladu"),
                 {{QStringLiteral("p"), QStringLiteral("12345")}});
    QVERIFY(records.count() >= 3);
    for (int row = 0; row < records.count(); ++row) {
        const QString fileName = fx.query(records.text(row, QStringLiteral("FILE_NAME_SQL"))).firstText();
        QVERIFY2(!fileName.isEmpty(), qPrintable(records.text(row, QStringLiteral("FILE_NAME_SQL"))));
        const QString data = records.text(row, QStringLiteral("SQL_PRIKAZ"));
        if (!data.isEmpty())
            QVERIFY2(fx.query(data).count() > 0, qPrintable(data));
    }
    const SqlRows flyer = fx.query(records.text(2, QStringLiteral("SQL_PRIKAZ")));
    QCOMPARE(flyer.columns.size(), 8);
    QVERIFY(flyer.text(0, 2).startsWith(QLatin1Char('|')));
}

void TestCentralSchema::keysTheClientReliesOn_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("accepted");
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
    QCOMPARE(fx.exec(first), 1);
    if (accepted)
        QCOMPARE(fx.exec(second), 1);
    else
        QVERIFY_THROWS_EXCEPTION(DbError, fx.exec(second));
}

void TestCentralSchema::datesKeepTheirForm()
{
    CentralDbFixture fx;
    QVERIFY_THROWS_EXCEPTION(DbError,
                             fx.exec(QStringLiteral("insert into logy (partner, datum) values (1, :d)"),
                                     {{QStringLiteral("d"), QStringLiteral("01.03.2024")}}));
    fx.exec(
        QStringLiteral("insert into logy (partner, datum) values (1, to_date('01.03.2024','DD.MM.YYYY'))"));
    QCOMPARE(fx.query(QStringLiteral("select to_char(datum,'YYYY-MM-DD hh24:mi:ss') from logy")).firstText(),
             QStringLiteral("2024-03-01 00:00:00"));
    QCOMPARE(fx.query(QStringLiteral("select datum from logy")).value(0, 0).toDateTime(),
             QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

void TestCentralSchema::demoDataIsDeterministicAndValid()
{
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
        for (int d = 0; d < code.size() - 1; ++d)
            sum += code.at(code.size() - 2 - d).digitValue() * (d % 2 == 0 ? 3 : 1);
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
