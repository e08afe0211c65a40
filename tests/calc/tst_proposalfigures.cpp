// What the calculation page shows beside its proposal: the picture of a
// line (the days and values it draws) and the age of the synchronised
// figures.

#include "CalcHarness.h"

#include "calc/ProposalChart.h"
#include "calc/SyncAge.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

class TestProposalFigures : public QObject {
    Q_OBJECT

private slots:
    void chartDrawsTheDaysTheProposalCounts();
    void chartWithoutDays();
    void syncAge_data();
    void syncAge();
};

void TestProposalFigures::chartDrawsTheDaysTheProposalCounts()
{
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"), 6);
    h.card(2, QStringLiteral("Džús"));
    h.sold(1, 0, 3);   // today
    h.sold(1, 2, 5);   // two days ago
    h.sold(1, 13, 7);  // the first day of 14
    h.sold(1, 14, 11); // one day before the period: not drawn
    h.sold(2, 0, 40);  // another card

    const ProposalChartData data = ProposalChart(h.services).load(QStringLiteral("1"), 14, 8, 5);
    const QDate today = h.fx.clock().today();
    QCOMPARE(data.days.size(), 14);
    QCOMPARE(data.days.first(), today.addDays(-13));
    QCOMPARE(data.days.last(), today);
    QList<double> expected(14, 0);
    expected[13] = 3;
    expected[11] = 5;
    expected[0] = 7;
    QCOMPARE(data.sales, expected);
    QCOMPARE(data.zasoba, 8.0);
    QCOMPARE(data.minimum, 5.0);
    QCOMPARE(data.top(), 8.0);
}

void TestProposalFigures::chartWithoutDays()
{
    CalcHarness h;
    const ProposalChartData data = ProposalChart(h.services).load(QStringLiteral("1"), 0, 3, 2);
    QVERIFY(data.isEmpty());
    QCOMPARE(data.top(), 3.0);
}

void TestProposalFigures::syncAge_data()
{
    QTest::addColumn<QString>("zasoby");
    QTest::addColumn<QString>("predaje");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warn");
    // Now is 01.03.2024 10:00; a mark stands two hours before its run.
    QTest::newRow("this morning") << "2024-03-01 05:30:00"
                                  << "2024-03-01 05:31:10" << false
                                  << "Zásoby: 01.03.2024 07:30, predaje: 01.03.2024 07:31" << false;
    QTest::newRow("stock older than a day")
        << "2024-02-28 06:00:00"
        << "2024-03-01 05:31:10" << false << "Zásoby: 28.02.2024 08:00, predaje: 01.03.2024 07:31" << true;
    QTest::newRow("never synchronised") << ""
                                        << "" << false << "Zásoby: nikdy, predaje: nikdy" << true;
    QTest::newRow("just failed")
        << "2024-03-01 05:30:00"
        << "2024-03-01 05:31:10" << true
        << "Synchronizácia zlyhala – zásoby: 01.03.2024 07:30, predaje: 01.03.2024 07:31" << true;
    QTest::newRow("date alone") << "2024-03-01"
                                << "2024-03-01" << false
                                << "Zásoby: 01.03.2024 02:00, predaje: 01.03.2024 02:00" << false;
}

void TestProposalFigures::syncAge()
{
    QFETCH(QString, zasoby);
    QFETCH(QString, predaje);
    QFETCH(bool, failed);
    QFETCH(QString, text);
    QFETCH(bool, warn);
    const SyncAge age = zef::syncAge(zasoby, predaje, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), failed);
    QCOMPARE(age.text, text);
    QCOMPARE(age.warn, warn);
    QVERIFY(!age.hint.isEmpty());
}

QTEST_MAIN(TestProposalFigures)
#include "tst_proposalfigures.moc"
