/*
 * Exercises the startup steps and two related functions one at a time against a ShellHarness.
 * prepareCentralSession is checked for the goods conditions it derives from ini parameters.
 * resetRunState followed by readSettingsAndLogStart is checked for the run state taken from the
 * settings file and the start row in the central log. prepareWorkingFolder is checked for which
 * files it deletes and which it keeps. NacitajAppWeb and keepCentralConnectionAlive are checked
 * for the banners they read and the log row they write. Harnesses built with Database::Unreachable
 * check the messages shown and that DbError leaves the session and keep-alive calls.
 */
#include "ShellHarness.h"

#include "app/AppWeb.h"
#include "app/Startup.h"

#include <QFile>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Per unreachableDatabase_data, this message appears only when a settings file exists, while
// kLogFailed appears in both cases.
const QString kParamsFailed = QStringLiteral("inform: Pri načítaní parametrov z databázy nastala chyba. "
                                             "Prosím skontrolujte, či máte aktívne spojenie do "
                                             "internetu, prípadne reštartujte Váš počítač. V prípade "
                                             "pretrvávajúcich problémov kontaktujte prosím support.");
const QString kLogFailed = QStringLiteral(
    "inform: Pri vykonaní príkazu na vzdialenej databáze nastala chyba. Prosím skontrolujte, či máte aktívne "
    "spojenie do internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov "
    "kontaktujte "
    "prosím support.");

// Flushes the byte before setting the time, so a later buffered write cannot move the modification
// time back to the present.
void touch(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.flush();
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void goodsConditions_data();
    void goodsConditions();
    void settingsFileAndStartRow_data();
    void settingsFileAndStartRow();
    void damagedSettingsFileIsNamedAndReadAsDefaults();
    void unreachableDatabase_data();
    void unreachableDatabase();
    void workingFolderHousekeeping();
    void banners_data();
    void banners();
    void keepAliveTick();
};

// An empty column leaves that parameter unset; objPartner is set for partner 12345 only. Only an
// exact "0" turns a condition from " KARTY.USED=1 " into " 1=1 ", so "00" and " 0" keep it. The
// partner's "1" beats a default "0", and the import condition follows only its own parameter.
void TestStartup::goodsConditions_data()
{
    QTest::addColumn<QString>("objDefault");
    QTest::addColumn<QString>("objPartner");
    QTest::addColumn<QString>("importDefault");
    QTest::addColumn<QString>("expectedObj");
    QTest::addColumn<QString>("expectedImport");

    const QString used = QStringLiteral(" KARTY.USED=1 ");
    const QString all = QStringLiteral(" 1=1 ");
    QTest::newRow("no parameters") << QString() << QString() << QString() << used << used;
    QTest::newRow("both off by default")
        << QStringLiteral("0") << QString() << QStringLiteral("0") << all << all;
    QTest::newRow("partner's value wins")
        << QStringLiteral("0") << QStringLiteral("1") << QString() << used << used;
    QTest::newRow("only the import") << QString() << QString() << QStringLiteral("0") << used << all;
    QTest::newRow("not exactly 0") << QStringLiteral("00") << QString() << QStringLiteral(" 0") << used
                                   << used;
}

void TestStartup::goodsConditions()
{
    QFETCH(QString, objDefault);
    QFETCH(QString, objPartner);
    QFETCH(QString, importDefault);
    QFETCH(QString, expectedObj);
    QFETCH(QString, expectedImport);

    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    // Starting from false lets the final QVERIFY prove that prepareCentralSession sets the flag.
    h.state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek = false;
    if (!objDefault.isEmpty())
        h.fx.setIni(QStringLiteral("ObjPlatneKarty"), objDefault);
    if (!objPartner.isEmpty())
        h.fx.setIni(QStringLiteral("ObjPlatneKarty"), objPartner, 12345);
    if (!importDefault.isEmpty())
        h.fx.setIni(QStringLiteral("ImportObjPlatneKarty"), importDefault);

    Startup(h.services).prepareCentralSession();

    QCOMPARE(h.state.INI_PodmienkaObjPlatneKarty, expectedObj);
    QCOMPARE(h.state.INI_PodmienkaImportObjPlatneKarty, expectedImport);
    QVERIFY(h.state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek);
}

// Without a settings file Partner and Heslo stay "0" and RID_MD empty. With the stored identifier
// they become 12345 and 67890, and RID_MD 062000000.
void TestStartup::settingsFileAndStartRow_data()
{
    QTest::addColumn<QString>("identifier"); // empty: no settings file
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("heslo");
    QTest::addColumn<QString>("rid");

    QTest::newRow("no settings file") << QString() << QStringLiteral("0") << QStringLiteral("0") << QString();
    QTest::newRow("stored identifier") << QStringLiteral("1627384950") << QStringLiteral("12345")
                                       << QStringLiteral("67890") << QStringLiteral("062000000");
}

