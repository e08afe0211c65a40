/*
 * Runs the type "4" job, which brings the chain's sale prices from the cloud database onto the
 * shop's cards and promotion rules, and checks what it leaves behind. Each test builds a
 * PriceJobFixture, fills the shop (f.shop) and the cloud (f.cloud) with cards and rules, then
 * calls f.run() once and reads the outcome, the card texts, the report file, the recorded dialogs,
 * the files opened in the shell, the feedback window and both logs. All data must be in place
 * before f.run(). The feedback's onStep hook is the only way a test acts in the middle of a run.
 */
#include "PriceJobFixture.h"

#include "exports/PriceJobCommon.h"

#include <QTest>

#include <algorithm>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

// The chain's sale prices brought from the cloud onto the shop's cards and
// promotion rules.
class TestCloudPrices : public QObject {
    Q_OBJECT
private slots:
    // Each row sets the shop's column type and both prices, and says whether the card counts as
    // changed.
    void cardPriceComparedAsText_data();
    void cardPriceComparedAsText();
    void reportBlockAndMessage();
    void nothingChangedLeavesNoReport();
    void rulesOfPriorityUpTo50();
    void barcodeWithApostrophe();
    void badWarehouseNumberRunsNothing_data();
    void badWarehouseNumberRunsNothing();
    void unreachableCloudDeletesNothing();
    void linkSwitchedOffIsSaid();
    void missingFolderChangesNoPrice();
    void fullDiskChangesNoPrice();
    void lostConnectionKeepsReportAndRerunFinishes();
    void statementShownWithValues();
};

namespace {

// Fills only the barcode, name and both price 1 fields. The prices are QVariants so that a default
// QVariant gives a card whose price is NULL, as the "shop price NULL" row needs.
OberonDatabase::StockCard card(const QString &ean, const QVariant &withoutVat, const QVariant &withVat,
                               const QString &nazov = QStringLiteral("Tovar"))
{
    OberonDatabase::StockCard c;
    c.ean = ean;
    c.nazov = nazov;
    c.cenaPredajna1 = withoutVat;
    c.cenaPredajSDPH1 = withVat;
    return c;
}

} // namespace

// The shop's column type varies per row while the cloud keeps DECIMAL(15,2). With DECIMAL(15,3)
// the shop stores 1.99 as "1.990" against the cloud's "1.99", so the texts differ and the card is
// written even though the number is the same.
void TestCloudPrices::cardPriceComparedAsText_data()
{
    QTest::addColumn<QString>("shopType");
    QTest::addColumn<QVariant>("shopPrice");
    QTest::addColumn<QString>("cloudPrice");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same price") << "DECIMAL(15,2)" << QVariant("1.99") << "1.99" << false;
    // The texts differ, so the card is written again.
    QTest::newRow("1.990 against 1.99") << "DECIMAL(15,3)" << QVariant("1.99") << "1.99" << true;
    QTest::newRow("other price") << "DECIMAL(15,2)" << QVariant("2.49") << "1.99" << true;
    // A card without a price is no card the chain's price may overwrite.
    QTest::newRow("shop price NULL") << "DECIMAL(15,2)" << QVariant() << "1.99" << false;
}

void TestCloudPrices::cardPriceComparedAsText()
{
    QFETCH(QString, shopType);
    QFETCH(QVariant, shopPrice);
    QFETCH(QString, cloudPrice);
    QFETCH(bool, changed);
    // The true second argument goes with a cloud database, which is then used through f.cloud.
    PriceJobFixture f(QStringLiteral("4"), true);
    f.shop.setColumnType(QStringLiteral("SkladoveKarty00001"), QStringLiteral("CenaPredajSDPH1"), shopType);
    f.cloud->setColumnType(QStringLiteral("SkladoveKarty00001"), QStringLiteral("CenaPredajSDPH1"),
                           QStringLiteral("DECIMAL(15,2)"));
    // The card starts at 1.10 without VAT, so its price without VAT shows whether the job wrote
    // it: 1.6200 if written, 1.1000 if not.
    const int id = f.shop.addCard(card(QStringLiteral("|8580000000017|"), QStringLiteral("1.10"), shopPrice));
    f.cloud->addCard(card(QStringLiteral("|8580000000017|"), QStringLiteral("1.62"), cloudPrice));

    const exports::ExportOutcome outcome = f.run();
    QCOMPARE(outcome.status, Status::Done);
    // rows counts cards written. A report file is left and opened in the shell only when at least
    // one card changed.
    QCOMPARE(outcome.rows, changed ? 1 : 0);
    QCOMPARE(f.cardText(id, QStringLiteral("cenapredajna1")), changed ? "1.6200" : "1.1000");
    QCOMPARE(QFile::exists(f.report()), changed);
    QCOMPARE(f.x.h.shell.opened.size(), changed ? 1 : 0);
}

