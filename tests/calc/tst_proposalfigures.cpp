// What the calculation page shows beside its proposal: the picture of a
// line (the days and values it draws) and the age of the synchronised
// figures.

#include "CalcHarness.h"

#include "calc/ProposalChart.h"
#include "calc/SyncAge.h"
#include "platform/RegionalFormat.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

// Each slot is a Qt Test case; a slot ending in _data feeds rows to the slot of the same name,
// which reads its columns by name with QFETCH.
class TestProposalFigures : public QObject {
    Q_OBJECT

private slots:
    void chartDrawsTheDaysTheProposalCounts();
    void chartWithoutDays();
    void chartTip_data();
    void chartTip();
    void syncAge_data();
    void syncAge();
};

// Card 1 has stock 6 and sales at 0, 2, 13 and 14 days back, while card 2 sells 40 today; only
// card 1's sales inside the 14-day period may reach the chart.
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

    // The arguments are the card key "1", a period of 14 days, stock 8 and minimum 5, as the
    // comparisons of zasoba and minimum below confirm.
    const ProposalChartData data = ProposalChart(h.services).load(QStringLiteral("1"), 14, 8, 5);
    const QDate today = h.fx.clock().today();
    QCOMPARE(data.days.size(), 14);
    QCOMPARE(data.days.first(), today.addDays(-13));
    QCOMPARE(data.days.last(), today);
    // Days run oldest first, so a sale n days back sits at index 13 − n: today is 13, two days
    // back is 11, thirteen days back is 0, and every other day of the period stays 0.
    QList<double> expected(14, 0);
    expected[13] = 3;
    expected[11] = 5;
    expected[0] = 7;
    QCOMPARE(data.sales, expected);
    QCOMPARE(data.zasoba, 8.0);
    QCOMPARE(data.minimum, 5.0);
    // Here top() equals the stock 8, which is above both the biggest daily sale 7 and the minimum
    // 5.
    QCOMPARE(data.top(), 8.0);
}

// With a period of 0 days the chart has no days, yet top() still reports the stock 3 rather than
// 0.
void TestProposalFigures::chartWithoutDays()
{
    CalcHarness h;
    const ProposalChartData data = ProposalChart(h.services).load(QStringLiteral("1"), 0, 3, 2);
    QVERIFY(data.isEmpty());
    QCOMPARE(data.top(), 3.0);
}

// The tip sums the daily sales over the period (1,5 × 2 = 3, 1,5 × 5 = 7,5), picks the Slovak word
// for days by the count (deň, dni, dní) and prints numbers with a decimal comma and no decimals on
// whole values.
void TestProposalFigures::chartTip_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("tip");
    // Sales of 1,5 a day; stock 12,25, minimum 3.
    QTest::newRow("one day") << 1 << "Predaj za 1 deň: 1,5 ks, zásoba: 12,25 ks, minimum: 3 ks";
    QTest::newRow("two days") << 2 << "Predaj za 2 dni: 3 ks, zásoba: 12,25 ks, minimum: 3 ks";
    QTest::newRow("five days") << 5 << "Predaj za 5 dní: 7,5 ks, zásoba: 12,25 ks, minimum: 3 ks";
}

void TestProposalFigures::chartTip()
{
    QFETCH(int, days);
    QFETCH(QString, tip);
    // The dates start at 1 March 2024 and never show in the tip; only their count and the sales
    // matter.
    ProposalChartData data;
    for (int i = 0; i < days; ++i) {
        data.days << QDate(2024, 3, 1).addDays(i);
        data.sales << 1.5;
    }
    data.zasoba = 12.25;
    data.minimum = 3;
    QCOMPARE(proposalChartTip(data, RegionalFormat(QLocale(QStringLiteral("sk_SK")))), tip);
    // Chart data with no days gives an empty tip.
    QCOMPARE(proposalChartTip({}, RegionalFormat(QLocale(QStringLiteral("sk_SK")))), QString());
}

// Declaring SyncSource as a metatype lets it be a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(SyncSource)

