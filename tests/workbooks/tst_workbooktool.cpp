/*
 * Tests the zef-workbook command-line tool by running it as a child process from the test binary's
 * own directory. Each test builds a workbook with the fixtures, saves it into a temporary
 * directory and checks the exit code and the exact stdout or stderr text. The import test also
 * reopens the written database with CentralDb to read back the imported row.
 */
#include "WorkbookFixtures.h"
#include "centraldb/CentralDb.h"
#include "platform/Clock.h"
#include "platform/workbook/Worksheet.h"
#include "support/workbooks/SheetRows.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace zef;
using namespace zef::test;

// zef-workbook cells FILE: the first worksheet's cells as the imports read them;
// letak|sezona DATABASE FILE: an import into an embedded central database.
class TestWorkbookTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // The caller owns the returned process; the tests hold it in a unique_ptr. Each call waits up
    // to 60 seconds for the tool to finish.
    static QProcess *run(const QStringList &arguments)
    {
        auto *process = new QProcess;
        process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/zef-workbook"), arguments);
        process->waitForFinished(60000);
        return process;
    }

private slots:
    // With sk_SK, 1234567.891 prints as "1234567,891" (comma, no grouping) and the date prints as
    // 01.03.2024. The tab inside the text cell is printed as backslash-t, so each line keeps
    // exactly four tab-separated fields. Lines come in row-then-column order.
    void printsCells()
    {
        TestWorkbook book;
        book.addSheet()
            .text(2, 2, QStringLiteral("Názov\tA"))
            .number(2, 3, 1234567.891)
            .date(3, 2, QDate(2024, 3, 1))
            .error(3, 4, QStringLiteral("#N/A"));
        const QString path = saveWorkbook(m_dir, QStringLiteral("a.xls"), xlsBytes(book));
        std::unique_ptr<QProcess> process(
            run({QStringLiteral("cells"), path, QStringLiteral("--locale"), QStringLiteral("sk_SK")}));
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()),
                 QStringLiteral("2\t2\ttext\tNázov\\tA\n"
                                "2\t3\tnumber\t1234567,891\n"
                                "3\t2\tdate\t01.03.2024\n"
                                "3\t4\terror\t#N/A\n"));
    }

    // Values in A1 and XFD1048576: two lines at once, not a walk over 17 billion empty cells.
    void printsFarCellsAtOnce()
    {
        TestWorkbook book;
        // The expected output shows that kMaxSheetRows is 1048576 and kMaxSheetColumns is 16384.
        book.addSheet().number(1, 1, 1).number(kMaxSheetRows, kMaxSheetColumns, 2);
        const QString path = saveWorkbook(m_dir, QStringLiteral("far.xlsx"), xlsxBytes(book));
        std::unique_ptr<QProcess> process(run({QStringLiteral("cells"), path}));
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()),
                 QStringLiteral("1\t1\tnumber\t1\n1048576\t16384\tnumber\t2\n"));
    }

    void failsWithMessage()
    {
        // Plain semicolon text is saved under an .xls name, so the tool must reject it by its
        // content rather than its extension: exit code 1 and a message on stderr.
        const QString path = saveWorkbook(m_dir, QStringLiteral("b.xls"), "a;b;c\n");
        std::unique_ptr<QProcess> process(run({QStringLiteral("cells"), path}));
        QCOMPARE(process->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process->readAllStandardError()),
                 QStringLiteral("Súbor %1 nie je zošit Excelu.\n").arg(path));
    }

    void importsAFlyerIntoADatabase()
    {
        // The test passes only if the seventh cell reaches the ean column and the sixth reaches
        // cena, as the query below checks.
        const QString path = saveWorkbook(
            m_dir, QStringLiteral("letak.xlsx"),
            xlsxBytes(workbookOfRows(
                {{QStringLiteral("n:1234"), QString(), QStringLiteral("Mlieko"), QStringLiteral("n:6"),
                  QStringLiteral("n:20"), QStringLiteral("f:0.99"), QStringLiteral("n:8586000123456")}})));
        const QString database = m_dir.filePath(QStringLiteral("letak/zef-central.db"));
        // The database sits in its own subdirectory, and the test expects zef.log to appear beside
        // it after the import.
        QDir().mkpath(m_dir.filePath(QStringLiteral("letak")));
        std::unique_ptr<QProcess> process(run(
            {QStringLiteral("letak"), database, path, QStringLiteral("--locale"), QStringLiteral("sk_SK")}));
        QCOMPARE(process->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process->readAllStandardOutput()),
                 QStringLiteral("Spracovanie importneho suboru bolo ukoncene.\n"));

        // The tool has already exited, so the same database file can be opened here to read back
        // what it stored.
        FixedClock clock;
        CentralDbConfig config;
        config.databaseFile = database;
        CentralDb db(config, clock);
        const SqlRows rows = db.query(QStringLiteral("select id, ean, cena from akcie_import"));
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(0, 1), QStringLiteral("8586000123456"));
        QCOMPARE(rows.text(0, 2), QStringLiteral("0.99"));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("letak/zef.log"))));
    }

    void seasonWithoutHeadFails()
    {
        // The only cell lacks the text "SEZONA AKCIA : " in column 4. The error therefore names
        // sheet Hárok1, and stdout must stay empty.
        const QString path = saveWorkbook(m_dir, QStringLiteral("sezona.xls"),
                                          xlsBytes(workbookOfRows({{QStringLiteral("Bez hlavičky")}})));
        std::unique_ptr<QProcess> process(
            run({QStringLiteral("sezona"), m_dir.filePath(QStringLiteral("sezona.db")), path}));
        QCOMPARE(process->exitCode(), 1);
        QVERIFY(process->readAllStandardOutput().isEmpty());
        QCOMPARE(
            QString::fromUtf8(process->readAllStandardError()),
            QStringLiteral("Súbor %1, hárok Hárok1: žiadny riadok nemá v stĺpci 4 text \"SEZONA AKCIA : \", "
                           "ktorým sa začína sezóna; sezóna zostala bez zmeny.\n")
                .arg(path));
    }
};

// The GUI-less main creates a QCoreApplication, which run() needs for applicationDirPath.
QTEST_GUILESS_MAIN(TestWorkbookTool)
#include "tst_workbooktool.moc"