void TestStartup::settingsFileAndStartRow()
{
    QFETCH(QString, identifier);
    QFETCH(QString, partner);
    QFETCH(QString, heslo);
    QFETCH(QString, rid);

    ShellHarness h;
    if (!identifier.isEmpty())
        h.writeIdentifier(identifier);
    Startup startup(h.services);
    startup.resetRunState();
    startup.readSettingsAndLogStart();

    QCOMPARE(h.state.Partner, partner);
    QCOMPARE(h.state.Heslo, heslo);
    QCOMPARE(h.state.RID_MD, rid);
    // Either way exactly one central row "Spustenie programu" is written, carrying the partner
    // ("0" when unidentified) and version 9.9.
    QCOMPARE(h.centralLogTexts(), QStringList{QStringLiteral("Spustenie programu")});
    const SqlRows row = h.fx.query(QStringLiteral("select partner, verzia from logy"));
    QCOMPARE(row.text(0, 0), partner);
    QCOMPARE(row.text(0, 1), QStringLiteral("9.9"));
    QVERIFY(h.dialogs.shown.isEmpty());
}

// A file without its [ZEF] section is treated as having no identifier. One inform message names
// the missing section, and the start is still logged.
void TestStartup::damagedSettingsFileIsNamedAndReadAsDefaults()
{
    ShellHarness h;
    {
        QFile file(h.iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Identifikator=1627384950\r\n"); // no [ZEF] section
    }
    Startup startup(h.services);
    startup.resetRunState();
    startup.readSettingsAndLogStart();
    QCOMPARE(h.state.Partner, QStringLiteral("0"));
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 1);
    QVERIFY(h.dialogs.texts(QStringLiteral("inform")).first().contains(QStringLiteral("chýba sekcia [ZEF]")));
    QCOMPARE(h.centralLogTexts(), QStringList{QStringLiteral("Spustenie programu")});
}

void TestStartup::unreachableDatabase_data()
{
    QTest::addColumn<bool>("withSettingsFile");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("with settings file") << true << QStringList{kParamsFailed, kLogFailed};
    QTest::newRow("without settings file") << false << QStringList{kLogFailed};
}

// readSettingsAndLogStart does not throw on a dead database; it only shows messages. The session
// step does throw.
void TestStartup::unreachableDatabase()
{
    QFETCH(bool, withSettingsFile);
    QFETCH(QStringList, shown);

    ShellHarness h(ShellHarness::Database::Unreachable);
    if (withSettingsFile)
        h.writeIdentifier(QStringLiteral("1627384950"));
    Startup startup(h.services);
    startup.readSettingsAndLogStart();
    QCOMPARE(h.dialogs.shown, shown);
    // The session statement fails with the database's own error, which the
    // general error handler shows.
    QVERIFY_THROWS_EXCEPTION(DbError, startup.prepareCentralSession());
}

void TestStartup::workingFolderHousekeeping()
{
    ShellHarness h; // the clock stands at 1.3.2024 10:00; zef.ini and zef.log in h.dir
    // Each file is dated either nine days or one day before the harness clock. objednavka.csv is
    // kept although it is old, so age alone does not decide deletion.
    const QDateTime old(QDate(2024, 2, 20), QTime(8, 0));
    const QDateTime yesterday(QDate(2024, 2, 29), QTime(8, 0));
    for (const char *name : {"a.txt", "b.log", "stat_sumare.csv", "import-report-20240220-080000.json"})
        touch(h.dir.filePath(QString::fromLatin1(name)), old);
    touch(h.dir.filePath(QStringLiteral("import-report-20240229-080000.json")), yesterday);
    touch(h.dir.filePath(QStringLiteral("objednavka.csv")), old);
    touch(h.dir.filePath(QStringLiteral("c.txt")), yesterday);
    // A scheduler starts the job in a folder of its own, with old files
    // that are not the program's.
    QTemporaryDir current;
    touch(current.filePath(QStringLiteral("system.txt")), old);
    touch(current.filePath(QStringLiteral("setup.log")), old);
    // The working directory is restored straight after the call, before any comparison, so a
    // failing QCOMPARE cannot leave the process inside the temporary folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(current.path());
    h.state.VerziaProgramu = QStringLiteral("1.0");

    Startup(h.services).prepareWorkingFolder();
    QDir::setCurrent(before);

    // prepareWorkingFolder also overwrites the version with the harness's 9.9. The files in the
    // process's current folder must stay untouched, whatever their age.
    QCOMPARE(h.state.VerziaProgramu, QStringLiteral("9.9"));
    QStringList left = QDir(h.dir.path()).entryList(QDir::Files);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("c.txt"), QStringLiteral("import-report-20240229-080000.json"),
                                QStringLiteral("objednavka.csv")}));
    QStringList untouched = QDir(current.path()).entryList(QDir::Files);
    untouched.sort();
    QCOMPARE(untouched, (QStringList{QStringLiteral("setup.log"), QStringLiteral("system.txt")}));
}

