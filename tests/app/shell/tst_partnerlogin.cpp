/*
 * Exercises PartnerLogin against a ShellHarness whose scripted dialogs, database fixture, run
 * state and settings file are inspected after each call. identifyFirstRun takes answers queued in
 * advance. It must then either fill Partner and Heslo and store the identifier, or leave Partner
 * at "0" with no settings file. Each case also checks the full sequence of dialogs shown.
 * confirmPartner runs only after the identifier has been split into the run state, and must return
 * the partner row without any dialog. A refused identifier, typed or stored, must leave every
 * other byte of a hand-written settings file unchanged.
 */
#include "ShellHarness.h"

#include "app/PartnerLogin.h"

#include <QFile>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {
// Each constant is compared whole against h.dialogs.shown, prefix included, so a change to a
// message text in PartnerLogin must be copied here.
const QString kWrongLength = QStringLiteral("inform: Identifikátor bol zadaný nesprávne !");
const QString kInvalid =
    QStringLiteral("inform: Váš ZEF identifikátor je neplatný. Kontaktujte prosím support.");
const QString kProcessed =
    QStringLiteral("inform: Váš identifikátor bol spracovaný, môžete pokračovať v objednávke.");
// The question is shown once per answer asked for, so each empty answer adds another copy of it to
// the expected list.
const QString kQuestion =
    QStringLiteral("input: Prvé spustenie programu | Zadajte prosím Váš ZEF identifikátor:");
} // namespace

class TestPartnerLogin : public QObject {
    Q_OBJECT

private slots:
    void identifyFirstRun_data();
    void identifyFirstRun();
    void identificationReadsPricesOnlineAndDeliveryPlace_data();
    void identificationReadsPricesOnlineAndDeliveryPlace();
    void confirmPartnerGivesTheRow();
    void headlessIdentificationEndsInsteadOfLooping();
    void rejectedIdentifierKeepsTheOtherSettings_data();
    void rejectedIdentifierKeepsTheOtherSettings();
};

// The only accepted answer is 1627384950, which matches the fixture partner 12345 with password
// 67890. 1627384951 differs only in its last character and gets the invalid message, not the
// wrong-length one.
void TestPartnerLogin::identifyFirstRun_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("savedIdentifier");

    // Empty answers bring the question back instead of a refusal, so three questions come before
    // the processed message.
    QTest::newRow("empty answers are asked again")
        << QStringList{QString(), QString(), QStringLiteral("1627384950")} << true
        << QStringList{kQuestion, kQuestion, kQuestion, kProcessed} << QStringLiteral("1627384950");
    // Nine and eleven characters lie on either side of the ten of a valid identifier. Both end at
    // once with the wrong-length message and no second question.
    QTest::newRow("nine characters") << QStringList{QStringLiteral("162738495")} << false
                                     << QStringList{kQuestion, kWrongLength} << QString();
    QTest::newRow("eleven characters") << QStringList{QStringLiteral("16273849501")} << false
                                       << QStringList{kQuestion, kWrongLength} << QString();
    QTest::newRow("unknown partner") << QStringList{QStringLiteral("1627384951")} << false
                                     << QStringList{kQuestion, kInvalid} << QString();
    // The partner part is a number column centrally: letters are refused
    // before the database is asked.
    QTest::newRow("letters in the partner part") << QStringList{QStringLiteral("A6B7C8D9E0")} << false
                                                 << QStringList{kQuestion, kInvalid} << QString();
    // The identifier reaches the database only as a bound value.
    QTest::newRow("quotes in the identifier") << QStringList{QStringLiteral("1'2'3'4'5'")} << false
                                              << QStringList{kQuestion, kInvalid} << QString();
}

void TestPartnerLogin::identifyFirstRun()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, identified);
    QFETCH(QStringList, shown);
    QFETCH(QString, savedIdentifier);

    // The arguments are partner, password, delivery code, name, address and number, as
    // confirmPartnerGivesTheRow reads them back.
    ShellHarness h;
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("0620001"),
                    QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1"), QStringLiteral("501"));
    // All answers are queued before the call; identifyFirstRun takes them in order as it asks.
    for (const QString &answer : answers)
        h.dialogs.answerInput(answer);

    QCOMPARE(PartnerLogin(h.services).identifyFirstRun(), identified);

    QCOMPARE(h.dialogs.shown, shown);
    QCOMPARE(h.state.isIdentified(), identified);
    if (identified) {
        QCOMPARE(h.state.Partner, QStringLiteral("12345"));
        QCOMPARE(h.state.Heslo, QStringLiteral("67890"));
        QCOMPARE(h.settings.identifikator(), savedIdentifier);
    } else {
        // On any refusal Partner stays "0" and no settings file is created at all.
        QCOMPARE(h.state.Partner, QStringLiteral("0"));
        QVERIFY(!h.settings.exists());
    }
}

// CenyOnline "1" takes RID_MD from the partner's delivery code 0620001 and ID_Partner from that
// place's id 77. With "0", RID_MD is 062000000 and ID_Partner "0", even though the same delivery
// place exists.
void TestPartnerLogin::identificationReadsPricesOnlineAndDeliveryPlace_data()
{
    QTest::addColumn<QString>("cenyOnline");
    QTest::addColumn<bool>("expectedCenyOnline");
    QTest::addColumn<QString>("expectedRid");
    QTest::addColumn<QString>("expectedIdPartner");

    QTest::newRow("prices online") << QStringLiteral("1") << true << QStringLiteral("0620001")
                                   << QStringLiteral("77");
    QTest::newRow("prices not online")
        << QStringLiteral("0") << false << QStringLiteral("062000000") << QStringLiteral("0");
}

