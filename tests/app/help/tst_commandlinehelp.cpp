// The help, the version and an unknown word, as a person or a scheduler
// meets them on the command line: what is printed where, and the exit code.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCommandLineHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void unknownJobWordIsLoggedAndFails();

private:
    QTemporaryDir m_dir;
    QString m_program;
};

void TestCommandLineHelp::initTestCase()
{
    // The program writes zef.log beside itself: a copy in a folder of the
    // test's own keeps the build's folder clean.
    QVERIFY(m_dir.isValid());
    m_program = m_dir.filePath(QStringLiteral("zef"));
    QVERIFY(QFile::copy(QStringLiteral(ZEF_PROGRAM), m_program));
}

void TestCommandLineHelp::answers_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("inOut");
    QTest::addColumn<QString>("inErr");

    const QString zef = QStringLiteral("zef");
    const QString central = QStringLiteral(ZEF_CENTRALDB_TOOL);
    const QString workbook = QStringLiteral(ZEF_WORKBOOK_TOOL);
    QTest::newRow("zef --help") << zef << QStringList{"--help"} << 0 << "zef synchro"
                                << "";
    QTest::newRow("zef --help names the dry run")
        << zef << QStringList{"--help"} << 0 << "zef import --dry-run SÚBOR"
        << "";
    QTest::newRow("zef -h names the exit codes") << zef << QStringList{"-h"} << 0 << "Návratový kód"
                                                 << "";
    QTest::newRow("zef --help names zef.ini") << zef << QStringList{"--help"} << 0 << "zef.ini"
                                              << "";
    QTest::newRow("zef --version") << zef << QStringList{"--version"} << 0 << "ZEF Objednávanie 9.9"
                                   << "";
    QTest::newRow("zef unknown word") << zef << QStringList{"imprt", "orders.csv"} << 1 << ""
                                      << "Neznámy parameter \"imprt\"";
    QTest::newRow("zef job word in other case") << zef << QStringList{"Synchro"} << 1 << ""
                                                << "Použitie:";
    QTest::newRow("centraldb --help") << central << QStringList{"--help"} << 0 << "create SÚBOR"
                                      << "";
    QTest::newRow("centraldb unknown") << central << QStringList{"drop"} << 1 << ""
                                       << "Neznámy príkaz \"drop\"";
    QTest::newRow("centraldb nothing") << central << QStringList{} << 1 << ""
                                       << "Použitie:";
    QTest::newRow("workbook --help") << workbook << QStringList{"--help"} << 0 << "zef-workbook sezona"
                                     << "";
    QTest::newRow("workbook unknown") << workbook << QStringList{"letaky"} << 1 << ""
                                      << "Neznámy príkaz \"letaky\"";
}

void TestCommandLineHelp::answers()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, inOut);
    QFETCH(QString, inErr);

    const Run run = runProgram(tool == QLatin1String("zef") ? m_program : tool, arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(inOut), qPrintable(run.out));
    QVERIFY2(run.err.contains(inErr), qPrintable(run.err));
    // Help goes where it was asked for, usage after a mistake to the errors.
    if (exitCode == 0)
        QVERIFY(run.err.isEmpty());
    else
        QVERIFY(run.out.isEmpty());
}

void TestCommandLineHelp::unknownJobWordIsLoggedAndFails()
{
    // A scheduler's typo: no window can be used headless, so nothing runs,
    // and the log says why the night's job did nothing.
    const Run run = runProgram(m_program, {QStringLiteral("exprot"), QStringLiteral("6")});
    QCOMPARE(run.exitCode, 1);
    QFile log(m_dir.filePath(QStringLiteral("zef.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    QVERIFY2(text.contains(QStringLiteral("Neznamy parameter prikazoveho riadka \"exprot\"")),
             qPrintable(text));
    // Nothing else was started: no central database beside the program.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("zef-central.db"))));
}

QTEST_GUILESS_MAIN(TestCommandLineHelp)
#include "tst_commandlinehelp.moc"
