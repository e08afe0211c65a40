// The central connection on the embedded database: opening, the schema, the
// statement helper's binds and errors, transactions and the anonymous block.

#include "support/CentralDbFixture.h"

#include <QFile>
#include <QTest>

using namespace zef;
using zef::test::CentralDbFixture;

class TestCentralConnection : public QObject {
    Q_OBJECT

private slots:
    void opensWithSchemaOnFirstUse();
    void rowsByNameAndPosition();
    void emptyTextBoundIsNull();
    void numericColumnRefusesText_data();
    void numericColumnRefusesText();
    void datesBoundAsText();
    void datesComeBackAsDates_data();
    void datesComeBackAsDates();
    void dateReadIsBoundBackUnchanged();
    void missingBindIsAnError();
    void errorCarriesDriverTextAndStatement();
    void corruptFileGivesClearError();
    void missingFolderGivesClearError();
    void transactionRollsBackWhenLeftUncommitted();
    void failedCommitRollsBack();
    void anonymousBlockCallsRoutine();
    void failingBlockLeavesNoWrites();
    void nlsSortSetsCzechOrder();
    void oracleRouteWithoutItsDriverSaysSo();
    void alternateAliasKeepsTheEmbeddedDatabase();
};

// Constructing CentralDb does not open it. The first query opens the file, creates the schema, and
// creates a sibling "-kelto" file that serves the @kelto names. dual answers 'X' on both sides.
void TestCentralConnection::opensWithSchemaOnFirstUse()
{
    QTemporaryDir dir;
    FixedClock clock;
    CentralDbConfig config;
    config.databaseFile = dir.filePath(QStringLiteral("zef.db"));
    CentralDb db(config, clock);
    QVERIFY(!db.isOpen());
    QCOMPARE(db.query(QStringLiteral("select count(*) from karty")).firstText(), QStringLiteral("0"));
    QVERIFY(db.isOpen());
    QVERIFY(QFile::exists(config.databaseFile));
    QVERIFY(QFile::exists(config.databaseFile + QStringLiteral("-kelto")));
    QCOMPARE(db.query(QStringLiteral("select count(*) from miesta_dodania@kelto")).firstText(),
             QStringLiteral("0"));
    QCOMPARE(db.query(QStringLiteral("select dummy from dual")).firstText(), QStringLiteral("X"));
    QCOMPARE(db.query(QStringLiteral("select dummy from dual@kelto")).firstText(), QStringLiteral("X"));
    db.exec(QStringLiteral("insert into partneri (id, heslo) values (12345, '67890')"));

    // A second connection on the same file finds the schema and the rows.
    CentralDb other(config, clock);
    QCOMPARE(other.query(QStringLiteral("select count(*) from partneri")).firstText(), QStringLiteral("1"));
}

void TestCentralConnection::rowsByNameAndPosition()
{
    CentralDbFixture fx;
    fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("062000101"),
                  QStringLiteral("Potraviny U Janka"), QStringLiteral("Hlavná 12"), QStringLiteral("1001"));
    const SqlRows rows = fx.query(
        QStringLiteral("select id, ext_id, nazov, ulica, ext_cislo from partneri where id=:p and heslo=:h"),
        {{QStringLiteral("p"), QStringLiteral("12345")}, {QStringLiteral("h"), QStringLiteral("67890")}});
    QCOMPARE(rows.count(), 1);
    // Lookup by name ignores case: "NAZOV" finds the column selected as nazov. Position 1 is
    // ext_id, the second column in the select.
    QCOMPARE(rows.text(0, QStringLiteral("NAZOV")), QStringLiteral("Potraviny U Janka"));
    QCOMPARE(rows.text(0, 1), QStringLiteral("062000101"));
    QCOMPARE(rows.value(0, QStringLiteral("id")).toInt(), 12345);
    QCOMPARE(rows.columnIndex(QStringLiteral("missing")), -1);
    // An unknown name gives -1 from columnIndex, but value() with that name throws a DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, rows.value(0, QStringLiteral("missing")));
}