void TestPartnerLogin::identificationReadsPricesOnlineAndDeliveryPlace()
{
    QFETCH(QString, cenyOnline);
    QFETCH(bool, expectedCenyOnline);
    QFETCH(QString, expectedRid);
    QFETCH(QString, expectedIdPartner);

    ShellHarness h;
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("0620001"));
    // Links delivery code 0620001 to id 77; the test expects 77 only when prices are online.
    h.fx.addDeliveryPlace(QStringLiteral("0620001"), 77);
    h.fx.setIni(QStringLiteral("CenyOnline"), cenyOnline);
    h.dialogs.answerInput(QStringLiteral("1627384950"));

    QVERIFY(PartnerLogin(h.services).identifyFirstRun());

    // The goods chooser prices goods in this same run.
    QCOMPARE(h.state.CenyOnline, expectedCenyOnline);
    QCOMPARE(h.state.RID_MD, expectedRid);
    QCOMPARE(h.state.ID_Partner, expectedIdPartner);
}

void TestPartnerLogin::headlessIdentificationEndsInsteadOfLooping()
{
    // Nobody can answer in a headless run: one question, one log line, no
    // identification, and the run goes on.
    ShellHarness h;
    // With isAttended false, identifyFirstRun must stop after the first question, log one local
    // line and return false instead of asking again.
    h.dialogs.isAttended = false;

    QVERIFY(!PartnerLogin(h.services).identifyFirstRun());

    QCOMPARE(h.dialogs.shown, QStringList{kQuestion});
    QCOMPARE(h.localLogTexts(),
             QStringList{QStringLiteral(
                 "V subore zef.ini nie je nastaveny ZEF identifikator partnera, uloha sa neda vykonat.")});
    QVERIFY(!h.state.isIdentified());
    QVERIFY(!h.settings.exists());
}

// The identifier is split directly, so no question is expected. nazovLine joins number, name and
// address as "(501) Potraviny Jana, Hlavná 1".
void TestPartnerLogin::confirmPartnerGivesTheRow()
{
    ShellHarness h;
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("0620001"),
                    QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1"), QStringLiteral("501"));
    h.state.splitIdentifier(QStringLiteral("1627384950"));

    const std::optional<PartnerRow> row = PartnerLogin(h.services).confirmPartner();

    QVERIFY(row.has_value());
    QCOMPARE(row->ext_id, QStringLiteral("0620001"));
    QCOMPARE(row->nazovLine(), QStringLiteral("(501) Potraviny Jana, Hlavná 1"));
    QVERIFY(h.dialogs.shown.isEmpty());
}

namespace {

// A shop's settings file: its identifier, the production database's account
// and a workstation setting; written by hand, with a comment and LF line ends.
QByteArray fullSettingsFile(const QByteArray &identifierLine)
{
    // The identifier line goes right after [ZEF], so an empty identifierLine gives exactly the
    // bytes expected once a stored identifier is removed. The comparison therefore also proves
    // that the comment, the LF line ends, Debug and the other sections survive.
    return "; nastavenia pobocky\n[ZEF]\n" + identifierLine +
           "Debug=1\n\n[CentralDB]\nDriver=oracle\nDatabase=ZEFPROD\nUser=objednavky\nPassword=tajne\n\n"
           "[Nastavenia]\nKodovaStranka=1250\n";
}

} // namespace

// With stored true the file already holds Identifikator=1627384950 and no answers are queued.
// Since the fixture has no partner, confirmPartner must refuse it without asking anything.
void TestPartnerLogin::rejectedIdentifierKeepsTheOtherSettings_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("shown");

    // A typo at the first run: nothing stored yet, the file stays as it was.
    QTest::newRow("first-run typo") << false << QStringList{QStringLiteral("1627384951")}
                                    << QStringList{kQuestion, kInvalid};
    // A stored identifier the database no longer accepts: only it goes.
    QTest::newRow("stored identifier refused") << true << QStringList{} << QStringList{kInvalid};
}

void TestPartnerLogin::rejectedIdentifierKeepsTheOtherSettings()
{
    QFETCH(bool, stored);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shown);

    ShellHarness h;
    const QByteArray identifierLine = stored ? QByteArray("Identifikator=1627384950\n") : QByteArray();
    {
        QFile file(h.iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fullSettingsFile(identifierLine));
    }
    for (const QString &answer : answers)
        h.dialogs.answerInput(answer);

    PartnerLogin login(h.services);
    if (stored) {
        // The identifier is read back through the settings layer, so the refusal starts from what
        // the file actually holds.
        h.state.splitIdentifier(h.settings.identifikator());
        QVERIFY(!login.confirmPartner().has_value());
    } else {
        QVERIFY(!login.identifyFirstRun());
    }

    QCOMPARE(h.dialogs.shown, shown);
    QCOMPARE(h.state.Partner, QStringLiteral("0"));
    QCOMPARE(h.state.Heslo, QStringLiteral("0"));
    QFile file(h.iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must equal the identifier-free version in both rows. In the first-run row that is
    // the file as written, because nothing was stored.
    QCOMPARE(file.readAll(), fullSettingsFile(QByteArray()));
    // After removal, identifikator() reads "0", while centralDb() still finds the untouched
    // [CentralDB] section.
    QCOMPARE(h.settings.identifikator(), QStringLiteral("0"));
    QCOMPARE(h.settings.centralDb().user, QStringLiteral("objednavky"));
}

QTEST_GUILESS_MAIN(TestPartnerLogin)
#include "tst_partnerlogin.moc"
