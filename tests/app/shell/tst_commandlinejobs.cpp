#include "ShellHarness.h"

#include "app/jobs/CommandLineJobs.h"
#include "shopdb/ShopDb.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/RecordingFeedback.h"

#include "platform/Error.h"

#include <QFile>
#include <QTest>

// Registering JobOutcome as a metatype lets it be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(zef::JobOutcome)

using namespace zef;
using namespace zef::test;

namespace {

// A EuroOffice shop on the stand-in file, with one ordered goods item of
// partner 12345 that it lacks.
void shopLacksOneItem(ShellHarness &h, EuroOfficeStandIn &eo)
{
    // These ini values switch the shop link on as an MSSQL2005 external database, so CreateNewSK
    // has a shop to compare cards against.
    h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
    h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
    h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
    h.shopDb.setMssqlStandIn(
        ShopDb::MssqlStandIn{eo.databaseFile(),
                             [&eo](QSqlDatabase &db) {
                                 // The lambdas capture eo by reference, so eo must stay alive for
                                 // as long as the shop database is used.
                                 sqldialect::registerTSqlFunctions(db, [&eo] { return eo.clock().now(); });
                             },
                             [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
    // Card 1 (code 2001, "Mlieko") with its barcode is the item the shop is missing; the test
    // below expects dod_kod 2001 to appear in sklad_karty.
    h.fx.addCard(1, QStringLiteral("2001"), QStringLiteral("Mlieko"));
    h.fx.addBarcode(1, QStringLiteral("8580000000015"));
    // One ordered piece of kod_id 1 for partner 12345 is what makes the item count as needed.
    h.fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet) VALUES (12345, 1, 1, 1)"));
}

} // namespace

// This is the exact and only local log line expected when no usable partner identifier is stored.
const QString kNoIdentifier =
    QStringLiteral("V subore zef.ini nie je nastaveny ZEF identifikator partnera, uloha sa neda vykonat.");

class TestCommandLineJobs : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void jobWithoutIdentifierFails_data();
    void jobWithoutIdentifierFails();
    void importOfAFolderFails();
    void errorThatStopsAJobIsLogged();
    void jobRunsWithTheStoredPartner();
    void createNewSkCreatesTheMissingCards();
    void createNewSkStoppedByTheShopDatabase();
};

// Each row gives the argument list, starting with the program name "zef", then the expected
// outcome and the exact central and local log texts in order.
void TestCommandLineJobs::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<JobOutcome>("outcome");
    QTest::addColumn<QStringList>("centralLog");
    QTest::addColumn<QStringList>("localLog");

    const QString syncStart = QStringLiteral("Automat-Synchronizacia-Start");
    const QString syncEnd = QStringLiteral("Automat-Synchronizacia-End");
    const QString syncOff = QStringLiteral("Automat-Synchronizacia: prepojenie na system predajne je vypnute "
                                           "(ExternalDB_Use, ExternalDB_Typ), nic netreba prenasat.");
    const QString importRow = QStringLiteral("Automaticky import objednavky");
    const QString exportRow = QStringLiteral("Automaticky export dat");
    const QString newCards = QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: 12345");
    const QString zef = QStringLiteral("zef");

    // With only the program name there is no job, so nothing is logged and the outcome is NotRun.
    QTest::newRow("no job") << QStringList{zef} << JobOutcome::NotRun << QStringList{} << QStringList{};
    // A job that did not do its work fails and says why.
    QTest::newRow("import of a missing file")
        << QStringList{zef, QStringLiteral("import"), QStringLiteral("chyba.csv")} << JobOutcome::Failed
        << QStringList{importRow}
        << QStringList{
               QStringLiteral("Automat: Import objednavky sa nevykonal - subor chyba.csv neexistuje.")};
    // A missing or empty file parameter fails before anything reaches the central log.
    QTest::newRow("import without file")
        << QStringList{zef, QStringLiteral("import")} << JobOutcome::Failed << QStringList{}
        << QStringList{QStringLiteral("Uloha import sa nevykonala - chyba jej parameter.")};
    QTest::newRow("import with an empty file")
        << QStringList{zef, QStringLiteral("import"), QString()} << JobOutcome::Failed << QStringList{}
        << QStringList{QStringLiteral("Uloha import sa nevykonala - chyba jej parameter.")};
    QTest::newRow("export without position")
        << QStringList{zef, QStringLiteral("export")} << JobOutcome::Failed << QStringList{}
        << QStringList{QStringLiteral("Uloha export sa nevykonala - chyba jej parameter.")};
    // "Synchro" is not the job word "synchro", so nothing runs.
    QTest::newRow("words are compared with case") << QStringList{zef, QStringLiteral("Synchro")}
                                                  << JobOutcome::NotRun << QStringList{} << QStringList{};
    // An unknown first argument such as "--screenshot" is not a job, and its extra argument is
    // ignored.
    QTest::newRow("other first argument")
        << QStringList{zef, QStringLiteral("--screenshot"), QStringLiteral("x")} << JobOutcome::NotRun
        << QStringList{} << QStringList{};