void TestCentralConnection::emptyTextBoundIsNull()
{
    CentralDbFixture fx;
    fx.exec(QStringLiteral("insert into objimport(int_kod,pocet,zef_identifikator,partner,poznamka) values "
                           "(:k,:p,:z,12345,:n)"),
            {{QStringLiteral("k"), QStringLiteral("100")},
             {QStringLiteral("p"), QStringLiteral("2")},
             {QStringLiteral("z"), QString()},
             {QStringLiteral("n"), QStringLiteral("")}});
    // Both the null QString and the empty "" are stored as NULL.
    QCOMPARE(
        fx.query(QStringLiteral(
                     "select count(*) from objimport where zef_identifikator is null and poznamka is null"))
            .firstText(),
        QStringLiteral("1"));
    // Binding an empty text makes poznamka=:n a comparison with NULL, which matches no row.
    QCOMPARE(fx.query(QStringLiteral("select count(*) from objimport where poznamka=:n"),
                      {{QStringLiteral("n"), QString()}})
                 .firstText(),
             QStringLiteral("0"));
    // A quantity written as text is stored as a number and sums as one.
    QCOMPARE(fx.query(QStringLiteral("select sum(pocet)+1 from objimport")).firstText(), QStringLiteral("3"));
}

// The quantity column accepts "5" and "5.5". It refuses "5,5" and "abc" with an error containing
// ORA-01722, and an accepted value reads back as the same text.
void TestCentralConnection::numericColumnRefusesText_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole") << QStringLiteral("5") << true;
    QTest::newRow("point") << QStringLiteral("5.5") << true;
    QTest::newRow("comma") << QStringLiteral("5,5") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << false;
}

void TestCentralConnection::numericColumnRefusesText()
{
    QFETCH(QString, quantity);
    QFETCH(bool, accepted);
    CentralDbFixture fx;
    const QString insert =
        QStringLiteral("insert into objimport(int_kod,pocet,partner) values ('100',:p,12345)");
    if (accepted) {
        QCOMPARE(fx.exec(insert, {{QStringLiteral("p"), quantity}}), 1);
        QCOMPARE(fx.query(QStringLiteral("select pocet from objimport")).firstText(), quantity);
    } else {
        try {
            fx.exec(insert, {{QStringLiteral("p"), quantity}});
            QFAIL("a quantity that is not a number was stored");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("ORA-01722")), qPrintable(error.message()));
        }
    }
}

void TestCentralConnection::datesBoundAsText()
{
    CentralDbFixture fx;
    fx.clock().setNow(QDateTime(QDate(2024, 3, 1), QTime(0, 30)));
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 0));
    fx.exec(QStringLiteral("insert into logy (partner,datum,verzia,ip,operacia) values (1,:d,'9.9','','x')"),
            {{QStringLiteral("d"), moment}});
    QCOMPARE(fx.query(QStringLiteral("select datum from logy")).value(0, 0).toDateTime(), moment);
    // The clock reads 1 March 00:30 and the row was stored at 23:00 the day before. Two hours back
    // is 22:30, so the row counts.
    QCOMPARE(fx.query(QStringLiteral("select count(*) from logy where datum>sysdate-2/24")).firstText(),
             QStringLiteral("1"));
    // The bound QDate 2024-02-29 stands for midnight, so >= matches the 23:00 row.
    QCOMPARE(fx.query(QStringLiteral("select count(*) from logy where datum>=:d"),
                      {{QStringLiteral("d"), QDate(2024, 2, 29)}})
                 .firstText(),
             QStringLiteral("1"));
}

void TestCentralConnection::datesComeBackAsDates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("expected"); // a QDateTime, or the text that is no date
    const QDateTime stored(QDate(2024, 2, 29), QTime(23, 0));
    QTest::newRow("DATE column") << "select datum from logy" << QVariant(stored);
    QTest::newRow("qualified, with alias") << "select l.datum as kedy from logy l" << QVariant(stored);
    QTest::newRow("every column") << "select * from logy" << QVariant(stored);
    QTest::newRow("from a subquery") << "select x.datum from (select datum from logy) x" << QVariant(stored);
    QTest::newRow("sysdate") << "select sysdate from dual"
                             << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 30, 15)));
    QTest::newRow("to_date") << "select to_date('01.02.2024 09:05','DD.MM.YYYY HH24:MI') from dual"
                             << QVariant(QDateTime(QDate(2024, 2, 1), QTime(9, 5)));
    QTest::newRow("trunc of a date") << "select trunc(datum) from logy"
                                     << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // Adding 2/24 of a day to 29 February 23:00 gives 1 March 01:00, which crosses the leap day.
    QTest::newRow("date arithmetic") << "select datum+2/24 from logy"
                                     << QVariant(QDateTime(QDate(2024, 3, 1), QTime(1, 0)));
    QTest::newRow("latest") << "select max(datum) from logy where partner=1" << QVariant(stored);
    QTest::newRow("to_char stays text")
        << "select to_char(datum,'DD.MM.YYYY') from logy" << QVariant(QStringLiteral("29.02.2024"));
    // From 00:30:15 back to 23:00:00 is 5415 s, and 5415 / 86400 = 0.06267361…. The 400 ms would
    // have given 0.0626782, so they are dropped here too.
    QTest::newRow("days between are a number")
        << "select sysdate-datum from logy where rownum=1" << QVariant(QStringLiteral("0.0626736111111111"));
}

