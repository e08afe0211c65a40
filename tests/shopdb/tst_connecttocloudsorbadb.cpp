/*
 * Runs ShopDb::ConnectToCloudSorbaDB against a test database server with the cloud parameters
 * written to the fixture, varying host, port, password and the synchro argument. Each table row
 * states whether DB_Connect_Cloud_Sorba ends open, which dialog texts appear and which local log
 * lines are written. Every case also checks that no dialog, log line or driver error carries a
 * password and that the shop connection DB_Connect_External stays closed.
 */
#include "shopdb/ShopDb.h"
#include "support/OberonDatabase.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Shown whenever the host is empty, even in synchro mode, and no connect is tried.
const QString kNoServer = QStringLiteral(
    "error: Chyba! Nie je správne zadefinovaný databázový server, na ktorý sa program pripája.\n\r"
    "Zadajte IP adresu na MSSQL server.");
// Contains a blank, a semicolon and a brace, so the password must reach the driver as one value
// and not as extra connection options.
const QString kWrongPassword = QStringLiteral("Zlé heslo;PWD=x}42");

// The chain's published host and database, not the configured ones.
const QString kCloudFailed = QStringLiteral(
    "inform: Nepodarilo sa pripojiť na SORBA-Cloud databázu MYSQL. Nedostupný server: cloud.sorba.sk, "
    "prípadne "
    "definovaná databáza: oberon_potraviny_sorba. Prosím skúste reštart počítača, taktiež skontrolujte svoje "
    "pripojenie na internet. V opačnom prípade kontaktujte náš support na podpora@zef-objednavanie.sk.");

} // namespace

// Opening the chain's cloud database from the Sorba_Cloud_* parameters.
class TestConnectToCloudSorbaDB : public QObject {
    Q_OBJECT

private slots:
    void connect_data()
    {
        QTest::addColumn<QString>("ip");       // "server" = the test server
        QTest::addColumn<QString>("port");     // "server" = the test server's
        QTest::addColumn<QString>("password"); // "right" = the test user's
        // synchro adds the synchro command-line argument; open is the expected connection state
        // afterwards.
        QTest::addColumn<bool>("synchro");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("log"); // "%IP%" = the configured server

        QTest::newRow("reachable") << "server"
                                   << "server"
                                   << "right" << false << true << QStringList() << QStringList();
        // No connect attempt, so the log stays empty as well.
        QTest::newRow("empty server: said, no attempt")
            << ""
            << "server"
            << "right" << false << false << QStringList{kNoServer} << QStringList();
        // Wrong password and a closed port give the same dialog text.
        QTest::newRow("wrong password")
            << "server"
            << "server" << kWrongPassword << false << false << QStringList{kCloudFailed} << QStringList();
        QTest::newRow("no server on the port")
            << "server"
            << "1"
            << "right" << false << false << QStringList{kCloudFailed} << QStringList();
        // In synchro mode a failed connect is written to the local log with the configured host
        // instead of a dialog.
        QTest::newRow("synchro, wrong password: logged, not shown")
            << "server"
            << "server" << kWrongPassword << true << false << QStringList()
            << QStringList{"Automat-Synchro: Nepodarilo sa pripojiť na Sorba-Cloud databázu MYSQL, "
                           "nedostupna IP: %IP%"};
        // An empty host still raises the dialog in synchro mode.
        QTest::newRow("synchro, empty server: the dialog all the same")
            << ""
            << "server"
            << "right" << true << false << QStringList{kNoServer} << QStringList();
    }
    void connect()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, password);
        QFETCH(bool, synchro);
        QFETCH(bool, open);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, log);

        CloudSorbaDatabase cloud;
        ServicesFixture h;
        // Writes parameters that reach the test server; the rows below then override host, port
        // and password.
        cloud.writeCloudParams(h.fx);
        const ShopLogin server = cloud.login();
        if (ip == QLatin1String("server"))
            ip = server.host;
        if (port == QLatin1String("server"))
            port = server.port;
        if (password == QLatin1String("right"))
            password = server.password;
        h.fx.setIni(QStringLiteral("Sorba_Cloud_IP"), ip);
        h.fx.setIni(QStringLiteral("Sorba_Cloud_Port"), port);
        h.fx.setIni(QStringLiteral("Sorba_Cloud_Password"), password);
        if (synchro)
            h.state.arguments = QStringList{QStringLiteral("zef"), QStringLiteral("synchro")};

        h.shopDb.ConnectToCloudSorbaDB();

        ShopConnection &connection = h.shopDb.DB_Connect_Cloud_Sorba;
        QCOMPARE(connection.isOpen(), open);
        QCOMPARE(h.dialogs.shown, shown);
        // %IP% is replaced by the host actually configured for this row.
        QCOMPARE(h.localLogTexts(), log.replaceInStrings(QStringLiteral("%IP%"), ip));
        if (open)
            QCOMPARE(connection.value(QStringLiteral("select count(*) from skladovekarty00001")).toInt(), 0);
        QVERIFY2(!h.shopDb.DB_Connect_External.isOpen(), "the shop connection is another one");
        // Both the configured and the correct password are searched for in every dialog, log line
        // and driver error.
        for (const QString &text :
             h.dialogs.shown + h.localLogTexts() + QStringList{connection.lastError()}) {
            QVERIFY2(!text.contains(password), qPrintable(text));
            QVERIFY2(!text.contains(server.password), qPrintable(text));
        }
    }

    // An empty port parameter is replaced by 3306 in the connection settings.
    void emptyPortMeans3306()
    {
        CloudSorbaDatabase cloud;
        ServicesFixture h;
        cloud.writeCloudParams(h.fx);
        h.fx.setIni(QStringLiteral("Sorba_Cloud_Port"), QString());
        h.shopDb.ConnectToCloudSorbaDB();
        QCOMPARE(h.shopDb.DB_Connect_Cloud_Sorba.settings().port, QStringLiteral("3306"));
    }

    // Host and support address in the failure message are read from section Nastavenia of the
    // settings file, not from Sorba_Cloud_IP; port 1 makes the connect fail so that the message
    // appears.
    void hostAndSupportInTheMessageComeFromTheSettingsFile()
    {
        ServicesFixture h;
        h.settings.file().writeString(QStringLiteral("Nastavenia"), QStringLiteral("SorbaCloudServer"),
                                      QStringLiteral("db.retazec.example"));
        h.settings.file().writeString(QStringLiteral("Nastavenia"), QStringLiteral("SupportEmail"),
                                      QStringLiteral("pomoc@example.sk"));
        h.fx.setIni(QStringLiteral("Sorba_Cloud_IP"), QStringLiteral("127.0.0.1"));
        h.fx.setIni(QStringLiteral("Sorba_Cloud_Port"), QStringLiteral("1"));
        h.shopDb.ConnectToCloudSorbaDB();
        QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 1);
        const QString message = h.dialogs.texts(QStringLiteral("inform")).constFirst();
        QVERIFY2(message.contains(QStringLiteral("Nedostupný server: db.retazec.example, prípadne")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("support na pomoc@example.sk.")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestConnectToCloudSorbaDB)
#include "tst_connecttocloudsorbadb.moc"
