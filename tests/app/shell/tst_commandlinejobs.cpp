#include "ShellHarness.h"

#include "app/CommandLineJobs.h"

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
    QTest::addColumn<bool>("withOperations");
    QTest::addColumn<bool>("importRuns"); // the import's answer: the file existed
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("centralLog");
    QTest::addColumn<QStringList>("localLog");

    const QString syncStart = QStringLiteral("Automat-Synchronizacia-Start");
    const QString syncEnd = QStringLiteral("Automat-Synchronizacia-End");
    const QString importRow = QStringLiteral("Automaticky import objednavky");
    const QString exportRow = QStringLiteral("Automaticky export dat");
    const QString newCards = QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: 12345");
    const QString zef = QStringLiteral("zef");

    QTest::newRow("no job") << QStringList{zef} << true << true << false << QStringList{} << QStringList{}
                            << QStringList{};
    QTest::newRow("import") << QStringList{zef, QStringLiteral("import"), QStringLiteral("C:\\obj\\a.csv")}
                            << true << true << true << QStringList{QStringLiteral("import C:\\obj\\a.csv")}
                            << QStringList{importRow} << QStringList{};
    QTest::newRow("import of a missing file stays open")
        << QStringList{zef, QStringLiteral("import"), QStringLiteral("chyba.csv")} << true << false << false
        << QStringList{QStringLiteral("import chyba.csv")} << QStringList{importRow} << QStringList{};
    QTest::newRow("import without file") << QStringList{zef, QStringLiteral("import")} << true << true
                                         << false << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("import with an empty file")
        << QStringList{zef, QStringLiteral("import"), QString()} << true << true << false << QStringList{}
        << QStringList{} << QStringList{};
    QTest::newRow("export") << QStringList{zef, QStringLiteral("export"), QStringLiteral("3")} << true << true
                            << true << QStringList{QStringLiteral("export 3")} << QStringList{exportRow}
                            << QStringList{};
    QTest::newRow("export without position") << QStringList{zef, QStringLiteral("export")} << true << true
                                             << false << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("CreateNewSK") << QStringList{zef, QStringLiteral("CreateNewSK")} << true << true << true
                                 << QStringList{QStringLiteral("CreateNewSK")} << QStringList{}
                                 << QStringList{newCards};
    QTest::newRow("synchro") << QStringList{zef, QStringLiteral("synchro")} << true << true << true
                             << QStringList{QStringLiteral("synchro")} << QStringList{syncStart, syncEnd}
                             << QStringList{syncStart, syncEnd};
    QTest::newRow("words are compared with case")
        << QStringList{zef, QStringLiteral("Synchro")} << true << true << false << QStringList{}
        << QStringList{} << QStringList{};
    QTest::newRow("other first argument")
        << QStringList{zef, QStringLiteral("--screenshot"), QStringLiteral("x")} << true << true << false
        << QStringList{} << QStringList{} << QStringList{};

    // Operations that are not part of this build: the job says so in the
    // local log and still ends.
    QTest::newRow("synchro not available")
        << QStringList{zef, QStringLiteral("synchro")} << false << true << true << QStringList{}
        << QStringList{syncStart, syncEnd}
        << QStringList{syncStart, notAvailable(QStringLiteral("External_DB_Update_Udajov")), syncEnd};
    QTest::newRow("CreateNewSK not available")
        << QStringList{zef, QStringLiteral("CreateNewSK")} << false << true << true << QStringList{}
        << QStringList{}
        << QStringList{newCards, notAvailable(QStringLiteral("VlozenieSkladovychKarietDoExternalDB"))};
    QTest::newRow("export not available") << QStringList{zef, QStringLiteral("export"), QStringLiteral("2")}
                                          << false << true << true << QStringList{} << QStringList{exportRow}
                                          << QStringList{notAvailable(QStringLiteral("Automat_Export"))};
}

void TestCommandLineJobs::run()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withOperations);
    QFETCH(bool, importRuns);
    QFETCH(bool, closes);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, centralLog);
    QFETCH(QStringList, localLog);

    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    QStringList called;
    JobOperations operations;
    if (withOperations) {
        operations.Automat_ImportObjednavky = [&](const QString &file) {
            called << QStringLiteral("import ") + file;
            return importRuns;
        };
        operations.Automat_Export = [&](const QString &position) {
            called << QStringLiteral("export ") + position;
            return true;
        };
        operations.VlozenieSkladovychKarietDoExternalDB = [&] { called << QStringLiteral("CreateNewSK"); };
        operations.External_DB_Update_Udajov = [&] { called << QStringLiteral("synchro"); };
    }

    QCOMPARE(CommandLineJobs(h.services, operations).run(arguments), closes);

    QCOMPARE(called, calls);
    QCOMPARE(h.centralLogTexts(), centralLog);
    QCOMPARE(h.localLogTexts(), localLog);
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestCommandLineJobs::jobRunsWithTheStoredPartner()
{
    // The central log rows of a job carry the partner of the settings file.
    ShellHarness h;
    h.state.splitIdentifier(QStringLiteral("1627384950"));
    JobOperations operations;
    operations.External_DB_Update_Udajov = [] {};

    QVERIFY(CommandLineJobs(h.services, operations).run({QStringLiteral("zef"), QStringLiteral("synchro")}));

    const SqlRows rows = h.fx.query(QStringLiteral("select distinct partner from logy"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, 0), QStringLiteral("12345"));
}

QTEST_GUILESS_MAIN(TestCommandLineJobs)
#include "tst_commandlinejobs.moc"