void TestCentralConnection::datesComeBackAsDates()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, expected);
    CentralDbFixture fx;
    fx.clock().setNow(QDateTime(QDate(2024, 3, 1), QTime(0, 30, 15, 400)));
    fx.execNative(QStringLiteral("INSERT INTO logy (partner, datum) VALUES (1, '2024-02-29 23:00:00')"));
    const SqlRows rows = fx.query(sql);
    // For "select *" the date is taken from column 1 of logy; every other query has it in column
    // 0.
    const QVariant value = rows.value(0, sql.startsWith(QLatin1String("select *")) ? 1 : 0);
    if (expected.typeId() == QMetaType::QDateTime) {
        QCOMPARE(value.typeId(), QMetaType::QDateTime);
        QCOMPARE(value.toDateTime(), expected.toDateTime());
        QCOMPARE(value.toDateTime().timeSpec(), Qt::LocalTime); // as the Oracle driver gives it
    } else {
        // Results that are not dates are compared as the text of column 0.
        QCOMPARE(rows.text(0, 0), expected.toString());
    }
}

void TestCentralConnection::dateReadIsBoundBackUnchanged()
{
    CentralDbFixture fx;
    // Two rows one second apart show whether the seconds survive a read followed by a bind.
    fx.execNative(QStringLiteral("INSERT INTO logy (partner, datum) VALUES (1, '2024-02-29 23:00:00'),"
                                 " (2, '2024-02-29 23:00:01')"));
    const QVariant read = fx.query(QStringLiteral("select datum from logy where partner=1")).value(0, 0);
    // Only partner 1 matches, so the value read is bound back with its seconds intact.
    QCOMPARE(
        fx.query(QStringLiteral("select partner from logy where datum=:d"), {{QStringLiteral("d"), read}})
            .firstText(),
        QStringLiteral("1"));
    // As text, a date reads in the form DD.MM.YYYY HH24:MI:SS.
    QCOMPARE(fx.query(QStringLiteral("select datum from logy where partner=1")).firstText(),
             QStringLiteral("29.02.2024 23:00:00"));
}

void TestCentralConnection::missingBindIsAnError()
{
    CentralDbFixture fx;
    // A named bind with no value throws instead of being bound as NULL.
    QVERIFY_THROWS_EXCEPTION(DbError, fx.query(QStringLiteral("select id from partneri where id=:p")));
}

void TestCentralConnection::errorCarriesDriverTextAndStatement()
{
    CentralDbFixture fx;
    const QString statement = QStringLiteral("select nothing from partneri");
    try {
        fx.query(statement);
        QFAIL("no error");
    } catch (const DbError &error) {
        // The driver's message names the unknown column "nothing", and statement() returns the SQL
        // text that failed.
        QVERIFY2(error.message().contains(QStringLiteral("nothing")), qPrintable(error.message()));
        QCOMPARE(error.statement(), statement);
    }
    // The connection stays usable.
    QCOMPARE(fx.query(QStringLiteral("select count(*) from partneri")).firstText(), QStringLiteral("0"));
}

void TestCentralConnection::corruptFileGivesClearError()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zef.db"));
    QFile garbage(file);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but holds no database.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    FixedClock clock;
    CentralDbConfig config;
    config.databaseFile = file;
    CentralDb db(config, clock);
    try {
        db.open();
        QFAIL("a corrupt file was opened");
    } catch (const DbError &error) {
        // The message names the file by its native path along with the driver's "not a database".
        QVERIFY2(error.message().contains(QDir::toNativeSeparators(file)), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("not a database")), qPrintable(error.message()));
    }
    QVERIFY(!db.isOpen());
    // After the failed open the connection stays closed, and a later query also throws.
    QVERIFY_THROWS_EXCEPTION(DbError, db.query(QStringLiteral("select 1 from dual")));
}