void TestCloudPrices::reportBlockAndMessage()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    // Both shop barcodes contain |8580000000017|, and the second also contains |123|. The cloud
    // card for |123| has 0.01 prices, so it changes neither card.
    f.shop.addCard(card(QStringLiteral("|8580000000017|"), QStringLiteral("2.03"), QStringLiteral("2.49")));
    // Two shop cards carry the barcode: both take the chain's price.
    f.shop.addCard(
        card(QStringLiteral("|8580000000017||123|"), QStringLiteral("2.03"), QStringLiteral("2.49")));
    f.cloud->addCard(card(QStringLiteral("|8580000000017|"), QStringLiteral("1.62"), QStringLiteral("1.99"),
                          "Čaj zelený"));
    // Prices of exactly 0.01 are no real prices of the chain.
    f.cloud->addCard(card(QStringLiteral("|123|"), QStringLiteral("0.01"), QStringLiteral("0.01")));

    // Both shop cards end at 1.62/1.99, yet the report, the subtitle and the status line count
    // one. The count follows the cloud cards applied, not the shop cards matched.
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.shop.texts(QStringLiteral("select concat(cenapredajna1,'/',CenaPredajSDPH1) from "
                                         "SkladoveKarty00001 order by idnum")),
             QStringList({"1.6200/1.9900", "1.6200/1.9900"}));
    QFile file(f.report());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte after the ANSI conversion. This covers the block's line endings and
    // its separator "------\n\r\r\n\r\n", and the shop's old price 2.4900 beside the chain's
    // 1.9900.
    QCOMPARE(file.readAll(),
             CodePage::toAnsi(QStringLiteral("Názov karty: Čaj zelený\r\nEAN: |8580000000017|\r\n"
                                             "Cena na SORBA centrále: 1.9900\r\n"
                                             "Cena u zákazníka AVU  : 2.4900\r\n"
                                             "------\n\r\r\n\r\n")));
    QCOMPARE(
        f.x.h.dialogs.texts(QStringLiteral("inform")),
        QStringList(QStringLiteral("Aktualizácia cien z SORBA Cloud je ukončená. Stlačením OK sa zobrazia "
                                   "zmeny cien vo Vašej databáze v prehľadovom súbore.")));
    QCOMPARE(f.x.h.shell.opened, QStringList(f.report()));
    QCOMPARE(f.x.feedback.title, QStringLiteral("Aktualizácia cien na kartách a akciách z SORBA Centrály"));
    QCOMPARE(f.x.feedback.subtitle, QStringLiteral("Počet sklad. kariet: 1"));
    QCOMPARE(f.x.feedback.status[2], QStringLiteral("Počet zmenených cien na kartách: 1"));
    QVERIFY(!f.x.feedback.visible);
    // The local log keeps the total of changed cards. The central log records "After delete:"
    // followed by the report path.
    const QStringList local = f.x.h.localLogTexts();
    QVERIFY(local.contains(QStringLiteral("Aktualizacia cien z Sorba Cloudu - pocet zmenenych kariet: 1")));
    QVERIFY(f.x.h.centralLogTexts().contains(QStringLiteral("After delete:") + f.report()));
}

