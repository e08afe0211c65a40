/*
 * Checks the local log file and the file housekeeping around it: line format and appending, the
 * FileError when the log cannot be written, reading a file's size, moving an oversized log aside
 * under a time-stamped name, and deleting files older than a number of days. A FixedClock fixes
 * the time each slot sees, so the stamps in lines, the archive names and the day ages are known in
 * advance. The time zone is set once for the whole test case.
 */
#include "platform/Clock.h"
#include "platform/Error.h"
#include "services/LocalLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace zef;

class TestLocalLog : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Writes size bytes and, when a time is given, sets the modification time; flush pushes the
    // bytes out first, so closing the file afterwards has nothing left to write that could change
    // that time.
    static void writeFile(const QString &path, qint64 size, const QDateTime &modified = {})
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(size, 'x'));
        f.flush();
        if (modified.isValid())
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }

private slots:
    void initTestCase()
    {
        // Day ages are wall-clock days; a zone with daylight saving shows it.
        qputenv("TZ", "Europe/Bratislava");
        // tzset makes the C library read the changed TZ variable; without it, local-time
        // conversions could keep the previous zone.
        tzset();
    }

    void lineFormatIsAnsiCrLfAndAppended()
    {
        QTemporaryDir dir;
        // A clock at 14:07:09.042 gives the stamp "05.03.2026, 14:07:09:042", with the
        // milliseconds after a colon.
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 42)));
        LocalLog log(dir.filePath(QStringLiteral("zef.log")), clock);
        QVERIFY(log.LogovanieSubor(QStringLiteral("Automat-Synchronizacia-Start")));
        // The second line is one second later and is appended after the first, not written over
        // it; "č" is stored as the ANSI byte E8.
        clock.advanceSeconds(1);
        log.LogovanieSubor(QStringLiteral("čaj"));
        QCOMPARE(readAll(log.path()), QByteArray("05.03.2026, 14:07:09:042: Automat-Synchronizacia-Start\r\n"
                                                 "05.03.2026, 14:07:10:042: \xE8"
                                                 "aj\r\n"));
    }

    void unwritableLogThrows()
    {
        FixedClock clock;
        LocalLog log(QStringLiteral("/nonexistent-folder/zef.log"), clock);
        QVERIFY_THROWS_EXCEPTION(FileError, log.LogovanieSubor(QStringLiteral("x")));
    }

    void fileSize()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.txt")), 123);
        QCOMPARE(ZistiVelkostSuboru(dir.filePath(QStringLiteral("a.txt"))), 123);
        // A missing file reports -1, not 0, so it can be told apart from an empty file.
        QCOMPARE(ZistiVelkostSuboru(dir.filePath(QStringLiteral("missing.txt"))), -1);
    }

    void oversizedLogMovedAside_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("moved");
        // The limit is 1,000,000 bytes and the comparison is strict: a file of exactly that size
        // stays, and one byte more is moved.
        QTest::newRow("exactly the limit stays") << qint64(1000000) << false;
        QTest::newRow("one byte over is moved") << qint64(1000001) << true;
    }
    void oversizedLogMovedAside()
    {
        QFETCH(qint64, size);
        QFETCH(bool, moved);
        QTemporaryDir dir;
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
        const QString current = dir.filePath(QStringLiteral("zef.log"));
        writeFile(current, size);
        LocalLog log(current, clock);
        PremenovanieVelkychLogov(dir.path(), log, clock);
        // The archive name is the log's name, "-", the date, the time to the minute and ".log": 5
        // March 2026 at 14:07 gives "zef.log-20260305 1407.log".
        const QString archive = dir.filePath(QStringLiteral("zef.log-20260305 1407.log"));
        QCOMPARE(QFile::exists(archive), moved);
        if (moved) {
            // After the move the current log exists again at size 0, while the notice line ends
            // the archive, so it is written before the move.
            QCOMPARE(ZistiVelkostSuboru(current), 0);
            QVERIFY(readAll(archive).endsWith(
                ": LOG subor je velky, premenovavam na: zef.log-20260305 1407\r\n"));
        } else {
            QCOMPARE(ZistiVelkostSuboru(current), size);
        }
    }

    void failedMoveKeepsTheLog()
    {
        QTemporaryDir dir;
        FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
        const QString current = dir.filePath(QStringLiteral("zef.log"));
        writeFile(current, 1000001);
        // A directory with the archive's name blocks the rename; the log then stays in place,
        // grown by the notice line that was still written.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zef.log-20260305 1407.log"))); // the move cannot land
        LocalLog log(current, clock);
        PremenovanieVelkychLogov(dir.path(), log, clock);
        QVERIFY(ZistiVelkostSuboru(current) > 1000001);
        QVERIFY(
            readAll(current).endsWith(": LOG subor je velky, premenovavam na: zef.log-20260305 1407\r\n"));
    }

    void housekeepingByDayAge_data()
    {
        QTest::addColumn<QDateTime>("written");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("deleted");
        // The clock stands at noon, yet the cut is local midnight five calendar days before today:
        // on the 6th that is 1 March 00:00, so a file from 10:00 that day survives and one stamped
        // exactly at midnight goes.
        const QDateTime duringFirst(QDate(2026, 3, 1), QTime(10, 0));
        const QDateTime midnightFirst(QDate(2026, 3, 1), QTime(0, 0));
        QTest::newRow("during the 1st survives the 6th") << duringFirst << QDate(2026, 3, 6) << false;
        QTest::newRow("during the 1st goes on the 7th") << duringFirst << QDate(2026, 3, 7) << true;
        QTest::newRow("midnight of the 1st goes on the 6th") << midnightFirst << QDate(2026, 3, 6) << true;
        // Summer time begins on 29 March 2026: the 27th to 1 April are still five days.
        QTest::newRow("midnight five days back across summer time")
            << QDateTime(QDate(2026, 3, 27), QTime(0, 0)) << QDate(2026, 4, 1) << true;
        // A file from late yesterday is well inside the five days and stays.
        QTest::newRow("yesterday survives")
            << QDateTime(QDate(2026, 3, 5), QTime(23, 0)) << QDate(2026, 3, 6) << false;
    }
    void housekeepingByDayAge()
    {
        QFETCH(QDateTime, written);
        QFETCH(QDate, today);
        QFETCH(bool, deleted);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.txt")), 1, written);
        writeFile(dir.filePath(QStringLiteral("b.log")), 1, written); // other mask, never touched
        FixedClock clock(QDateTime(today, QTime(12, 0)));
        // The mask picks files by name pattern within the folder, and the returned count is the
        // number of files deleted, here 1 or 0.
        const int count = ZmazStarsieSuboryAkoXDni(dir.filePath(QStringLiteral("*.txt")), 5, false, clock);
        QCOMPARE(count, deleted ? 1 : 0);
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))), !deleted);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.log"))));
    }

    void housekeepingNeverDeletesDirectories()
    {
        QTemporaryDir dir;
        // A directory that matches the mask is neither counted nor removed, even with the clock
        // set far in the future.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("old.txt")));
        FixedClock clock(QDateTime(QDate(2099, 1, 1), QTime(0, 0)));
        QCOMPARE(ZmazStarsieSuboryAkoXDni(dir.filePath(QStringLiteral("*.txt")), 5, true, clock), 0);
        QVERIFY(QDir(dir.filePath(QStringLiteral("old.txt"))).exists());
    }
};

QTEST_GUILESS_MAIN(TestLocalLog)
#include "tst_locallog.moc"
