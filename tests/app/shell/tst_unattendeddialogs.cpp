/*
 * Tests the dialog set used when no one is at the screen, which writes every message to a local
 * log instead of asking. The test builds a log on a fixed clock and passes it to the dialogs. Each
 * call returns at once, and the test then reads the log file back to check the answers and the log
 * lines. A second case points the log at a folder that does not exist.
 */
#include "app/UnattendedDialogs.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "services/LocalLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

class TestUnattendedDialogs : public QObject {
    Q_OBJECT

private slots:
    // A headless job never waits for an answer: every text lands in zef.log,
    // questions are answered No and dialogs cancelled.
    void answersWithoutWaitingAndLogsEverything()
    {
        QTemporaryDir dir;
        // A fixed clock gives every log line the same known time.
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(2, 0)));
        LocalLog log(dir.filePath(QStringLiteral("zef.log")), clock);
        UnattendedDialogs dialogs(log);
        dialogs.inform(QStringLiteral("Import skončil."));
        dialogs.error(QStringLiteral("Súbor sa nedá otvoriť"));
        QVERIFY(!dialogs.confirm(QStringLiteral("Pokračovať ?")));
        // The input box returns its default text unchanged, here "d".
        QCOMPARE(dialogs.inputBox(QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("d")),
                 QStringLiteral("d"));
        QVERIFY(dialogs.openFileName(QStringLiteral("CSV"), QStringLiteral("CSV Súbor|*.csv")).isEmpty());
        QFile file(log.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The log is read as bytes and decoded from the ANSI code page, so the Slovak letters
        // compare equal.
        const QString text = CodePage::fromAnsi(file.readAll());
        // Five dialog calls above, each one line ending in CR LF: inform, error, confirm, inputBox
        // and openFileName.
        QCOMPARE(text.count(QStringLiteral("\r\n")), 5);
        QVERIFY(text.contains(QStringLiteral("Hlasenie: Import skončil.")));
        QVERIFY(text.contains(QStringLiteral("Chyba: Súbor sa nedá otvoriť")));
        QVERIFY(text.contains(QStringLiteral("Pokračovať ?")));
    }

    void unwritableLogDoesNotStopTheJob()
    {
        FixedClock clock;
        // Writes to this path cannot succeed, yet error() must return normally and confirm() must
        // still answer No.
        LocalLog log(QStringLiteral("/nonexistent-folder/zef.log"), clock);
        UnattendedDialogs dialogs(log);
        dialogs.error(QStringLiteral("x"));
        QVERIFY(!dialogs.confirm(QStringLiteral("y")));
    }
};

QTEST_GUILESS_MAIN(TestUnattendedDialogs)
#include "tst_unattendeddialogs.moc"