// Prices already equal, so no card changes. The old report left from an earlier run is removed,
// and no dialog appears and nothing is opened. The running rule's item is still rewritten from
// 1.00/1.20 to the chain's 1.62/1.99.
void TestCloudPrices::nothingChangedLeavesNoReport()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    f.shop.addCard(card(QStringLiteral("|85800111|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    f.cloud->addCard(card(QStringLiteral("|85800111|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    const QDateTime now = MariaDbServer::now();
    f.shop.addSalePricing(QStringLiteral("Akcia"), 50, now.addDays(-3), now.addDays(3),
                          {{QStringLiteral("|85800111|"), QStringLiteral("1.00"), QStringLiteral("1.20")}});
    // A report from an earlier run, which the job must delete when it changes nothing.
    QFile old(f.report());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("stary prehlad");
    old.close();

    QCOMPARE(f.run().status, Status::Done);
    QVERIFY(!QFile::exists(f.report()));
    QCOMPARE(f.x.h.dialogs.shown, QStringList());
    QCOMPARE(f.x.h.shell.opened, QStringList());
    // The rule's item still takes the chain's prices.
    QCOMPARE(f.shop.texts(QStringLiteral("select concat(priceout_withoutvat,'/',priceout_withvat) from "
                                         "stock_extendedsalepricing_stockcarditems")),
             QStringList("1.6200/1.9900"));
}

// Of the five rules, only the expired one of priority 50 is deleted. The running 50, the 55, the
// expired 60 (priority above 50) and the undated 50 all stay. Items of the priority-50 rules take
// the chain's 1.99, while those of 55 and 60 keep 1.20.
void TestCloudPrices::rulesOfPriorityUpTo50()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    f.cloud->addCard(card(QStringLiteral("|85800111|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    const QDateTime now = MariaDbServer::now();
    const QList<OberonDatabase::PricingItem> item = {
        {QStringLiteral("|85800111|"), QStringLiteral("1.00"), QStringLiteral("1.20")}};
    const int expired =
        f.shop.addSalePricing(QStringLiteral("stara 50"), 50, now.addMonths(-9), now.addMonths(-7), item);
    const int running =
        f.shop.addSalePricing(QStringLiteral("dlha 50"), 50, now.addMonths(-9), now.addDays(5), item);
    const int p55 = f.shop.addSalePricing(QStringLiteral("55"), 55, now.addDays(-1), now.addDays(5), item);
    const int p60 =
        f.shop.addSalePricing(QStringLiteral("60"), 60, now.addMonths(-9), now.addMonths(-7), item);
    const int undated =
        f.shop.addSalePricing(QStringLiteral("bez datumu"), 50, QDateTime(), QDateTime(), item);

    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.shop.texts(QStringLiteral("select idnum from stock_extendedsalepricing order by idnum")),
             QStringList({QString::number(running), QString::number(p55), QString::number(p60),
                          QString::number(undated)}));
    QCOMPARE(f.shop.texts(QStringLiteral("select concat(IDNum_Parent,':',priceout_withvat) from "
                                         "stock_extendedsalepricing_stockcarditems order by IDNum")),
             QStringList({QStringLiteral("%1:1.9900").arg(running), QStringLiteral("%1:1.2000").arg(p55),
                          QStringLiteral("%1:1.2000").arg(p60), QStringLiteral("%1:1.9900").arg(undated)}));
    // The expired rule's id is named only to mark it. Its absence from the list above is the
    // check.
    Q_UNUSED(expired)
}

// The apostrophe in the barcode is doubled in the logged update, whose "like '%…%'" form lets one
// statement reach every card whose barcode text contains the cloud's. The card still receives
// 1.99.
void TestCloudPrices::barcodeWithApostrophe()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    const int id =
        f.shop.addCard(card(QStringLiteral("|12'45678|"), QStringLiteral("2"), QStringLiteral("2.49")));
    f.cloud->addCard(card(QStringLiteral("|12'45678|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH1")), QStringLiteral("1.9900"));
    QVERIFY(f.x.h.localLogTexts().contains(QStringLiteral(
        "Aktualizacia cien z Sorba Cloudu - Karta: Tovar,sql:update SkladoveKarty00001 set "
        "cenapredajna1='1.6200',CenaPredajSDPH1='1.9900',datetime_lastupdate_saleprices=sysdate() "
        "where ean like '%|12''45678|%'")));
}

// Each value is rejected before any work: empty, followed by ";" and more text, or a path.
void TestCloudPrices::badWarehouseNumberRunsNothing_data()
{
    QTest::addColumn<QString>("sklad");
    QTest::newRow("empty") << "";
    QTest::newRow("statement after it") << "00001;x";
    QTest::newRow("path") << "../1";
}

// A rejected ExternalDB_Sklad fails the run with one error naming the key. The expired rule is
// still there, so no deletion ran before the check.
void TestCloudPrices::badWarehouseNumberRunsNothing()
{
    QFETCH(QString, sklad);
    PriceJobFixture f(QStringLiteral("4"), true);
    f.x.h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), sklad);
    const QDateTime now = MariaDbServer::now();
    f.shop.addSalePricing(QStringLiteral("stara"), 50, now.addMonths(-9), now.addMonths(-7), {});
    QCOMPARE(f.run().status, Status::Failed);
    const QStringList errors = f.x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(QStringLiteral("ExternalDB_Sklad")));
    QCOMPARE(f.shop.value(QStringLiteral("select count(*) from stock_extendedsalepricing")).toInt(), 1);
}

