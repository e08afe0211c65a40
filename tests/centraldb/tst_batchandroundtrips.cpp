// A statement run for many sets of values at once, and the round trips the
// central connection would make over the network, counted through the
// driver's seam on the embedded database.

#include "support/CentralDbFixture.h"
#include "support/RoundTripCounter.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The named binds :p, :v and :o are filled from one map per row by logRows.
const QString kInsert = QStringLiteral("insert into logy (partner, verzia, operacia) values (:p, :v, :o)");

// Partner is i and operacia is "riadok i". Odd rows get verzia "1.0" and even rows an empty
// QString, so row 0 checks that empty text is stored as NULL.
QList<QVariantMap> logRows(int count)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < count; ++i)
        rows.append({{QStringLiteral("p"), i},
                     {QStringLiteral("v"), i % 2 ? QStringLiteral("1.0") : QString()},
                     {QStringLiteral("o"), QStringLiteral("riadok %1").arg(i)}});
    return rows;
}

QStringList logTexts(CentralDbFixture &fx)
{
    // nvl turns a NULL verzia into the text 'NULL' so the comparison can see it. Ordering by
    // partner and operacia makes both fixtures' lists comparable.
    const SqlRows rows = fx.query(
        QStringLiteral("select partner, nvl(verzia,'NULL'), operacia from logy order by partner, operacia"));
    QStringList texts;
    for (int r = 0; r < rows.count(); ++r)
        texts << rows.text(r, 0) + u'|' + rows.text(r, 1) + u'|' + rows.text(r, 2);
    return texts;
}

} // namespace

class TestBatchAndRoundTrips : public QObject {
    Q_OBJECT
private slots:
    void batchDoesWhatSingleStatementsDo_data();
    void batchDoesWhatSingleStatementsDo();
    void failingSetOfValuesThrowsWithTheStatement();
    void roundTrips_data();
    void roundTrips();
};

void TestBatchAndRoundTrips::batchDoesWhatSingleStatementsDo_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("many") << 250;
}

void TestBatchAndRoundTrips::batchDoesWhatSingleStatementsDo()
{
    QFETCH(int, count);
    CentralDbFixture batched, single;
    // Both fixtures run the same batch, but with batching off every set of values goes out as its
    // own statement.
    single.db().setBatching(false);
    RoundTripCounter batchedTrips, singleTrips;
    batchedTrips.attach(batched.db());
    singleTrips.attach(single.db());

    QCOMPARE(batched.db().execBatch(kInsert, logRows(count)), count);
    QCOMPARE(single.db().execBatch(kInsert, logRows(count)), count);
    // The batched connection makes one round trip for any non-zero count and none for an empty
    // list. The single connection makes one trip per row, so 250 rows take 250.
    QCOMPARE(batchedTrips.count(), count == 0 ? 0 : 1);
    QCOMPARE(singleTrips.count(), count);

    QCOMPARE(logTexts(batched), logTexts(single));
    QCOMPARE(logTexts(batched).size(), count);
    // '' is stored as NULL, as by a single statement.
    if (count > 0)
        QVERIFY(logTexts(batched).first().contains(QStringLiteral("|NULL|")));
}

void TestBatchAndRoundTrips::failingSetOfValuesThrowsWithTheStatement()
{
    CentralDbFixture fx;
    // The trigger aborts the fourth set of values, partner 3, after partners 0 to 2 have been
    // inserted.
    fx.execNative(QStringLiteral("CREATE TRIGGER zlyhanie BEFORE INSERT ON logy WHEN NEW.partner = 3 BEGIN "
                                 "SELECT RAISE(ABORT, 'ORA-20001: zapis zlyhal'); END"));
    try {
        CentralDb::Transaction unit(fx.db());
        fx.db().execBatch(kInsert, logRows(5));
        unit.commit();
        QFAIL("the batch did not fail");
    } catch (const DbError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("ORA-20001")), qPrintable(error.message()));
        // statement() carries the batch's SQL text, not the values of the failing set.
        QCOMPARE(error.statement(), kInsert);
    }
    // The unit of work it ran in leaves nothing.
    QCOMPARE(logTexts(fx), QStringList());
}

void TestBatchAndRoundTrips::roundTrips_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("expected");

    // A fetch brings 10 rows here; the execution brings the first ones.
    QTest::newRow("statement") << "exec" << 0 << 1;
    QTest::newRow("query without rows") << "query" << 0 << 1;
    QTest::newRow("query of fewer rows than a fetch") << "query" << 9 << 1;
    QTest::newRow("query of a full fetch: one more asks for the end") << "query" << 10 << 2;
    QTest::newRow("query of 25 rows") << "query" << 25 << 3;
    QTest::newRow("cursor of 9 rows") << "cursor" << 9 << 1;
    QTest::newRow("cursor of 10 rows") << "cursor" << 10 << 2;
    QTest::newRow("cursor of 25 rows") << "cursor" << 25 << 3;
    // A unit costs a begin and a commit. A nested unit adds one savepoint, and the inner commit
    // makes no trip. A rollback on destruction takes the place of the commit.
    QTest::newRow("unit of work: begin, commit") << "unit" << 0 << 2;
    QTest::newRow("nested unit: a savepoint, no release") << "nested" << 0 << 3;
    QTest::newRow("unit rolled back") << "rollback" << 0 << 2;
}

void TestBatchAndRoundTrips::roundTrips()
{
    QFETCH(QString, what);
    QFETCH(int, rows);
    QFETCH(int, expected);
    CentralDbFixture fx;
    // The rows are inserted before the counter is attached, so only the statement under test is
    // counted.
    fx.db().execBatch(kInsert, logRows(rows));
    // 10 is the fetch size the counter uses to count the trips a query or cursor makes.
    RoundTripCounter counter(10);
    counter.attach(fx.db());

    const QString select = QStringLiteral("select partner from logy");
    if (what == QLatin1String("exec")) {
        fx.db().exec(QStringLiteral("delete from logy where partner < 0"));
    } else if (what == QLatin1String("query")) {
        QCOMPARE(fx.db().query(select).count(), rows);
    } else if (what == QLatin1String("cursor")) {
        CentralCursor cursor = fx.db().cursor(select);
        int read = 0;
        while (cursor.next())
            ++read;
        QCOMPARE(read, rows);
    } else if (what == QLatin1String("unit")) {
        CentralDb::Transaction unit(fx.db());
        unit.commit();
    } else if (what == QLatin1String("nested")) {
        CentralDb::Transaction outer(fx.db());
        {
            CentralDb::Transaction inner(fx.db());
            inner.commit();
        }
        outer.commit();
    } else {
        // The unit is destroyed without a commit, so it rolls back.
        CentralDb::Transaction unit(fx.db());
    }
    QCOMPARE(counter.count(), expected);
}

QTEST_GUILESS_MAIN(TestBatchAndRoundTrips)
#include "tst_batchandroundtrips.moc"