    // Without the shop link the synchronisation reads and writes nothing.
    QTest::newRow("synchro with the shop link off")
        << QStringList{zef, QStringLiteral("synchro")} << JobOutcome::Done << QStringList{syncStart, syncEnd}
        << QStringList{syncStart, syncOff, syncEnd};
    // Without a shop link there is no card to create; the job ends.
    QTest::newRow("CreateNewSK with the shop link off")
        << QStringList{zef, QStringLiteral("CreateNewSK")} << JobOutcome::Done << QStringList{}
        << QStringList{newCards,
                       QStringLiteral("Uloha CreateNewSK: partner nema prepojenie na system predajne "
                                      "(ExternalDB_Typ), ziadne karty netreba zakladat.")};
    // The automatic export closes the program also when its position names no overview.
    const QStringList exportRows{exportRow, QStringLiteral("Automat: Export zaciatok"),
                                 QStringLiteral("Automat: Export koniec")};
    // No overviews are set up (pocet 0), so position 2 runs nothing. The central start and end
    // rows are still written, and the program closes.
    QTest::newRow("export of a position outside the list")
        << QStringList{zef, QStringLiteral("export"), QStringLiteral("2")} << JobOutcome::FailedAndClosed
        << exportRows
        << QStringList{QStringLiteral(
               "Automat: Export - poradie \"2\" nie je v zozname prehladov (pocet 0), nic sa nevykonalo")};
    // A position that does not parse as a whole number gets the same message as one outside the
    // list.
    QTest::newRow("export of a position that is no whole number")
        << QStringList{zef, QStringLiteral("export"), QStringLiteral("x1")} << JobOutcome::FailedAndClosed
        << exportRows
        << QStringList{QStringLiteral(
               "Automat: Export - poradie \"x1\" nie je v zozname prehladov (pocet 0), nic sa nevykonalo")};
}

void TestCommandLineJobs::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(JobOutcome, outcome);
    QFETCH(QStringList, centralLog);
    QFETCH(QStringList, localLog);

    ShellHarness h;
    // A non-empty partner gets the jobs past the identifier check.
    h.state.Partner = QStringLiteral("12345");
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    QCOMPARE(CommandLineJobs::standard().run(context, arguments), outcome);

    QCOMPARE(h.centralLogTexts(), centralLog);
    QCOMPARE(h.localLogTexts(), localLog);
    // No row, whether failed or done, may show a dialog.
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestCommandLineJobs::jobWithoutIdentifierFails_data()
{
    // A null storedIdentifier means nothing is written; "0" stores an identifier whose partner is
    // 0.
    QTest::addColumn<QString>("storedIdentifier");
    QTest::addColumn<QStringList>("arguments");

    const QString zef = QStringLiteral("zef");
    QTest::newRow("fresh folder, import")
        << QString() << QStringList{zef, QStringLiteral("import"), QStringLiteral("a.csv")};
    QTest::newRow("fresh folder, synchro") << QString() << QStringList{zef, QStringLiteral("synchro")};
    QTest::newRow("identifier 0, export")
        << QStringLiteral("0") << QStringList{zef, QStringLiteral("export"), QStringLiteral("1")};
    QTest::newRow("identifier 0, CreateNewSK")
        << QStringLiteral("0") << QStringList{zef, QStringLiteral("CreateNewSK")};
}