// Port 1 leaves the cloud unreachable. The status is NotConnected rather than Failed, one inform
// dialog appears, and the expired rule is not deleted.
void TestCloudPrices::unreachableCloudDeletesNothing()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    f.x.h.fx.setIni(QStringLiteral("Sorba_Cloud_Port"), QStringLiteral("1"));
    const QDateTime now = MariaDbServer::now();
    f.shop.addSalePricing(QStringLiteral("stara"), 50, now.addMonths(-9), now.addMonths(-7), {});
    QCOMPARE(f.run().status, Status::NotConnected);
    QCOMPARE(f.shop.value(QStringLiteral("select count(*) from stock_extendedsalepricing")).toInt(), 1);
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("inform")).size(), 1);
}

// With the shop link switched off the job says so in one line and logs it,
// instead of the advice to restart the computer after a failed connection.
void TestCloudPrices::linkSwitchedOffIsSaid()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    f.x.h.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("0"));
    const int id =
        f.shop.addCard(card(QStringLiteral("|85800111|"), QStringLiteral("2"), QStringLiteral("2.49")));
    f.cloud->addCard(card(QStringLiteral("|85800111|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    QCOMPARE(f.run().status, Status::Failed);
    const QString said = QStringLiteral("Prepojenie na informačný systém predajne je vypnuté "
                                        "(ExternalDB_Use), ceny na kartách sa nezmenili.");
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")), QStringList{said});
    QVERIFY(f.x.h.dialogs.texts(QStringLiteral("inform")).isEmpty());
    // The logged line carries the overview number and the type before the same text the dialog
    // showed.
    QVERIFY(f.x.h.localLogTexts().contains(QStringLiteral("Prehlad c. %1 (typ 4): chyba: ").arg(f.kOverview) +
                                           said));
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH1")), QStringLiteral("2.4900"));
}

// The false third argument leaves the report folder missing. The job says so with the report path,
// shows one error, hides the feedback and keeps the card's price.
void TestCloudPrices::missingFolderChangesNoPrice()
{
    PriceJobFixture f(QStringLiteral("4"), true, false);
    const int id =
        f.shop.addCard(card(QStringLiteral("|85800111|"), QStringLiteral("2"), QStringLiteral("2.49")));
    f.cloud->addCard(card(QStringLiteral("|85800111|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    QCOMPARE(f.run().status, Status::Failed);
    QCOMPARE(
        f.x.h.dialogs.texts(QStringLiteral("inform")),
        QStringList(QStringLiteral("Neexistuje adresár na export štatistiky zmien cien: ") + f.report()));
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH1")), QStringLiteral("2.4900"));
    QVERIFY(!f.x.feedback.visible);
}

// With run(10) the job fails as on a full disk. One error is shown, the card keeps 2.49, and the
// report folder ends with no entries at all.
void TestCloudPrices::fullDiskChangesNoPrice()
{
    PriceJobFixture f(QStringLiteral("4"), true);
    const int id =
        f.shop.addCard(card(QStringLiteral("|85800111|"), QStringLiteral("2"), QStringLiteral("2.49")));
    f.cloud->addCard(card(QStringLiteral("|85800111|"), QStringLiteral("1.62"), QStringLiteral("1.99")));
    QCOMPARE(f.run(10).status, Status::Failed);
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH1")), QStringLiteral("2.4900"));
    QCOMPARE(f.x.entries(), QStringList());
}

// A first fixture runs uninterrupted as the reference. A second is cut during its second card,
// then run again, and must end with the same prices.
void TestCloudPrices::lostConnectionKeepsReportAndRerunFinishes()
{
    // Three cards to change; the line is lost while the second is processed.
    const auto fill = [](PriceJobFixture &f) {
        for (int i = 1; i <= 3; ++i) {
            // Card i gets barcode |8580000i| and the chain's prices 1.6i/1.9i, so each card's
            // result is distinct. For example, card 1 gets 1.61/1.91.
            const QString ean = QStringLiteral("|8580000%1|").arg(i);
            f.shop.addCard(
                card(ean, QStringLiteral("2"), QStringLiteral("2.49"), QStringLiteral("K%1").arg(i)));
            f.cloud->addCard(card(ean, QStringLiteral("1.6%1").arg(i), QStringLiteral("1.9%1").arg(i),
                                  QStringLiteral("K%1").arg(i)));
        }
    };
    const QString prices = QStringLiteral(
        "select concat(idnum,':',cenapredajna1,'/',CenaPredajSDPH1) from SkladoveKarty00001 order by idnum");
    PriceJobFixture whole(QStringLiteral("4"), true);
    fill(whole);
    QCOMPARE(whole.run().status, Status::Done);

    PriceJobFixture f(QStringLiteral("4"), true);
    fill(f);
    // onStep fires at each feedback step. Position 2 is the second card, so the connection drops
    // after card 1's unit has been committed.
    f.x.feedback.onStep = [&] {
        if (f.x.feedback.position == 2)
            f.killShopConnection();
    };
    // Stopped, not Failed: one card processed and written, with its report block, its log line and
    // an "interrupted" marker. Cards 2 and 3 keep 2.00/2.49.
    const exports::ExportOutcome broken = f.run();
    // The first card's change lasted: the run stopped, it did not write nothing.
    QCOMPARE(broken.status, Status::Stopped);
    QCOMPARE(broken.processed, 1);
    QCOMPARE(broken.rows, 1);
    QVERIFY(!f.x.feedback.visible);
    // A card's line is written once its unit lasted, never for the card
    // whose change was rolled back.
    const QStringList local = f.x.h.localLogTexts();
    const auto logged = [&local](const QString &card) {
        return std::any_of(local.begin(), local.end(), [&card](const QString &line) {
            return line.startsWith(QStringLiteral("Aktualizacia cien z Sorba Cloudu - Karta: ") + card +
                                   u',');
        });
    };
    QVERIFY(logged(QStringLiteral("K1")));
    QVERIFY(!logged(QStringLiteral("K2")));
    QVERIFY(local.contains(QStringLiteral("Aktualizacia cien z Sorba Cloudu - pocet zmenenych kariet: 1 "
                                          "(prerusene chybou)")));
    QCOMPARE(f.shop.texts(prices), QStringList({"1:1.6100/1.9100", "2:2.0000/2.4900", "3:2.0000/2.4900"}));
    const QString report = f.reportText();
    QVERIFY(report.startsWith(QStringLiteral("Názov karty: K1\r\n")));
    QVERIFY(!report.contains(QStringLiteral("Názov karty: K2")));
    QVERIFY(report.contains(QStringLiteral("Aktualizácia cien sa prerušila chybou")));
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);

    // The hook is cleared so the rerun is not cut again. The rerun must bring all three cards to
    // the reference run's prices.
    f.x.feedback.onStep = nullptr;
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.shop.texts(prices), whole.shop.texts(prices));
}

// Each :name is replaced by its quoted value with apostrophes doubled. :p1 does not match the
// start of :p1v, which takes '2'.
void TestCloudPrices::statementShownWithValues()
{
    QCOMPARE(exports::statementWithValues(QStringLiteral("set a=:p1,b=:p1v where c like :ean"),
                                          {{QStringLiteral("p1"), QStringLiteral("1")},
                                           {QStringLiteral("p1v"), QStringLiteral("2")},
                                           {QStringLiteral("ean"), QStringLiteral("%it's%")}}),
             QStringLiteral("set a='1',b='2' where c like '%it''s%'"));
}

QTEST_GUILESS_MAIN(TestCloudPrices)
#include "tst_cloudprices.moc"
