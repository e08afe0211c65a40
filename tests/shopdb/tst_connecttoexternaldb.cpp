/*
 * Runs ShopDb::ConnectToExternalDB on a real MariaDB test server, with ExternalDB_* parameters
 * written to the fixture, and checks the resulting DB_Connect_External state, the dialogs and the
 * local log. Table rows cover a missing host or warehouse, a wrong password or port, and
 * unattended synchro runs. Further tests check that an unknown ExternalDB_Typ leaves the
 * connection untouched, that each call reconnects with the parameters read at that moment, that an
 * empty port means 3306 and that the session keeps the server's time zone.
 */
#include "shopdb/ShopDb.h"
#include "support/OberonDatabase.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Empty host: shown and no connect is tried, also in synchro mode.
const QString kNoServer = QStringLiteral(
    "error: Chyba! Nie je správne zadefinovaný databázový server, na ktorý sa program pripája.\n\r"
    "Zadajte IP adresu na MSSQL server.");
// An empty warehouse is reported but does not stop the connect.
const QString kNoSklad = QStringLiteral("error: Chyba! Nie je definovane cislo skladu na externej databaze.");
// Every row expects this line first in the local log, even when the host is empty.
const QString kConnecting = QStringLiteral("Pripajanie sa ConnectToExternalDB...");
// A password as an administrator might type it: a blank, a semicolon, a brace.
const QString kWrongPassword = QStringLiteral("Zlé heslo;PWD=x}42");

// Expected dialog after a failed connect, built from the configured host and the server's database
// name.
QString mysqlFailed(const QString &ip, const QString &database)
{
    return QStringLiteral("inform: Nepodarilo sa pripojiť na Vašu databázu MYSQL. Nedostupný server: ") + ip +
           QStringLiteral(", prípadne definovaná databáza: ") + database +
           QStringLiteral(". Prosím skúste reštart počítača, na ktorom beží databáza, prípadne kontaktujte "
                          "support emailom na podpora@zef-objednavanie.sk");
}

// Local log line that replaces the dialog in synchro mode.
QString synchroFailed(const QString &ip)
{
    return QStringLiteral("Automat-Synchro: Nepodarilo sa pripojiť na databázu MYSQL, nedostupna IP: ") + ip;
}

// The server's id for the session; a different value after a call shows that a new session was
// opened.
qint64 sessionId(ShopConnection &connection)
{
    return connection.value(QStringLiteral("select connection_id()")).toLongLong();
}

} // namespace

