/*
 * Tests how parameters are read from the central database for the current partner, how one log row
 * is written there, and how the startup settings are loaded. Harness wires one run state, settings
 * file, scripted dialogs, fixed clock and local log into ServerParams, CentralLog and a Services
 * bundle, all over one CentralDb. The success cases use a filled CentralDbFixture. The failure
 * cases use a database file under folders that do not exist. Those checks cover the returned
 * values, the rows left in the database, whether the alternate alias was used, and exactly which
 * dialogs were shown.
 */
#include "app/AppSettings.h"
#include "app/LocalLog.h"
#include "app/RunState.h"
#include "app/ServerParams.h"
#include "app/Services.h"
#include "app/SettingsLoader.h"
#include "platform/RegionalFormat.h"
#include "support/CentralDbFixture.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The inform text expected when reading a parameter fails even after the retry.
const QString kParamsFailed = QStringLiteral(
    "Pri načítaní parametrov z databázy nastala chyba. Prosím skontrolujte, či máte aktívne spojenie do "
    "internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov kontaktujte prosím "
    "support.");
// The inform text expected when writing a central log row fails.
const QString kLogFailed = QStringLiteral(
    "Pri vykonaní príkazu na vzdialenej databáze nastala chyba. Prosím skontrolujte, či máte aktívne "
    "spojenie do internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov "
    "kontaktujte prosím support.");

// The services around a central database, with a settings file in a
// temporary folder.
struct Harness {
    // Members are built in declaration order, not in this list's order. So folder must come before
    // settings and log, and clock, state and dialogs before the services that take them.
    explicit Harness(CentralDb &database)
        : settings(folder.filePath(QStringLiteral("zef.ini"))),
          log(folder.filePath(QStringLiteral("zef.log")), clock), params(database, state, dialogs),
          centralLog(database, state, dialogs),
          services{state, settings, database, dialogs, shell, clock, regional, log, params, centralLog}
    {
    }

    QTemporaryDir folder;
    FixedClock clock;
    RunState state;
    AppSettings settings;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    RegionalFormat regional{QLocale(QStringLiteral("sk_SK"))};
    LocalLog log;
    ServerParams params;
    CentralLog centralLog;
    Services services;
};

// The database file sits under folders that are never created, so every statement fails. The
// caller owns the result and must keep clock alive as long as it.
std::unique_ptr<CentralDb> unreachableDatabase(const QString &folder, const Clock &clock)
{
    CentralDbConfig config;
    config.databaseFile = folder + QStringLiteral("/missing/folder/zef-central.db");
    return std::make_unique<CentralDb>(config, clock);
}

} // namespace