void TestCommandLineJobs::jobWithoutIdentifierFails()
{
    QFETCH(QString, storedIdentifier);
    QFETCH(QStringList, arguments);

    ShellHarness h;
    // isNull, not isEmpty, separates the fresh-folder rows from the rows that write an identifier.
    if (!storedIdentifier.isNull())
        h.writeIdentifier(storedIdentifier);
    // The partner comes from the settings identifier, as a job started by a scheduler would see
    // it.
    h.state.splitIdentifier(h.settings.identifikator());
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    QCOMPARE(CommandLineJobs::standard().run(context, arguments), JobOutcome::Failed);

    // One clear line, nothing done for partner "0".
    QCOMPARE(h.localLogTexts(), QStringList{kNoIdentifier});
    // The central log stays empty because nothing is recorded for a missing partner.
    QVERIFY(h.centralLogTexts().isEmpty());
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestCommandLineJobs::importOfAFolderFails()
{
    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    // The harness's temporary directory exists but is a folder, so the import fails rather than
    // reading it.
    QCOMPARE(CommandLineJobs::standard().run(context,
                                             {QStringLiteral("zef"), QStringLiteral("import"), h.dir.path()}),
             JobOutcome::Failed);

    QCOMPARE(h.localLogTexts(), QStringList{QStringLiteral("Automat: Import objednavky sa nevykonal - ") +
                                            h.dir.path() + QStringLiteral(" je priecinok, nie subor.")});
}

void TestCommandLineJobs::errorThatStopsAJobIsLogged()
{
    // A refused file stops the job with an error; the reason is in zef.log
    // for whoever looks the morning after, and a person at the screen sees it.
    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    const QString csv = h.dir.filePath(QStringLiteral("objednavka.csv"));
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The quantity "veľa" is not a whole number, so the import refuses the file while reading
        // it.
        file.write("1001;veľa\r\n");
    }
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    QCOMPARE(CommandLineJobs::standard().run(context, {QStringLiteral("zef"), QStringLiteral("import"), csv}),
             JobOutcome::FailedAndClosed);
    // Exactly one error dialog appears, for the person at the screen.
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")).size(), 1);

    // constLast requires a non-empty local log. Only the prefix is checked, since the text after
    // the colon carries further detail.
    const QString last = h.localLogTexts().constLast();
    QVERIFY2(last.startsWith(QStringLiteral("Uloha import skoncila chybou: V súbore objednavka.csv nie je "
                                            "množstvo celé číslo od 0 do 999999: ")),
             qPrintable(last));
}

void TestCommandLineJobs::jobRunsWithTheStoredPartner()
{
    // The central log rows of a job carry the partner of the settings file.
    ShellHarness h;
    // The check below expects this identifier to yield partner 12345 in the state.
    h.state.splitIdentifier(QStringLiteral("1627384950"));
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    QCOMPARE(CommandLineJobs::standard().run(context, {QStringLiteral("zef"), QStringLiteral("synchro")}),
             JobOutcome::Done);

    // A single distinct partner in logy means every central row of the synchro carries that
    // partner.
    const SqlRows rows = h.fx.query(QStringLiteral("select distinct partner from logy"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, 0), QStringLiteral("12345"));
}

void TestCommandLineJobs::createNewSkCreatesTheMissingCards()
{
    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    EuroOfficeStandIn eo;
    shopLacksOneItem(h, eo);
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};
    const QStringList arguments{QStringLiteral("zef"), QStringLiteral("CreateNewSK")};
    // The arguments are also kept in the state, as the main window keeps them.
    h.state.arguments = arguments;

    QCOMPARE(CommandLineJobs::standard().run(context, arguments), JobOutcome::Done);
    // A second run must also be Done without creating the card again: sklad_karty still holds only
    // 2001.
    QCOMPARE(CommandLineJobs::standard().run(context, arguments), JobOutcome::Done);

    QCOMPARE(eo.sqlite(QStringLiteral("SELECT dod_kod FROM sklad_karty")), QList<QVariantList>{{"2001"}});
    // Each of the two runs shows one inform dialog.
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 2);
}

// The shop database fails at an item: the reason with the item goes into
// zef.log and the program still closes.
void TestCommandLineJobs::createNewSkStoppedByTheShopDatabase()
{
    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    EuroOfficeStandIn eo;
    shopLacksOneItem(h, eo);
    // With the ciarove_kody table gone, creating card 2001 fails in the shop database.
    eo.sqlite(QStringLiteral("DROP TABLE ciarove_kody"));
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};
    const QStringList arguments{QStringLiteral("zef"), QStringLiteral("CreateNewSK")};
    h.state.arguments = arguments;

    QCOMPARE(CommandLineJobs::standard().run(context, arguments), JobOutcome::FailedAndClosed);

    const QString last = h.localLogTexts().constLast();
    QVERIFY2(last.startsWith(
                 QStringLiteral("Zakladanie skladových kariet sa zastavilo pri položke: 2001 - Mlieko. ")),
             qPrintable(last));
    // Although the job ends FailedAndClosed, the reason goes only to the log and no dialog is
    // shown.
    QVERIFY(h.dialogs.shown.isEmpty());
}

// The test runs without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCommandLineJobs)
#include "tst_commandlinejobs.moc"