// Opening the shop's Oberon database from the server parameters, on a real
// MariaDB server.
class TestConnectToExternalDB : public QObject {
    Q_OBJECT

private slots:
    void mysql_data()
    {
        QTest::addColumn<QString>("ip");       // "server" = the test server
        QTest::addColumn<QString>("port");     // "server" = the test server's
        QTest::addColumn<QString>("password"); // "right" = the test user's
        QTest::addColumn<QString>("sklad");
        QTest::addColumn<bool>("synchro");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("shown"); // "%FAILED%" = the MySQL failure message
        QTest::addColumn<QStringList>("log");   // "%SYNCHRO%" = the unattended job's line

        const QStringList connecting{kConnecting};
        QTest::newRow("reachable") << "server"
                                   << "server"
                                   << "right"
                                   << "00001" << false << true << QStringList() << connecting;
        // The connect goes on even without a warehouse, so the connection ends open.
        QTest::newRow("empty warehouse: said, and still opened")
            << "server"
            << "server"
            << "right"
            << "" << false << true << QStringList{kNoSklad} << connecting;
        QTest::newRow("empty server: said, no attempt")
            << ""
            << "server"
            << "right"
            << "00001" << false << false << QStringList{kNoServer} << connecting;
        // Both messages appear, host first, then warehouse.
        QTest::newRow("nothing defined")
            << ""
            << ""
            << ""
            << "" << false << false << QStringList{kNoServer, kNoSklad} << connecting;
        QTest::newRow("wrong password") << "server"
                                        << "server" << kWrongPassword << "00001" << false << false
                                        << QStringList{"%FAILED%"} << connecting;
        QTest::newRow("no server on the port")
            << "server"
            << "1"
            << "right"
            << "00001" << false << false << QStringList{"%FAILED%"} << connecting;
        // A port that is not a number fails like a closed port, with the same dialog.
        QTest::newRow("port that is no number")
            << "server"
            << "33o6"
            << "right"
            << "00001" << false << false << QStringList{"%FAILED%"} << connecting;
        // In synchro mode connect failures are logged after the connecting line and no dialog
        // appears.
        QTest::newRow("synchro, wrong password: logged, not shown")
            << "server"
            << "server" << kWrongPassword << "00001" << true << false << QStringList()
            << QStringList{kConnecting, "%SYNCHRO%"};
        QTest::newRow("synchro, no server: logged, not shown")
            << "server"
            << "1"
            << "right"
            << "00001" << true << false << QStringList() << QStringList{kConnecting, "%SYNCHRO%"};
        // The empty host check does not depend on synchro mode.
        QTest::newRow("synchro, empty server: the dialog all the same")
            << ""
            << "server"
            << "right"
            << "00001" << true << false << QStringList{kNoServer} << connecting;
    }
    void mysql()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, password);
        QFETCH(QString, sklad);
        QFETCH(bool, synchro);
        QFETCH(bool, open);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, log);

        OberonDatabase shop;
        ServicesFixture h;
        // Writes parameters that reach the test server; the table row then overrides four of them.
        shop.writeShopParams(h.fx);
        const ShopLogin server = shop.login();
        if (ip == QLatin1String("server"))
            ip = server.host;
        if (port == QLatin1String("server"))
            port = server.port;
        if (password == QLatin1String("right"))
            password = server.password;
        h.fx.setIni(QStringLiteral("ExternalDB_IP"), ip);
        h.fx.setIni(QStringLiteral("ExternalDB_Port"), port);
        h.fx.setIni(QStringLiteral("ExternalDB_Password"), password);
        h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), sklad);
        if (synchro)
            h.state.arguments = QStringList{QStringLiteral("zef"), QStringLiteral("synchro")};

        h.shopDb.ConnectToExternalDB();

        ShopConnection &external = h.shopDb.DB_Connect_External;
        QCOMPARE(external.isOpen(), open);
        // Placeholders are filled here, since host and database name are known only at run time.
        shown.replaceInStrings(QStringLiteral("%FAILED%"), mysqlFailed(ip, server.database));
        log.replaceInStrings(QStringLiteral("%SYNCHRO%"), synchroFailed(ip));
        QCOMPARE(h.dialogs.shown, shown);
        QCOMPARE(h.localLogTexts(), log);
        if (open) {
            QCOMPARE(external.value(QStringLiteral("select database()")).toString(), server.database);
            QCOMPARE(external.value(QStringLiteral("select count(*) from SkladoveKarty00001")).toInt(), 0);
        }
        // The password is in no text a person or the log file gets.
        for (const QString &text : h.dialogs.shown + h.localLogTexts() + QStringList{external.lastError()}) {
            // An empty password is contained in every text, so only a non-empty one is searched
            // for.
            if (!password.isEmpty())
                QVERIFY2(!text.contains(password), qPrintable(text));
            QVERIFY2(!text.contains(server.password), qPrintable(text));
        }
        // After a real attempt fails, lastError must still hold the driver's reason; with an empty
        // host no attempt is made, so it is not checked.
        if (!open && !ip.isEmpty())
            QVERIFY2(!external.lastError().isEmpty(), "the driver's reason is kept for the caller");
    }

    void emptyPortMeans3306()
    {
        OberonDatabase shop;
        ServicesFixture h;
        shop.writeShopParams(h.fx);
        h.fx.setIni(QStringLiteral("ExternalDB_Port"), QString());
        h.shopDb.ConnectToExternalDB();
        // Whatever answers on 3306 here (usually nothing), that is where it went.
        QCOMPARE(h.shopDb.DB_Connect_External.settings().port, QStringLiteral("3306"));
    }

    // Each value differs from the type writeShopParams sets up; for all of them a second call must
    // do nothing at all.
    void otherTypeLeavesTheConnectionAlone_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::newRow("empty") << "";
        QTest::newRow("small letters") << "mysql";
        QTest::newRow("blank after it") << "MYSQL ";
        QTest::newRow("another system") << "ORACLE";
    }
    void otherTypeLeavesTheConnectionAlone()
    {
        QFETCH(QString, typ);
        OberonDatabase shop;
        ServicesFixture h;
        shop.writeShopParams(h.fx);
        h.shopDb.ConnectToExternalDB();
        ShopConnection &external = h.shopDb.DB_Connect_External;
        QVERIFY(external.isOpen());
        // Session id and log are taken before the second call, to prove it neither reconnected nor
        // logged.
        const qint64 before = sessionId(external);
        const QStringList logBefore = h.localLogTexts();

        h.fx.setIni(QStringLiteral("ExternalDB_Typ"), typ);
        h.fx.setIni(QStringLiteral("ExternalDB_IP"), QString()); // would be an error for a known type
        h.shopDb.ConnectToExternalDB();

        QVERIFY(external.isOpen());
        QCOMPARE(sessionId(external), before);
        QVERIFY(h.dialogs.shown.isEmpty());
        QCOMPARE(h.localLogTexts(), logBefore);
    }

    // Each call closes and reopens using the parameters of that moment: the same parameters give a
    // new session, a new database name switches the schema, and a partner row overrides the
    // default.
    void everyCallRebuildsFromTheParametersOfThatMoment()
    {
        OberonDatabase first;
        OberonDatabase second;
        ServicesFixture h;
        first.writeShopParams(h.fx);
        ShopConnection &external = h.shopDb.DB_Connect_External;

        h.shopDb.ConnectToExternalDB();
        const qint64 firstSession = sessionId(external);
        h.shopDb.ConnectToExternalDB();
        QVERIFY(external.isOpen());
        QVERIFY2(sessionId(external) != firstSession, "the second call must reconnect");

        // Only the database parameter changes; the second call must follow it.
        h.fx.setIni(QStringLiteral("ExternalDB_Database"), second.name());
        h.shopDb.ConnectToExternalDB();
        QCOMPARE(external.value(QStringLiteral("select database()")).toString(), second.name());

        // A partner's own row wins over the default, read at the call.
        h.state.Partner = QStringLiteral("12345");
        h.fx.setIni(QStringLiteral("ExternalDB_Database"), first.name(), 12345);
        h.shopDb.ConnectToExternalDB();
        QCOMPARE(external.value(QStringLiteral("select database()")).toString(), first.name());

        // A failed rebuild leaves the connection closed, not the old one open.
        h.fx.setIni(QStringLiteral("ExternalDB_Password"), kWrongPassword, 12345);
        h.shopDb.ConnectToExternalDB();
        QVERIFY(!external.isOpen());
    }

    // The connection must not set its own session time zone: session and global zones match, and
    // now() lies within a minute of the server's clock.
    void sessionKeepsTheServersClock()
    {
        OberonDatabase shop;
        ServicesFixture h;
        shop.writeShopParams(h.fx);
        h.shopDb.ConnectToExternalDB();
        ShopConnection &external = h.shopDb.DB_Connect_External;
        QCOMPARE(external.value(QStringLiteral("select @@session.time_zone")).toString(),
                 external.value(QStringLiteral("select @@global.time_zone")).toString());
        const QDateTime serverNow = MariaDbServer::now();
        const QDateTime sessionNow = QDateTime::fromString(
            external.value(QStringLiteral("select date_format(now(), '%Y-%m-%d %H:%i:%s')")).toString(),
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // 60 seconds leaves room for the time between the two reads.
        QVERIFY(qAbs(serverNow.secsTo(sessionNow)) < 60);
    }
};

QTEST_GUILESS_MAIN(TestConnectToExternalDB)
#include "tst_connecttoexternaldb.moc"