void TestCentralConnection::missingFolderGivesClearError()
{
    QTemporaryDir dir;
    FixedClock clock;
    CentralDbConfig config;
    config.databaseFile = dir.filePath(QStringLiteral("missing/zef.db"));
    CentralDb db(config, clock);
    // Opening does not create the missing folder, so no file appears.
    QVERIFY_THROWS_EXCEPTION(DbError, db.open());
    QVERIFY(!QFile::exists(config.databaseFile));
}

// The inner unit is left uncommitted, so only its insert 2 is undone while the outer commit keeps
// insert 1. The dropped unit loses insert 3, which leaves a count of 1.
void TestCentralConnection::transactionRollsBackWhenLeftUncommitted()
{
    CentralDbFixture fx;
    {
        CentralDb::Transaction outer(fx.db());
        fx.exec(QStringLiteral("insert into obj_l(id, partner) values (1, 12345)"));
        {
            CentralDb::Transaction inner(fx.db());
            fx.exec(QStringLiteral("insert into obj_l(id, partner) values (2, 12345)"));
        }
        outer.commit();
    }
    {
        CentralDb::Transaction dropped(fx.db());
        fx.exec(QStringLiteral("insert into obj_l(id, partner) values (3, 12345)"));
    }
    QCOMPARE(fx.query(QStringLiteral("select count(*) from obj_l")).firstText(), QStringLiteral("1"));
}

void TestCentralConnection::failedCommitRollsBack()
{
    CentralDbFixture fx;
    // A check that only the commit makes (as a full disk would make the
    // commit itself fail): the unit must not stay open holding the lock.
    fx.execNative(QStringLiteral("CREATE TABLE skusobny_rodic (id INTEGER PRIMARY KEY)"));
    // The foreign key is deferred, so the missing parent 7 fails only at commit.
    fx.execNative(QStringLiteral("CREATE TABLE skusobne_dieta (rodic INTEGER REFERENCES skusobny_rodic(id)"
                                 " DEFERRABLE INITIALLY DEFERRED)"));
    {
        CentralDb::Transaction transaction(fx.db());
        fx.exec(QStringLiteral("insert into obj_l(id, partner) values (1, 12345)"));
        fx.exec(QStringLiteral("insert into skusobne_dieta(rodic) values (7)"));
        QVERIFY_THROWS_EXCEPTION(DbError, transaction.commit());
    }
    // The failed commit also undid the obj_l insert, and the next unit can begin, commit and keep
    // its row.
    QCOMPARE(fx.query(QStringLiteral("select count(*) from obj_l")).firstText(), QStringLiteral("0"));
    CentralDb::Transaction next(fx.db());
    fx.exec(QStringLiteral("insert into obj_l(id, partner) values (2, 12345)"));
    next.commit();
    QCOMPARE(fx.query(QStringLiteral("select count(*) from obj_l")).firstText(), QStringLiteral("1"));
}

void TestCentralConnection::anonymousBlockCallsRoutine()
{
    CentralDbFixture fx;
    fx.exec(QStringLiteral("begin\nzef.setminmax(12345,1001,5,'Nápoje');\nend;"));
    // This call binds the numbers and passes '' as the category. Afterwards min is 7 while the
    // category stays "Nápoje".
    fx.exec(QStringLiteral("begin\nzef.setminmax(:p,:k,:m,'');\nend;"),
            {{QStringLiteral("p"), 12345}, {QStringLiteral("k"), 1001}, {QStringLiteral("m"), 7}});
    const SqlRows rows =
        fx.query(QStringLiteral("select min, kategoria from minmax where partner=12345 and kod_id=1001"));
    QCOMPARE(rows.text(0, QStringLiteral("min")), QStringLiteral("7"));
    QCOMPARE(rows.text(0, QStringLiteral("kategoria")), QStringLiteral("Nápoje"));
}

