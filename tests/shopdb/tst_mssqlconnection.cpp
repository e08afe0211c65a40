#include "shopdb/ShopDb.h"
#include "support/ServicesFixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Shown when the IP is empty; no connection is attempted after it, so kMssqlFailed never follows
// it.
const QString kNoServer = QStringLiteral(
    "error: Chyba! Nie je správne zadefinovaný databázový server, na ktorý sa program pripája.\n\r"
    "Zadajte IP adresu na MSSQL server.");
// Shown when the warehouse number is empty, but the connection is still tried, so kMssqlFailed can
// follow it.
const QString kNoSklad = QStringLiteral("error: Chyba! Nie je definovane cislo skladu na externej databaze.");
const QString kMssqlFailed =
    QStringLiteral("inform: Nepodarilo sa pripojiť na Vašu databázu MSSQL. Prosím skúste "
                   "reštart počítača, na ktorom beží databáza.");
// Holds a semicolon, a UID= fragment and a closing brace, all of which matter inside an ODBC
// connection string; failures checks that lastError never repeats it.
const QString kPassword = QStringLiteral("Tajné;UID=sa}heslo");

// Writes all six ExternalDB settings; only ip and sklad vary between rows.
void writeMssqlParams(ServicesFixture &h, const QString &ip, const QString &sklad)
{
    h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
    h.fx.setIni(QStringLiteral("ExternalDB_IP"), ip);
    h.fx.setIni(QStringLiteral("ExternalDB_Database"), QStringLiteral("EKASA"));
    h.fx.setIni(QStringLiteral("ExternalDB_User"), QStringLiteral("eo"));
    h.fx.setIni(QStringLiteral("ExternalDB_Password"), kPassword);
    h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), sklad);
}

} // namespace

// EuroOffice's SQL Server through the real QODBC + FreeTDS (no server can run
// here, so only its failures), and the stand-in file that tests use instead.
class TestMssqlConnection : public QObject {
    Q_OBJECT

private slots:
    void failures_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("sklad");
        QTest::addColumn<QString>("odbcDriver"); // "" = the default
        QTest::addColumn<bool>("synchro");
        QTest::addColumn<QStringList>("shown");