class TestServerParams : public QObject {
    Q_OBJECT

private slots:
    // A row holding only a name and a value is the default. A row that also names partner 12345
    // overrides that default for 12345 alone, unless its value is empty.
    void getIni_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("partner's value wins") << "12345" << "CenyOnline" << "1";
        QTest::newRow("name without regard to case") << "12345" << "cenyonline" << "1";
        QTest::newRow("empty partner value falls back") << "12345" << "PocetKsZadanimVB" << "0";
        QTest::newRow("other partner gets the default") << "54321" << "CenyOnline" << "0";
        QTest::newRow("not identified gets defaults") << "0" << "CenyOnline" << "0";
        QTest::newRow("unknown parameter is empty") << "12345" << "NicTakeho" << "";
    }
    void getIni()
    {
        QFETCH(QString, partner);
        QFETCH(QString, name);
        QFETCH(QString, value);
        CentralDbFixture fx;
        fx.setIni(QStringLiteral("CenyOnline"), QStringLiteral("0"));
        fx.setIni(QStringLiteral("CenyOnline"), QStringLiteral("1"), 12345);
        fx.setIni(QStringLiteral("PocetKsZadanimVB"), QStringLiteral("0"));
        // The partner's empty value here makes the lookup fall back to the default "0".
        fx.setIni(QStringLiteral("PocetKsZadanimVB"), QString(), 12345);
        Harness h(fx.db());
        h.state.Partner = partner;
        QCOMPARE(h.params.GetINI(name), value);
        QVERIFY(h.dialogs.shown.isEmpty());
        // A successful lookup stays on the first alias.
        QVERIFY(!fx.db().usesAlternateAlias());
    }

    // On a failure, GetINI switches the database to the alternate alias and tries again. When that
    // fails too, it returns an empty text and shows exactly one inform.
    void getIniFailureRetriesOnAlternateAliasThenSaysSo()
    {
        QTemporaryDir dir;
        FixedClock clock;
        auto db = unreachableDatabase(dir.path(), clock);
        Harness h(*db);
        h.state.Partner = QStringLiteral("12345");
        QCOMPARE(h.params.GetINI(QStringLiteral("CenyOnline")), QString());
        QVERIFY(db->usesAlternateAlias());
        QCOMPARE(h.dialogs.shown, QStringList{QStringLiteral("inform: ") + kParamsFailed});
    }

    void logovanieWritesOneRowWithBoundText()
    {
        CentralDbFixture fx;
        Harness h(fx.db());
        h.state.Partner = QStringLiteral("12345");
        // The version is stored with a decimal comma, and the row must hold "9.9".
        h.state.VerziaProgramu = QStringLiteral("9,9");
        // The apostrophes would break a statement built by pasting text, so the row matching this
        // exact text shows that the value is bound.
        h.centralLog.Logovanie(QStringLiteral("Objednanie tovaru 'Žltý' čaj"));
        const SqlRows rows = fx.query(QStringLiteral("select partner,datum,verzia,ip,operacia from logy"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("partner")), QStringLiteral("12345"));
        QCOMPARE(rows.text(0, QStringLiteral("datum")), QStringLiteral("2024-03-01 10:00:00"));
        QCOMPARE(rows.text(0, QStringLiteral("verzia")), QStringLiteral("9.9"));
        QVERIFY(rows.value(0, QStringLiteral("ip")).isNull());
        QCOMPARE(rows.text(0, QStringLiteral("operacia")), QStringLiteral("Objednanie tovaru 'Žltý' čaj"));
        QVERIFY(h.dialogs.shown.isEmpty());
    }

    // With the database unreachable, Logovanie returns normally and reports the failure once as an
    // inform.
    void logovanieNeverThrows()
    {
        QTemporaryDir dir;
        FixedClock clock;
        auto db = unreachableDatabase(dir.path(), clock);
        Harness h(*db);
        h.centralLog.Logovanie(QStringLiteral("Spustenie programu"));
        QCOMPARE(h.dialogs.shown, QStringList{QStringLiteral("inform: ") + kLogFailed});
    }

    // Only CenyOnline "1" reads the delivery place. Then RID_MD becomes the partner's ext_id, or
    // stays "062000000" when that is empty, and ID_Partner is the place's partner, or "0" when no
    // place has that code.
    void nacitajIni_data()
    {
        QTest::addColumn<QString>("ceny");
        QTest::addColumn<QString>("extId");
        QTest::addColumn<bool>("deliveryPlace");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("idPartner");
        QTest::newRow("prices off keeps the defaults") << "0" << "062000555" << true << "062000000" << "0";
        QTest::newRow("prices on reads the place") << "1" << "062000555" << true << "062000555" << "777";
        QTest::newRow("no ext_id gives the default place") << "1" << "" << false << "062000000" << "0";
        QTest::newRow("unknown place gives partner 0") << "1" << "062000555" << false << "062000555" << "0";
    }
    void nacitajIni()
    {
        QFETCH(QString, ceny);
        QFETCH(QString, extId);
        QFETCH(bool, deliveryPlace);
        QFETCH(QString, rid);
        QFETCH(QString, idPartner);
        CentralDbFixture fx;
        // Partner 12345 with password 67890, matching the identifier written below.
        fx.addPartner(12345, QStringLiteral("67890"), extId);
        if (deliveryPlace)
            fx.addDeliveryPlace(QStringLiteral("062000555"), 777);
        fx.setIni(QStringLiteral("CenyOnline"), ceny, 12345);
        Harness h(fx.db());
        // "1627384950" must come out as partner "12345" and password "67890", as checked below.
        h.settings.file().writeString(QStringLiteral("ZEF"), QStringLiteral("Identifikator"), QStringLiteral("1627384950"));
        // Debug "1" in section ZEF must turn Debug_mod on.
        h.settings.file().writeString(QStringLiteral("ZEF"), QStringLiteral("Debug"), QStringLiteral("1"));
        NacitajINI(h.services);
        QCOMPARE(h.state.Identifikator, QStringLiteral("1627384950"));
        QCOMPARE(h.state.Partner, QStringLiteral("12345"));
        QCOMPARE(h.state.Heslo, QStringLiteral("67890"));
        QVERIFY(h.state.Debug_mod);
        // CenyOnline is on only when the partner's value is exactly "1".
        QCOMPARE(h.state.CenyOnline, ceny == QLatin1String("1"));
        QCOMPARE(h.state.RID_MD, rid);
        QCOMPARE(h.state.ID_Partner, idPartner);
    }
};

QTEST_GUILESS_MAIN(TestServerParams)
#include "tst_serverparams.moc"
