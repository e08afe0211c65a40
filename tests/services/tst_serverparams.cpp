/*
 * Drives the server-parameter lookup (GetINI), the central log write (Logovanie) and the start-up
 * settings load (NacitajINI) through a ServicesFixture, checking both their results and the
 * dialogs they raised. Parameter rows are written per name, either as a default or scoped to one
 * partner, and each test sets state.Partner before the call because the lookup reads it at that
 * moment. Failure tests build the fixture with an unreachable database and compare the exact
 * message text the dialogs recorded, prefixed by the dialog kind.
 */
#include "services/SettingsLoader.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Exact text expected after a failed parameter read; it is compared whole, so any change of
// wording in the service must be mirrored here.
const QString kParamsFailed = QStringLiteral(
    "Pri načítaní parametrov z databázy nastala chyba. Prosím skontrolujte, či máte aktívne spojenie do "
    "internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov kontaktujte prosím "
    "support.");
// Exact text expected after a failed central log write, compared whole in the same way.
const QString kLogFailed = QStringLiteral(
    "Pri vykonaní príkazu na vzdialenej databáze nastala chyba. Prosím skontrolujte, či máte aktívne "
    "spojenie do internetu, prípadne reštartujte Váš počítač. V prípade pretrvávajúcich problémov "
    "kontaktujte prosím support.");

} // namespace