        // Nothing listens on the local address, so the attempt fails and only the failure message
        // is expected.
        QTest::newRow("no server answers") << "127.0.0.1"
                                           << "1" << QString() << false << QStringList{kMssqlFailed};
        // The synchro argument marks an unattended job; the expected dialogs are the same as with
        // a screen.
        QTest::newRow("no server answers, unattended job: shown all the same")
            << "127.0.0.1"
            << "1" << QString() << true << QStringList{kMssqlFailed};
        QTest::newRow("empty warehouse: said, then tried")
            << "127.0.0.1" << QString() << QString() << false << QStringList{kNoSklad, kMssqlFailed};
        QTest::newRow("empty server: said, no attempt")
            << QString() << "1" << QString() << false << QStringList{kNoServer};
        // Both settings are missing, so both errors appear, server first, and no attempt is made.
        QTest::newRow("nothing defined")
            << QString() << QString() << QString() << false << QStringList{kNoServer, kNoSklad};
        // An unknown driver name is written to the settings, and settings().odbcDriver is expected
        // to report it back.
        QTest::newRow("ODBC driver missing") << "127.0.0.1"
                                             << "1"
                                             << "NoSuchOdbcDriver" << false << QStringList{kMssqlFailed};
    }
    void failures()
    {
        QFETCH(QString, ip);
        QFETCH(QString, sklad);
        QFETCH(QString, odbcDriver);
        QFETCH(bool, synchro);
        QFETCH(QStringList, shown);

        ServicesFixture h;
        writeMssqlParams(h, ip, sklad);
        // An empty column leaves the setting unwritten, so the default FreeTDS is expected below.
        if (!odbcDriver.isEmpty())
            h.settings.file().writeString(QStringLiteral("Nastavenia"), QStringLiteral("MssqlOdbcDriver"),
                                          odbcDriver);
        if (synchro)
            h.state.arguments = QStringList{QStringLiteral("zef"), QStringLiteral("synchro")};

        h.shopDb.ConnectToExternalDB();

        ShopConnection &external = h.shopDb.DB_Connect_External;
        QVERIFY(!external.isOpen());
        QCOMPARE(h.dialogs.shown, shown);
        QVERIFY2(h.localLogTexts().isEmpty(), "the EuroOffice branch writes no log line");
        // An error text and stored settings exist only when an attempt was made, which needs a
        // non-empty IP.
        if (!ip.isEmpty()) {
            // The driver's reason is kept for the caller, without the password.
            QVERIFY(!external.lastError().isEmpty());
            QVERIFY2(!external.lastError().contains(kPassword), qPrintable(external.lastError()));
            QCOMPARE(external.settings().driver, ShopLogin::Driver::MsSql);
            QCOMPARE(external.settings().odbcDriver,
                     odbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : odbcDriver);
        }
        // Only the default driver on the local address reaches FreeTDS itself; its own wording
        // shows that the braced password was parsed.
        if (ip == QLatin1String("127.0.0.1") && odbcDriver.isEmpty()) {
            // FreeTDS itself answered: the braced connection string was understood.
            QVERIFY2(
                external.lastError().contains(QStringLiteral("Unable to connect"), Qt::CaseInsensitive) ||
                    external.lastError().contains(QStringLiteral("Adaptive Server"), Qt::CaseInsensitive),
                qPrintable(external.lastError()));
        }
    }

    void standInFileTakesEveryStatementThroughTheTranslation()
    {
        ServicesFixture h;
        const QString file = h.dir.filePath(QStringLiteral("eurooffice.db"));
        {
            // The connection gets its own name, and the scoped block drops the handle before
            // removeDatabase, so Qt finds no connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery(db).exec(
                QStringLiteral("create table sklad_zasoby (sk_id int, id_sklad int, mnozstvo numeric)"));
            QSqlQuery(db).exec(QStringLiteral("insert into sklad_zasoby values (7, 1, 12.5)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));

        writeMssqlParams(h, QStringLiteral("eo-server"), QStringLiteral("1"));
        QStringList translated;
        int prepared = 0;
        // The prepare callback counts opens. The translate callback records each statement and
        // turns isnull into SQLite's ifnull. No error codes are given.
        h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{file, [&prepared](QSqlDatabase &) { ++prepared; },
                                                      [&translated](const QString &tsql) {
                                                          translated << tsql;
                                                          QString sqlite = tsql;
                                                          return sqlite.replace(QStringLiteral("isnull("),
                                                                                QStringLiteral("ifnull("));
                                                      }});

        h.shopDb.ConnectToExternalDB();
        ShopConnection &external = h.shopDb.DB_Connect_External;
        QVERIFY2(external.isOpen(), qPrintable(external.lastError()));
        QVERIFY(h.dialogs.shown.isEmpty());
        // One connect runs the prepare callback exactly once.
        QCOMPARE(prepared, 1);

        const QString tsql =
            QStringLiteral("select isnull(mnozstvo,0) from sklad_zasoby where id_sklad=:sklad");
        // Binding sklad to 1 selects the single row inserted above, so 12.5 comes back.
        QCOMPARE(external.value(tsql, {{QStringLiteral("sklad"), 1}}).toString(), QStringLiteral("12.5"));
        // The statement reaches the translation once and exactly as written.
        QCOMPARE(translated, QStringList{tsql});

        // The parameters are checked as for the real server.
        h.fx.setIni(QStringLiteral("ExternalDB_IP"), QString());
        h.shopDb.ConnectToExternalDB();
        QVERIFY(!external.isOpen());
        QCOMPARE(h.dialogs.shown, QStringList{kNoServer});
    }

    void missingStandInFileIsAFailedConnection()
    {
        ServicesFixture h;
        writeMssqlParams(h, QStringLiteral("eo-server"), QStringLiteral("1"));
        // Both callbacks are left empty, and the named file does not exist.
        h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{h.dir.filePath(QStringLiteral("nie-je.db")), {}, {}});
        h.shopDb.ConnectToExternalDB();
        QVERIFY(!h.shopDb.DB_Connect_External.isOpen());
        QCOMPARE(h.dialogs.shown, QStringList{kMssqlFailed});
        // The failed open leaves no file behind.
        QVERIFY(!QFile::exists(h.dir.filePath(QStringLiteral("nie-je.db"))));
    }
};

QTEST_GUILESS_MAIN(TestMssqlConnection)
#include "tst_mssqlconnection.moc"
