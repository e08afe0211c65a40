// Two programs on one embedded central database file (two PCs of a shop in a
// demo): while one holds the writer's lock, the other's write waits for it
// instead of failing, and readers are never blocked.

#include "support/CentralDbFixture.h"

#include <QProcess>
#include <QTest>

using namespace zef;
using zef::test::CentralDbFixture;

class TestTwoPrograms : public QObject {
    Q_OBJECT

private slots:
    void secondWriterWaitsForTheFirst();
};

void TestTwoPrograms::secondWriterWaitsForTheFirst()
{
    CentralDbFixture fx;
    fx.exec(QStringLiteral("insert into obj_l(id, partner) values (1, 12345)"));

    QProcess reader;
    QProcess writer;
    {
        CentralDb::Transaction transaction(fx.db());
        fx.exec(QStringLiteral("insert into obj_l(id, partner) values (2, 12345)"));

        reader.start(QStringLiteral(ZEF_CENTRALDB_TOOL), {QStringLiteral("sql"), fx.databaseFile(),
                                                          QStringLiteral("select count(*) from obj_l")});
        QVERIFY(reader.waitForFinished(20000));
        QCOMPARE(reader.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), QStringLiteral("COUNT(*)\n1\n"));

        writer.start(QStringLiteral(ZEF_CENTRALDB_TOOL),
                     {QStringLiteral("sql"), fx.databaseFile(),
                      QStringLiteral("insert into obj_l(id, partner) values (3, 23456)")});
        QVERIFY(writer.waitForStarted());
        QVERIFY(!writer.waitForFinished(1500)); // still waiting for the lock
        transaction.commit();
    }
    QVERIFY(writer.waitForFinished(20000));
    QCOMPARE(writer.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(writer.readAllStandardError()), QString());
    QCOMPARE(fx.query(QStringLiteral("select count(*) from obj_l")).firstText(), QStringLiteral("3"));
}

QTEST_GUILESS_MAIN(TestTwoPrograms)
#include "tst_twoprograms.moc"