class TestServerParams : public QObject {
    Q_OBJECT

private slots:
    // Each row looks up one name for one partner against the four rows getIni writes. CenyOnline
    // is 0 by default and 1 for partner 12345. PocetKsZadanimVB is 0 by default and empty for
    // 12345, so an empty partner value counts as missing and the default 0 comes back.
    void getIni_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("partner's value wins") << "12345"
                                              << "CenyOnline"
                                              << "1";
        QTest::newRow("name without regard to case") << "12345"
                                                     << "cenyonline"
                                                     << "1";
        QTest::newRow("empty partner value falls back") << "12345"
                                                        << "PocetKsZadanimVB"
                                                        << "0";
        // Partner 54321 has no rows of its own, so it sees the default 0.
        QTest::newRow("other partner gets the default") << "54321"
                                                        << "CenyOnline"
                                                        << "0";
        // Partner "0" matches no partner row, so only defaults are seen.
        QTest::newRow("not identified gets defaults") << "0"
                                                      << "CenyOnline"
                                                      << "0";
        // A name with no row at all yields an empty string, not an error and not a dialog.
        QTest::newRow("unknown parameter is empty") << "12345"
                                                    << "NicTakeho"
                                                    << "";
    }
    void getIni()
    {
        QFETCH(QString, partner);
        QFETCH(QString, name);
        QFETCH(QString, value);
        ServicesFixture h;
        // Rows without the third argument are defaults; the third argument scopes a row to one
        // partner number.
        h.fx.setIni(QStringLiteral("CenyOnline"), QStringLiteral("0"));
        h.fx.setIni(QStringLiteral("CenyOnline"), QStringLiteral("1"), 12345);
        h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), QStringLiteral("0"));
        h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), QString(), 12345);
        // Set just before the lookup, since GetINI picks the partner's row from the state at the
        // call.
        h.state.Partner = partner;
        QCOMPARE(h.params.GetINI(name), value);
        // A successful lookup shows nothing and stays on the primary alias, so the fallback below
        // is only taken on failure.
        QVERIFY(h.dialogs.shown.isEmpty());
        QVERIFY(!h.db().usesAlternateAlias());
    }

    void getIniFailureRetriesOnAlternateAliasThenSaysSo()
    {
        // Unreachable makes every query fail, which forces the lookup through its fallback path.
        ServicesFixture h(ServicesFixture::Database::Unreachable);
        h.state.Partner = QStringLiteral("12345");
        // After the first attempt fails, the lookup retries on the alternate alias; when that
        // fails too it returns empty and informs the user exactly once.
        QCOMPARE(h.params.GetINI(QStringLiteral("CenyOnline")), QString());
        QVERIFY(h.db().usesAlternateAlias());
        QCOMPARE(h.dialogs.shown, QStringList{QStringLiteral("inform: ") + kParamsFailed});
    }

    void logovanieWritesOneRowWithBoundText()
    {
        ServicesFixture h;
        h.state.Partner = QStringLiteral("12345");
        // Version given with a decimal comma; the stored row is expected to hold it with a point,
        // so 9,9 becomes 9.9.
        h.state.VerziaProgramu = QStringLiteral("9,9");
        // The text carries quotes and non-ASCII letters, so the equality check below shows it was
        // stored unchanged rather than spliced into the SQL.
        h.centralLog.Logovanie(QStringLiteral("Objednanie tovaru 'Žltý' čaj"));
        const SqlRows rows = h.fx.query(QStringLiteral("select partner,datum,verzia,ip,operacia from logy"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(0, QStringLiteral("partner")), QStringLiteral("12345"));
        // A fixed expected time, so the row's timestamp must come from the fixture's controlled
        // clock, not from the system time.
        QCOMPARE(rows.value(0, QStringLiteral("datum")).toDateTime(),
                 QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        QCOMPARE(rows.text(0, QStringLiteral("verzia")), QStringLiteral("9.9"));
        // No address is supplied, so ip must stay NULL rather than an empty string.
        QVERIFY(rows.value(0, QStringLiteral("ip")).isNull());
        QCOMPARE(rows.text(0, QStringLiteral("operacia")), QStringLiteral("Objednanie tovaru 'Žltý' čaj"));
        QVERIFY(h.dialogs.shown.isEmpty());
    }

    // Passes only if Logovanie returns normally on an unreachable database and reports the failure
    // as a single inform dialog.
    void logovanieNeverThrows()
    {
        ServicesFixture h(ServicesFixture::Database::Unreachable);
        h.centralLog.Logovanie(QStringLiteral("Spustenie programu"));
        QCOMPARE(h.dialogs.shown, QStringList{QStringLiteral("inform: ") + kLogFailed});
    }

    // ceny is the partner's CenyOnline value, extId the partner's ext_id, deliveryPlace whether a
    // delivery place 062000555 with partner 777 exists; rid and idPartner are the expected RID_MD
    // and ID_Partner.
    void nacitajIni_data()
    {
        QTest::addColumn<QString>("ceny");
        QTest::addColumn<QString>("extId");
        QTest::addColumn<bool>("deliveryPlace");
        QTest::addColumn<QString>("rid");
        QTest::addColumn<QString>("idPartner");
        // With prices off, RID_MD keeps 062000000 and ID_Partner stays 0 whatever ext_id holds.
        QTest::newRow("prices off keeps the defaults") << "0"
                                                       << "062000555" << true << "062000000"
                                                       << "0";
        // With prices on and a known place, both values come from it: 062000555 and 777.
        QTest::newRow("prices on reads the place") << "1"
                                                   << "062000555" << true << "062000555"
                                                   << "777";
        QTest::newRow("no ext_id gives the default place") << "1"
                                                           << "" << false << "062000000"
                                                           << "0";
        // An unknown place still takes the ext_id as RID_MD but leaves ID_Partner at 0.
        QTest::newRow("unknown place gives partner 0") << "1"
                                                       << "062000555" << false << "062000555"
                                                       << "0";
    }
    void nacitajIni()
    {
        QFETCH(QString, ceny);
        QFETCH(QString, extId);
        QFETCH(bool, deliveryPlace);
        QFETCH(QString, rid);
        QFETCH(QString, idPartner);
        ServicesFixture h;
        // The partner row NacitajINI is expected to read Partner and Heslo from, giving 12345 and
        // 67890.
        h.fx.addPartner(12345, QStringLiteral("67890"), extId);
        if (deliveryPlace)
            h.fx.addDeliveryPlace(QStringLiteral("062000555"), 777);
        h.fx.setIni(QStringLiteral("CenyOnline"), ceny, 12345);
        // Settings-file values under section ZEF: Identifikator is copied to the state as is, and
        // Debug 1 turns Debug_mod on.
        h.settings.file().writeString(QStringLiteral("ZEF"), QStringLiteral("Identifikator"),
                                      QStringLiteral("1627384950"));
        h.settings.file().writeString(QStringLiteral("ZEF"), QStringLiteral("Debug"), QStringLiteral("1"));
        NacitajINI(h.services);
        QCOMPARE(h.state.Identifikator, QStringLiteral("1627384950"));
        QCOMPARE(h.state.Partner, QStringLiteral("12345"));
        QCOMPARE(h.state.Heslo, QStringLiteral("67890"));
        QVERIFY(h.state.Debug_mod);
        // CenyOnline becomes true only for the exact value 1.
        QCOMPARE(h.state.CenyOnline, ceny == QLatin1String("1"));
        QCOMPARE(h.state.RID_MD, rid);
        QCOMPARE(h.state.ID_Partner, idPartner);
    }
};

QTEST_GUILESS_MAIN(TestServerParams)
#include "tst_serverparams.moc"