void TestStartup::banners_data()
{
    // Rows: partner, objekt, viditelny, url_img, url_odkaz; in this order.
    QTest::addColumn<QList<QStringList>>("rows");
    // Partner -1 applies to every partner, and a later matching row overrides an earlier one. An
    // unidentified partner "0" sees only the -1 rows, and a row for an unknown object changes
    // nothing. In these rows, the right banner with a link gets the hand cursor.
    QTest::addColumn<QString>("partner");
    QTest::addColumn<bool>("leftConfigured");
    QTest::addColumn<bool>("leftVisible");
    QTest::addColumn<QString>("leftUrl");
    QTest::addColumn<bool>("rightConfigured");
    QTest::addColumn<bool>("rightVisible");
    QTest::addColumn<bool>("rightHand");

    const QString left = QStringLiteral("WebImage01Vlavo");
    const QString right = QStringLiteral("WebImage01Vpravo");
    const QString a = QStringLiteral("https://obrazky.example/a.png");
    const QString b = QStringLiteral("https://obrazky.example/b.png");

    QTest::newRow("no rows") << QList<QStringList>{} << QStringLiteral("12345") << false << false << QString()
                             << false << false << false;
    QTest::newRow("every partner") << QList<QStringList>{{"-1", left, "1", a, ""}} << QStringLiteral("12345")
                                   << true << true << a << false << false << false;
    QTest::newRow("the partner's later row hides it")
        << QList<QStringList>{{"-1", left, "1", a, ""}, {"12345", left, "0", b, ""}}
        << QStringLiteral("12345") << true << false << b << false << false << false;
    QTest::newRow("another partner's row does not apply")
        << QList<QStringList>{{"-1", left, "1", a, ""}, {"555", left, "0", b, ""}} << QStringLiteral("12345")
        << true << true << a << false << false << false;
    QTest::newRow("not identified sees the rows for everyone")
        << QList<QStringList>{{"-1", right, "1", a, "https://odkaz"}, {"12345", left, "1", b, ""}}
        << QStringLiteral("0") << false << false << QString() << true << true << true;
    QTest::newRow("unknown object is ignored")
        << QList<QStringList>{{"-1", QStringLiteral("WebImage02"), "1", a, "x"}} << QStringLiteral("12345")
        << false << false << QString() << false << false << false;
}

void TestStartup::banners()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, partner);
    QFETCH(bool, leftConfigured);
    QFETCH(bool, leftVisible);
    QFETCH(QString, leftUrl);
    QFETCH(bool, rightConfigured);
    QFETCH(bool, rightVisible);
    QFETCH(bool, rightHand);

    ShellHarness h;
    // Rows are inserted in the listed order with bound values, and partner and viditelny are
    // converted to int. Order matters because later matching rows win.
    for (const QStringList &row : rows)
        h.fx.execNative(QStringLiteral("INSERT INTO app_web (partner, objekt, viditelny, url_img, url_odkaz)"
                                       " VALUES (?,?,?,?,?)"),
                        {row[0].toInt(), row[1], row[2].toInt(), row[3], row[4]});

    // The partner is passed explicitly and the rows are read from h.db(), not from h.state.
    const AppWebBanners banners = NacitajAppWeb(h.db(), partner);

    QCOMPARE(banners.left.configured, leftConfigured);
    QCOMPARE(banners.left.visible, leftVisible);
    QCOMPARE(banners.left.pictureUrl, leftUrl);
    QCOMPARE(banners.right.configured, rightConfigured);
    QCOMPARE(banners.right.visible, rightVisible);
    QCOMPARE(banners.right.handCursor, rightHand);
}

// One tick writes one central log row naming the partner. Against an unreachable database the
// DbError comes out of the call.
void TestStartup::keepAliveTick()
{
    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    keepCentralConnectionAlive(h.services);
    QCOMPARE(h.centralLogTexts(), QStringList{QStringLiteral("Partner: 12345-nastal timer...")});

    ShellHarness down(ShellHarness::Database::Unreachable);
    QVERIFY_THROWS_EXCEPTION(DbError, keepCentralConnectionAlive(down.services));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