void TestProposalFigures::syncAge_data()
{
    QTest::addColumn<SyncSource>("source");
    QTest::addColumn<QString>("run"); // "" none, "ok", "failed", "unreachable"
    QTest::addColumn<QString>("zasoby");
    QTest::addColumn<QString>("predaje");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warn");
    const SyncSource oberon = SyncSource::Oberon;
    const SyncSource euroOffice = SyncSource::EuroOffice;
    // Now is 01.03.2024 10:00; a mark stands two hours before its run.
    QTest::newRow("Oberon marks of this morning")
        << oberon << ""
        << "2024-03-01 05:30:00"
        << "2024-03-01 05:31:10"
        << "Zásoby: 01.03.2024 07:30, predaje: 01.03.2024 07:31" << false;
    QTest::newRow("Oberon stock older than a day")
        << oberon << ""
        << "2024-02-28 06:00:00"
        << "2024-03-01 05:31:10"
        << "Zásoby: 28.02.2024 08:00, predaje: 01.03.2024 07:31" << true;
    QTest::newRow("Oberon never synchronised") << oberon << ""
                                               << ""
                                               << ""
                                               << "Zásoby: nikdy, predaje: nikdy" << true;
    // A mark that is a date alone is read as midnight, so after the two-hour shift it shows as
    // 02:00.
    QTest::newRow("Oberon date alone") << oberon << ""
                                       << "2024-03-01"
                                       << "2024-03-01"
                                       << "Zásoby: 01.03.2024 02:00, predaje: 01.03.2024 02:00" << false;
    // A failed run puts the failure sentence first and still lists both marks, and it warns
    // although the marks are fresh.
    QTest::newRow("Oberon just failed")
        << oberon << "failed"
        << "2024-03-01 05:30:00"
        << "2024-03-01 05:31:10"
        << "Synchronizácia zlyhala – zásoby: 01.03.2024 07:30, predaje: 01.03.2024 07:31" << true;
    // Unreachable is no exception, and is still no success.
    QTest::newRow("Oberon unreachable")
        << oberon << "unreachable"
        << "2024-03-01 05:30:00"
        << "2024-03-01 05:31:10"
        << "Synchronizácia zlyhala – zásoby: 01.03.2024 07:30, predaje: 01.03.2024 07:31" << true;
    // A partner whose marks are defaults only (never moved) is not warned
    // after a good run.
    QTest::newRow("Oberon good run, default marks") << oberon << "ok"
                                                    << "2020-01-01 00:00:00"
                                                    << ""
                                                    << "Zásoby a predaje: 01.03.2024 10:00" << false;
    // With a good run and empty marks, the text gives the time passed in as now, 10:00, for stock
    // and sales together.
    QTest::newRow("EuroOffice good run") << euroOffice << "ok"
                                         << ""
                                         << ""
                                         << "Zásoby a predaje: 01.03.2024 10:00" << false;
    QTest::newRow("EuroOffice failed") << euroOffice << "failed"
                                       << ""
                                       << ""
                                       << "Synchronizácia zlyhala" << true;
    // Without any run, EuroOffice gives a text with no time and no warning.
    QTest::newRow("EuroOffice without a run") << euroOffice << ""
                                              << ""
                                              << ""
                                              << "Zásoby a predaje: z poslednej synchronizácie" << false;
    QTest::newRow("no shop link") << SyncSource::None << ""
                                  << ""
                                  << ""
                                  << "Zásoby a predaje: bez prepojenia na systém predajne" << false;
}

// Each row's run word becomes a SyncRun: ran for any non-empty word, failed only for "failed",
// notConnected only for "unreachable", two phases done only for "ok"; branchSelected follows ran.
void TestProposalFigures::syncAge()
{
    QFETCH(SyncSource, source);
    QFETCH(QString, run);
    QFETCH(QString, zasoby);
    QFETCH(QString, predaje);
    QFETCH(QString, text);
    QFETCH(bool, warn);
    SyncRun done;
    done.ran = !run.isEmpty();
    done.failed = run == QLatin1String("failed");
    done.report.branchSelected = done.ran;
    done.report.notConnected = run == QLatin1String("unreachable");
    done.report.phasesDone = run == QLatin1String("ok") ? 2 : 0;
    // The clock is fixed at 1 March 2024 10:00, the now every expected text is measured from.
    const SyncAge age =
        zef::syncAge(source, done, zasoby, predaje, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    QCOMPARE(age.text, text);
    QCOMPARE(age.warn, warn);
    // Every row, warned or not, must come with a non-empty hint.
    QVERIFY(!age.hint.isEmpty());
}

QTEST_MAIN(TestProposalFigures)
#include "tst_proposalfigures.moc"
