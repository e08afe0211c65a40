// The marks of an Oberon synchronisation turned into what one run reads.

#include "calc/SyncMarks.h"
#include "platform/Error.h"

#include <QTest>

using namespace zef;

// Two table-driven checks: stockMarkForRun on a mark and a day shift, and salesWindow on a mark
// against a fixed now.
class TestSyncMarks : public QObject {
    Q_OBJECT

private slots:
    // The shift is a count of whole days taken off the mark; an empty shift counts as 0, and a
    // shift of 0 returns the mark text unchanged.
    void stockMark_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("read"); // "!" = a message

        QTest::newRow("no shift keeps the text") << "2024-03-05 10:20:30"
                                                 << "0"
                                                 << "2024-03-05 10:20:30";
        QTest::newRow("empty shift is 0") << "2024-03-05 10:20:30"
                                          << ""
                                          << "2024-03-05 10:20:30";
        QTest::newRow("two days back") << "2024-03-05 10:20:30"
                                       << "2"
                                       << "2024-03-03 10:20:30";
        // 2024 is a leap year, so one day back from 1 March lands on 29 February.
        QTest::newRow("over a leap day") << "2024-03-01 08:00:00"
                                         << "1"
                                         << "2024-02-29 08:00:00";
        // Wall-clock days: the change to summer time (31 March) is no hour less.
        QTest::newRow("over the change to summer time") << "2024-04-01 02:30:00"
                                                        << "1"
                                                        << "2024-03-31 02:30:00";
        // When the shifted time is exactly midnight the result is the date alone: 5 March 00:00
        // less 3 days reads 2024-03-02.
        QTest::newRow("midnight is written as the date") << "2024-03-05 00:00:00"
                                                         << "3"
                                                         << "2024-03-02";
        QTest::newRow("a date alone") << "2024-03-05"
                                      << "1"
                                      << "2024-03-04";
        // An empty mark yields 1000-01-01 00:00:00 whatever the shift.
        QTest::newRow("no mark reads every card") << ""
                                                  << "5"
                                                  << "1000-01-01 00:00:00";
        // A shift that is not a number, or a mark that is neither a yyyy-MM-dd date nor such a
        // date with a time, throws Error.
        QTest::newRow("shift as text") << "2024-03-05 10:20:30"
                                       << "tri"
                                       << "!";
        QTest::newRow("mark as text") << "včera"
                                      << "0"
                                      << "!";
        QTest::newRow("mark in another form") << "05.03.2024 10:20:30"
                                              << "0"
                                              << "!";
    }
    // Rows whose expected read is "!" must throw Error; every other row must return exactly that
    // text.
    void stockMark()
    {
        QFETCH(QString, mark);
        QFETCH(QString, shift);
        QFETCH(QString, read);
        if (read == QLatin1String("!")) {
            QVERIFY_THROWS_EXCEPTION(Error, stockMarkForRun(mark, shift));
            return;
        }
        QCOMPARE(stockMarkForRun(mark, shift), read);
    }

    // Now is 10 March 2024 09:30, and days counts calendar days from the mark's date to that day,
    // ignoring the time: 7 March 23:59:59 gives 3, and 2 March 00:00 gives 8.
    void salesDays_data()
    {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<int>("days"); // -1 = a message

        QTest::newRow("empty: the first run") << "" << true << 0;
        QTest::newRow("same day") << "2024-03-10 08:00:00" << false << 0;
        QTest::newRow("3 days") << "2024-03-07 23:59:59" << false << 3;
        QTest::newRow("8 days") << "2024-03-02 00:00:00" << false << 8;
        // February 2024 has 29 days, so 28 February to 10 March is 1 + 10 = 11 days.
        QTest::newRow("over a month end") << "2024-02-28 12:00:00" << false << 11;
        // A mark later than now gives 0 days rather than a negative count.
        QTest::newRow("ahead of this clock") << "2024-03-12 01:00:00" << false << 0;
        // A mark of the right shape that names no real date, such as 30 February or month 13,
        // gives 5 days rather than a message.
        QTest::newRow("no such date: 5") << "2024-02-30 10:00:00" << false << 5;
        QTest::newRow("month 13: 5") << "2024-13-01" << false << 5;
        // Marks of another shape (letters, an unpadded date, a blank) throw Error; the row marks
        // this with days −1.
        QTest::newRow("letters") << "abcd-ef-gh" << false << -1;
        QTest::newRow("too short") << "2024-3-1" << false << -1;
        QTest::newRow("blank") << " " << false << -1;
    }
    void salesDays()
    {
        QFETCH(QString, mark);
        QFETCH(bool, firstRun);
        QFETCH(int, days);
        const QDateTime now(QDate(2024, 3, 10), QTime(9, 30));
        if (days < 0) {
            QVERIFY_THROWS_EXCEPTION(Error, salesWindow(mark, now));
            return;
        }
        const SalesWindow window = salesWindow(mark, now);
        QCOMPARE(window.firstRun, firstRun);
        QCOMPARE(window.days, days);
    }
};

QTEST_GUILESS_MAIN(TestSyncMarks)
#include "tst_syncmarks.moc"