void TestCentralConnection::failingBlockLeavesNoWrites()
{
    CentralDbFixture fx;
    // Two hand-over rows of order 7, the second with a quantity that makes the
    // wholesaler's routine fail half-way (the header is already written then).
    fx.execNative(QStringLiteral("INSERT INTO kelto.vamor_zef_obj (stav, cislo_obj, datum, idr, kod_id, "
                                 "pocet, miesto_dod, ext_dokument)"
                                 " VALUES (0, 7, '2024-03-01 00:00:00', 1, 1001, 2, '062000101', 'ZEF7')"));
    fx.execNative(QStringLiteral("INSERT INTO kelto.vamor_zef_obj (stav, cislo_obj, datum, idr, kod_id, "
                                 "pocet, miesto_dod, ext_dokument)"
                                 " VALUES (0, 7, '2024-03-01 00:00:00', 2, NULL, 1, '062000101', 'ZEF7')"));
    fx.execNative(
        QStringLiteral("CREATE TRIGGER kelto.refuse_line BEFORE INSERT ON obj_odb_o WHEN NEW.kod_id IS NULL"
                       " BEGIN SELECT RAISE(ABORT, 'ORA-20001: line without goods'); END"));
    try {
        fx.exec(QStringLiteral("begin\nvamor_zef.spraczefobj@kelto(7);\nend;"));
        QFAIL("the routine did not fail");
    } catch (const DbError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("ORA-20001")), qPrintable(error.message()));
    }
    // After the routine fails, the counts match the starting state: no header, no lines, and both
    // hand-over rows still at stav 0.
    QCOMPARE(fx.query(QStringLiteral("select count(*) from obj_odb_l@kelto")).firstText(),
             QStringLiteral("0"));
    QCOMPARE(fx.query(QStringLiteral("select count(*) from obj_odb_o@kelto")).firstText(),
             QStringLiteral("0"));
    QCOMPARE(fx.query(QStringLiteral("select count(*) from vamor_zef_obj@kelto where stav=0")).firstText(),
             QStringLiteral("2"));
}

void TestCentralConnection::nlsSortSetsCzechOrder()
{
    CentralDbFixture fx;
    const QStringList names{QStringLiteral("hrad"), QStringLiteral("čaj"), QStringLiteral("chata"),
                            QStringLiteral("cesta")};
    for (int i = 0; i < names.size(); ++i)
        fx.addCard(i + 1, QString::number(100 + i), names.at(i));
    // The session statement affects no rows and returns 0.
    QCOMPARE(fx.exec(QStringLiteral("ALTER SESSION SET NLS_SORT=XCZECH")), 0);
    const SqlRows rows = fx.query(QStringLiteral("select nazov from karty order by nazov"));
    QStringList sorted;
    for (int i = 0; i < rows.count(); ++i)
        sorted << rows.text(i, 0);
    // In the Czech order "č" follows "c" and "ch" comes after "h".
    QCOMPARE(sorted, (QStringList{QStringLiteral("cesta"), QStringLiteral("čaj"), QStringLiteral("hrad"),
                                  QStringLiteral("chata")}));
}

void TestCentralConnection::oracleRouteWithoutItsDriverSaysSo()
{
    // The test runs only where the QOCI driver is missing.
    if (QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        QSKIP("an Oracle client is installed here");
    FixedClock clock;
    CentralDbConfig config;
    config.driver = QStringLiteral("oracle");
    config.user = QStringLiteral("zef");
    CentralDb db(config, clock);
    QVERIFY(!db.isEmbedded());
    try {
        db.query(QStringLiteral("select val from ini_default"));
        QFAIL("no error without the Oracle driver");
    } catch (const DbError &error) {
        // The message names the missing driver QOCI and contains "ZEF". After
        // switchToAlternateAlias the open fails again, and that message contains "ZEFx".
        QVERIFY2(error.message().contains(QStringLiteral("QOCI")), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("ZEF")), qPrintable(error.message()));
    }
    db.switchToAlternateAlias();
    try {
        db.open();
        QFAIL("no error without the Oracle driver");
    } catch (const DbError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("ZEFx")), qPrintable(error.message()));
    }

    config.driver = QStringLiteral("mysql");
    CentralDb unknown(config, clock);
    // A driver name other than the embedded one or "oracle" also fails to open.
    QVERIFY_THROWS_EXCEPTION(DbError, unknown.open());
}

void TestCentralConnection::alternateAliasKeepsTheEmbeddedDatabase()
{
    CentralDbFixture fx;
    fx.setIni(QStringLiteral("CenyOnline"), QStringLiteral("1"));
    fx.db().switchToAlternateAlias();
    QVERIFY(fx.db().usesAlternateAlias());
    // On the embedded database the alternate alias still reads the same settings. upper() on both
    // sides makes the key lookup ignore case.
    QCOMPARE(fx.query(QStringLiteral("select val from ini_default where upper(ini)=upper(:n)"),
                      {{QStringLiteral("n"), QStringLiteral("cenyonline")}})
                 .firstText(),
             QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestCentralConnection)
#include "tst_centralconnection.moc"
