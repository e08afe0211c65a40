// The central cursor on the embedded database: rows one at a time, dates as
// Oracle hands them over or, for an export, as the file stores them.

#include "support/CentralDbFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

// Each slot builds its own CentralDbFixture, so rows inserted by one test are never seen by
// another.
class TestCentralCursor : public QObject {
    Q_OBJECT
private slots:
    void dates_data();
    void dates();
    void faultyQueryThrowsWithTheStatement();
    void statementWithoutRowsRunsOnce();
};

namespace {

// Selects a text column, a stored date column and a computed to_date value. Ordering by operacia
// makes row 'a', which has a date, come before row 'b', whose date is null.
const QString kQuery =
    QStringLiteral("select operacia, datum, to_date('05.03.2024 07:08','DD.MM.YYYY HH24:MI')"
                   " from logy order by operacia");

} // namespace

// Runs dates() once with each CursorDates mode.
void TestCentralCursor::dates_data()
{
    QTest::addColumn<bool>("storedText");
    QTest::newRow("as dates") << false;
    QTest::newRow("as stored text") << true;
}

void TestCentralCursor::dates()
{
    QFETCH(bool, storedText);
    CentralDbFixture fx;
    fx.execNative(QStringLiteral("insert into logy (partner, datum, operacia) values"
                                 " (1, '2024-03-05 00:00:00', 'a'), (1, null, 'b')"));
    CentralCursor cursor =
        fx.db().cursor(kQuery, {}, storedText ? CursorDates::AsStoredText : CursorDates::AsDateTime);
    QCOMPARE(cursor.columns().size(), 3);
    // Column 0 is text, so it is never a stored date. Columns 1 and 2 are flagged only in
    // stored-text mode, and this includes the value computed by to_date.
    QCOMPARE(cursor.isStoredDate(0), false);
    QCOMPARE(cursor.isStoredDate(1), storedText);
    QCOMPARE(cursor.isStoredDate(2), storedText);

    QVERIFY(cursor.next());
    const QVariantList first = cursor.row();
    QCOMPARE(first.at(0).toString(), QStringLiteral("a"));
    if (storedText) {
        // In stored-text mode both dates come back as 'YYYY-MM-DD HH:MM:SS' strings, so the
        // to_date value 07:08 gains ':00' seconds.
        QCOMPARE(first.at(1), QVariant(QStringLiteral("2024-03-05 00:00:00")));
        QCOMPARE(first.at(2), QVariant(QStringLiteral("2024-03-05 07:08:00")));
    } else {
        QCOMPARE(first.at(1), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
        QCOMPARE(first.at(2), QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8))));
    }
    QVERIFY(cursor.next());
    // A null date stays a null QVariant in either mode.
    QVERIFY(cursor.row().at(1).isNull());
    QVERIFY(!cursor.next());
    // After the last row, next() keeps returning false instead of starting again.
    QVERIFY(!cursor.next());
}

void TestCentralCursor::faultyQueryThrowsWithTheStatement()
{
    CentralDbFixture fx;
    const QString sql = QStringLiteral("select nie_je from logy");
    try {
        // The error is raised by cursor() itself, before any next(), and carries the exact
        // statement text.
        fx.db().cursor(sql, {}, CursorDates::AsStoredText);
        QFAIL("no error");
    } catch (const DbError &error) {
        QCOMPARE(error.statement(), sql);
        QVERIFY2(error.message().contains(QStringLiteral("nie_je")), qPrintable(error.message()));
    }
}

void TestCentralCursor::statementWithoutRowsRunsOnce()
{
    CentralDbFixture fx;
    CentralCursor cursor =
        fx.db().cursor(QStringLiteral("insert into logy (partner, operacia) values (1, 'x')"));
    QVERIFY(!cursor.next());
    // A count of exactly 1 shows that the insert ran once, even though next() was also called on
    // it.
    QCOMPARE(fx.db().query(QStringLiteral("select count(*) from logy")).value(0, 0).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestCentralCursor)
#include "tst_centralcursor.moc"
