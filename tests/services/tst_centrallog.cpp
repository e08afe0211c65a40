#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

class TestCentralLog : public QObject {
    Q_OBJECT

private slots:
    void rowsOfAUnit_data();
    void rowsOfAUnit();
    void partnerThatIsNotANumber();
};

void TestCentralLog::rowsOfAUnit_data()
{
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QStringList>("rows");

    const QString before = QStringLiteral("pred");
    const QString inside = QStringLiteral("v jednotke");
    const QString nested = QStringLiteral("vnorene");
    QTest::newRow("committed: written once") << true << QStringList{before, inside, nested};
    // The rollback took the rows with it; they are written again after it,
    // marked as undone, so the central log shows what was tried and that it
    // did not happen.
    const QString undone = QStringLiteral(" [vratene - neuskutocnene]");
    QTest::newRow("rolled back: written after the rollback, marked")
        << false << QStringList{before, inside + undone, nested + undone};
}

void TestCentralLog::rowsOfAUnit()
{
    QFETCH(bool, committed);
    QFETCH(QStringList, rows);

    ServicesFixture h;
    h.state.Partner = QStringLiteral("12345");
    h.services.Logovanie(QStringLiteral("pred"));
    {
        CentralDb::Transaction unit(h.db());
        h.services.Logovanie(QStringLiteral("v jednotke"));
        {
            CentralDb::Transaction inner(h.db());
            h.services.Logovanie(QStringLiteral("vnorene"));
            inner.commit();
        }
        if (committed)
            unit.commit();
    }

    QCOMPARE(h.centralLogTexts(), rows);
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestCentralLog::partnerThatIsNotANumber()
{
    // A shop identifier with letters in its partner part: the row is still
    // written (partner 0, the text kept), and nobody sees a database error.
    ServicesFixture h;
    h.state.Partner = QStringLiteral("A1B2C");
    h.services.Logovanie(QStringLiteral("Import"));

    QVERIFY(h.dialogs.shown.isEmpty());
    const SqlRows rows = h.fx.query(QStringLiteral("select partner, operacia from logy"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, 0), QStringLiteral("0"));
    QCOMPARE(rows.text(0, 1), QStringLiteral("Import [partner: A1B2C]"));
}

QTEST_GUILESS_MAIN(TestCentralLog)
#include "tst_centrallog.moc"
