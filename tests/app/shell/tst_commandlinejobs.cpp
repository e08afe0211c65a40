#include "ShellHarness.h"

#include "app/jobs/CommandLineJobs.h"
#include "support/RecordingFeedback.h"

#include <QtTest>

using namespace zef;
using namespace zef::test;

namespace {

QString notAvailable(const QString &operation)
{
    return QStringLiteral("Funkcia ") + operation +
           QStringLiteral(" nie je v tejto verzii programu k dispozicii.");
}

} // namespace

class TestCommandLineJobs : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void jobRunsWithTheStoredPartner();
};

void TestCommandLineJobs::run_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("centralLog");
    QTest::addColumn<QStringList>("localLog");

    const QString syncStart = QStringLiteral("Automat-Synchronizacia-Start");
    const QString syncEnd = QStringLiteral("Automat-Synchronizacia-End");
    const QString importRow = QStringLiteral("Automaticky import objednavky");
    const QString exportRow = QStringLiteral("Automaticky export dat");
    const QString newCards = QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: 12345");
    const QString zef = QStringLiteral("zef");

    QTest::newRow("no job") << QStringList{zef} << false << QStringList{} << QStringList{};
    QTest::newRow("import of a missing file stays open")
        << QStringList{zef, QStringLiteral("import"), QStringLiteral("chyba.csv")} << false
        << QStringList{importRow} << QStringList{};
    QTest::newRow("import without file")
        << QStringList{zef, QStringLiteral("import")} << false << QStringList{} << QStringList{};
    QTest::newRow("import with an empty file")
        << QStringList{zef, QStringLiteral("import"), QString()} << false << QStringList{} << QStringList{};
    QTest::newRow("export without position")
        << QStringList{zef, QStringLiteral("export")} << false << QStringList{} << QStringList{};
    QTest::newRow("words are compared with case")
        << QStringList{zef, QStringLiteral("Synchro")} << false << QStringList{} << QStringList{};
    QTest::newRow("other first argument")
        << QStringList{zef, QStringLiteral("--screenshot"), QStringLiteral("x")} << false << QStringList{}
        << QStringList{};

    // Jobs whose subsystem is not part of this build say so in the local log
    // and still end.
    QTest::newRow("synchro not available")
        << QStringList{zef, QStringLiteral("synchro")} << true << QStringList{syncStart, syncEnd}
        << QStringList{syncStart, notAvailable(QStringLiteral("External_DB_Update_Udajov")), syncEnd};
    QTest::newRow("CreateNewSK not available")
        << QStringList{zef, QStringLiteral("CreateNewSK")} << true << QStringList{}
        << QStringList{newCards, notAvailable(QStringLiteral("VlozenieSkladovychKarietDoExternalDB"))};
    // The automatic export closes the program also when its position names no overview.
    const QStringList exportRows{exportRow, QStringLiteral("Automat: Export zaciatok"),
                                 QStringLiteral("Automat: Export koniec")};
    QTest::newRow("export of a position outside the list")
        << QStringList{zef, QStringLiteral("export"), QStringLiteral("2")} << true << exportRows
        << QStringList{QStringLiteral(
               "Automat: Export - poradie \"2\" nie je v zozname prehladov (pocet 0), nic sa nevykonalo")};
    QTest::newRow("export of a position that is no whole number")
        << QStringList{zef, QStringLiteral("export"), QStringLiteral("x1")} << true << exportRows
        << QStringList{QStringLiteral(
               "Automat: Export - poradie \"x1\" nie je v zozname prehladov (pocet 0), nic sa nevykonalo")};
}

void TestCommandLineJobs::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, closes);
    QFETCH(QStringList, centralLog);
    QFETCH(QStringList, localLog);

    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    QCOMPARE(CommandLineJobs::standard().run(context, arguments), closes);

    QCOMPARE(h.centralLogTexts(), centralLog);
    QCOMPARE(h.localLogTexts(), localLog);
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestCommandLineJobs::jobRunsWithTheStoredPartner()
{
    // The central log rows of a job carry the partner of the settings file.
    ShellHarness h;
    h.state.splitIdentifier(QStringLiteral("1627384950"));
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};

    QVERIFY(CommandLineJobs::standard().run(context, {QStringLiteral("zef"), QStringLiteral("synchro")}));

    const SqlRows rows = h.fx.query(QStringLiteral("select distinct partner from logy"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, 0), QStringLiteral("12345"));
}

QTEST_GUILESS_MAIN(TestCommandLineJobs)
#include "tst_commandlinejobs.moc"
