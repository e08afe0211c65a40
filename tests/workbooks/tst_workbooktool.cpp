#include "WorkbookFixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace zef::test;

// zef-workbook cells FILE: the first worksheet's cells as the imports read them.
class TestWorkbookTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QProcess *run(const QStringList &arguments)
    {
        auto *process = new QProcess;
        process->start(QCoreApplication::applicationDirPath() + QStringLiteral("/zef-workbook"), arguments);
        process->waitForFinished(60000);
        return process;
    }

private slots:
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
                 QStringLiteral("1\t1\ttext\tNázov\\tA\n"
                                "1\t2\tnumber\t1234567,891\n"
                                "2\t1\tdate\t01.03.2024\n"
                                "2\t3\terror\t#N/A\n"));
    }

    void failsWithMessage()
    {
        const QString path = saveWorkbook(m_dir, QStringLiteral("b.xls"), "a;b;c\n");
        std::unique_ptr<QProcess> process(run({QStringLiteral("cells"), path}));
        QCOMPARE(process->exitCode(), 1);
        QCOMPARE(QString::fromUtf8(process->readAllStandardError()),
                 QStringLiteral("Súbor %1 nie je zošit Excelu.\n").arg(path));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookTool)
#include "tst_workbooktool.moc"
