// "zef synchro" through the main window, headless, with the partner stored
// in zef.ini and the shop's Oberon database on the test MariaDB server.

#include "app/widgets/TForm1.h"
#include "calc/SyncHarness.h"

#include <QDir>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

const QString kStart = QStringLiteral("Automat-Synchronizacia-Start");
const QString kEnd = QStringLiteral("Automat-Synchronizacia-End");

// The main window started with the job's arguments; true once it closed
// itself. exitCode: the program's exit code.
bool runJobWindow(SyncHarness &h, int *exitCode)
{
    QDir::setCurrent(h.dir.path());
    // Partner 12345, as the harness's rows are written.
    h.settings.saveIdentifikator(QStringLiteral("1627384950"));
    TForm1 form(h.services, {QStringLiteral("zef"), QStringLiteral("synchro")});
    form.show();
    if (!QTest::qWaitFor([&] { return form.isStartupFinished(); }))
        return false;
    const bool closed = QTest::qWaitFor([&] { return !form.isVisible(); });
    *exitCode = form.exitCode();
    return closed;
}

} // namespace

class TestSynchroJob : public QObject {
    Q_OBJECT

private slots:
    void storesStockAndSalesAndMovesBothMarks();
    void failureGoesToTheLogAndTheJobEnds();
};

void TestSynchroJob::storesStockAndSalesAndMovesBothMarks()
{
    SyncHarness h;
    h.addCentralCard(1, QStringLiteral("11111111"));
    h.addCentralCard(2, QStringLiteral("2222222222222"));
    const int card = h.addShopCard({QStringLiteral("11111111")}, 6);
    h.addShopCard({QStringLiteral("2222222222222")}, 2.5);
    // The views exist from an earlier run.
    h.run();
    h.setMark(QStringLiteral("KalkulaciaZasoby"), SyncHarness::text(h.serverNow.addDays(-1)));
    h.setMark(QStringLiteral("KalkulaciaPredaje"), SyncHarness::text(h.serverNow.addDays(-1)));
    h.shop.addBill(h.serverNow.addSecs(-60), {{card, 3}});
    QFile::remove(h.logPath());
    h.shop.exec(QStringLiteral("update SkladoveKarty00001 set MnozstvoZostatok = 5 where idnum = :i"),
                {{QStringLiteral("i"), card}});

    int exitCode = -1;
    QVERIFY(runJobWindow(h, &exitCode));

    QCOMPARE(exitCode, 0);
    QCOMPARE(h.centralStock(), (QStringList{"1=5", "2=2.5"}));
    QCOMPARE(h.centralSales(), QStringList{QStringLiteral("1:0=3")});
    QCOMPARE(h.mark(QStringLiteral("KalkulaciaZasoby")), h.movedMark());
    QCOMPARE(h.mark(QStringLiteral("KalkulaciaPredaje")), h.movedMark());
    const QStringList log = h.localLogTexts();
    QCOMPARE(log.first(), kStart);
    QCOMPARE(log.last(), kEnd);
    QVERIFY(log.contains(QStringLiteral("Synchronizacia udajov predaje - koniec")));
    QVERIFY(h.dialogs.shown.isEmpty());
    QVERIFY(h.centralLogTexts().endsWith(kEnd));
}

void TestSynchroJob::failureGoesToTheLogAndTheJobEnds()
{
    SyncHarness h;
    h.addCentralCard(1, QStringLiteral("11111111"));
    h.addShopCard({QStringLiteral("11111111")}, 6);
    h.setMark(QStringLiteral("KalkulaciaPosunDni"), QStringLiteral("pár"));
    const QString stockMark = h.mark(QStringLiteral("KalkulaciaZasoby"));

    int exitCode = -1;
    QVERIFY(runJobWindow(h, &exitCode));

    // The job still closes the program, and the scheduler learns it failed.
    QCOMPARE(exitCode, 1);
    QVERIFY(h.centralStock().isEmpty());
    QCOMPARE(h.mark(QStringLiteral("KalkulaciaZasoby")), stockMark);
    const QStringList log = h.localLogTexts();
    QCOMPARE(
        log.mid(log.size() - 2),
        (QStringList{QStringLiteral("Automat-Synchronizacia-Chyba: Synchronizácia sa nespustila: parameter "
                                    "KalkulaciaPosunDni má hodnotu \"pár\", ktorá nie je celý počet dní."),
                     kEnd}));
    QVERIFY(h.dialogs.shown.isEmpty());
    QVERIFY(h.centralLogTexts().endsWith(kEnd));
}

QTEST_MAIN(TestSynchroJob)
#include "tst_synchrojob.moc"
