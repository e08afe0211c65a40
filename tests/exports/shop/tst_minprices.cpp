/*
 * Runs the type "7" job and checks its results. For each card of the latest promotion, the job
 * writes the lowest sale price of the 30 days before the reference rule began into CenaPredajSDPH4
 * and sets CenaPredajna4 to 0. When no sale counts, or the minimum reads 0, price 1 with VAT is
 * used instead. The helpers place cards, sales and a promotion relative to kReferenceDay. Each
 * test then calls f.run() and reads the cards, the zmeny.txt report, the zmeny-audit.txt audit,
 * the zef_min_cena views, the dialogs and both logs. Expired flyer rules are deleted on the way. A
 * run cut inside its unit undoes every card and keeps the previous files.
 */
#include "PriceJobFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

// The lowest price of the 30 days before the latest promotion began, written
// as each promoted card's fourth sale price; the report keeps the block the
// shops' tools read, the audit trail beside it says how each price came about.
class TestMinPrices : public QObject {
    Q_OBJECT
private slots:
    void minimumOfTheWindow_data();
    void minimumOfTheWindow();
    void flyerRulesOfOldDeleted();
    void noCardInPromotionTouchesNoReport();
    void overlappingBarcodesKeepTheirOwnMinimum();
    void noReferenceRuleGivesRegularPrice();
    void referenceRuleOfTheHighestId();
    void missingFolderChangesNoCard();
    void fullDiskChangesNoCard();
    void lostConnectionUndoesAllAndRerunFinishes();
};

namespace {

// The day the default promotion begins, counted in server days from today: five days ago. Sale
// days in the movement specs count from this day.
constexpr int kReferenceDay = -5;

// The old fourth prices 3.50/2.80 make any write visible. c1 is the fallback price when no sale
// counts. Returns the card's id.
int promotedCard(PriceJobFixture &f, const QString &ean, const QString &c1 = QStringLiteral("2.99"),
                 const QString &nazov = QStringLiteral("Tovar"))
{
    OberonDatabase::StockCard card;
    card.ean = ean;
    card.nazov = nazov;
    card.cenaPredajSDPH1 = c1;
    card.extra = {{QStringLiteral("CenaPredajSDPH4"), QStringLiteral("3.50")},
                  {QStringLiteral("CenaPredajna4"), QStringLiteral("2.80")}};
    return f.shop.addCard(card);
}

// "days:quantity:price:book" separated by ";", days counted from the
// reference date (0 = the moment the promotion began).
void addMovements(PriceJobFixture &f, int card, const QString &spec)
{
    // For example, "-10:1:2.49:3" records one piece at 2.49 in book 3 on the day 10 days before
    // the promotion began, which is 15 days before today.
    const QDateTime reference = PriceJobFixture::serverDay(kReferenceDay);
    // SkipEmptyParts lets an empty spec add no movement, as the "no sale" row needs.
    for (const QString &one : spec.split(u';', Qt::SkipEmptyParts)) {
        const QStringList p = one.split(u':');
        OberonDatabase::Movement m;
        m.idSkladKarta = card;
        m.datum = reference.addDays(p.at(0).toInt());
        m.mnozstvoVydaj = p.at(1);
        m.cenaSDPHBezZlavy = p.at(2);
        m.idZKnihy = p.at(3).toInt();
        f.shop.addMovement(m);
    }
}

// Priority 50, running from beginDay until 10 days ahead. Each barcode becomes an item priced
// 1/1.2. Returns the rule's idnum.
int addPromotion(PriceJobFixture &f, const QStringList &barcodes, int beginDay = kReferenceDay,
                 const QString &name = QStringLiteral("Leták S 7"))
{
    QList<OberonDatabase::PricingItem> items;
    for (const QString &code : barcodes)
        items.append({code, QStringLiteral("1"), QStringLiteral("1.2")});
    return f.shop.addSalePricing(name, 50, PriceJobFixture::serverDay(beginDay),
                                 PriceJobFixture::serverDay(10), items);
}

} // namespace

// Each row gives the sales, the expected fourth price and the audit line naming how the minimum
// came about. A %1 in that line is filled with the day of the minimum.
void TestMinPrices::minimumOfTheWindow_data()
{
    QTest::addColumn<QString>("movements");
    QTest::addColumn<QString>("c4");
    QTest::addColumn<QString>("minimumLine");
    // Sales at -10 (2.49) and -5 (2.29) fall inside the window. The 1.99 on day 1 is after the
    // start and does not count, so the minimum is 2.29 on day -5.
    QTest::newRow("lowest inside the window")
        << "-10:1:2.49:3;-5:1:2.29:3;1:1:1.99:3"
        << "2.2900" << QStringLiteral("  predaj dňa %1, najnižšia cena: 2.29  <- minimum");
    // Days rounded to the same cent: the first of them holds the minimum.
    QTest::newRow("lowest cent on two days")
        << "-8:1:2.294:3;-4:1:2.291:3;-2:1:2.50:3"
        << "2.2900" << QStringLiteral("  predaj dňa %1, najnižšia cena: 2.29  <- minimum");
    // Three pieces for 6.00 give 2.00 a piece, so the price is taken per piece.
    QTest::newRow("price of several pieces")
        << "-3:3:6.00:3"
        << "2.0000" << QStringLiteral("  predaj dňa %1, najnižšia cena: 2.00  <- minimum");
    // Day 0 (the start) and day -30 are both excluded. Only day -1's 2.50 counts.
    QTest::newRow("both bounds outside")
        << "0:1:1.00:3;-30:1:1.00:3;-1:1:2.50:3"
        << "2.5000" << QStringLiteral("  predaj dňa %1, najnižšia cena: 2.50  <- minimum");
    // The 1.00 sale in book 1 is ignored; only book 3's 2.40 counts.
    QTest::newRow("other books do not count")
        << "-2:1:1.00:1;-2:1:2.40:3"
        << "2.4000" << QStringLiteral("  predaj dňa %1, najnižšia cena: 2.40  <- minimum");
    // No sale in the window, so the fourth price falls back to price 1 with VAT, 2.99.
    QTest::newRow("no sale") << ""
                             << "2.9900"
                             << QStringLiteral(
                                    "  bez predajov v období: použitá predajná cena s DPH (Cena1)");
    // 0.001 reads as 0, which also falls back to 2.99.
    QTest::newRow("minimum reads 0") << "-2:1:0.001:3"
                                     << "2.9900"
                                     << QStringLiteral(
                                            "  najnižšia cena je 0: použitá predajná cena s DPH (Cena1)");
}

void TestMinPrices::minimumOfTheWindow()
{
    QFETCH(QString, movements);
    QFETCH(QString, c4);
    QFETCH(QString, minimumLine);
    PriceJobFixture f(QStringLiteral("7"));
    const int id =
        promotedCard(f, QStringLiteral("|85800001|"), QStringLiteral("2.99"), QStringLiteral("Čaj"));
    addPromotion(f, {QStringLiteral("|85800001|")});
    addMovements(f, id, movements);

    const exports::ExportOutcome outcome = f.run();
    QCOMPARE(outcome.status, Status::Done);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH4")), c4);
    // The fourth price without VAT goes from 2.80 to 0.
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajna4")), QStringLiteral("0.0000"));

    // The report prints a computed minimum with two decimals but the fallback as stored. For
    // example, c4 "2.2900" gives "2.29", while both fallback rows give "2.9900".
    const QString m = c4.startsWith(QStringLiteral("2.99")) ? QStringLiteral("2.9900") : c4.left(4);
    // The report holds the four-line block and nothing else.
    QCOMPARE(f.reportText(),
             QStringLiteral("Názov karty: Čaj\r\nEAN: |85800001|\r\nPredajná cena s DPH (Cena1): "
                            "2.9900\r\nPrepočítaná min. cena za 30 dní dozadu  : ") +
                 m + QStringLiteral("\r\n------\n\r\r\n"));
    const QString audit = f.auditText();
    QVERIFY2(audit.contains(QStringLiteral("Názov karty: Čaj\r\nEAN: |85800001|\r\nPôvodná cena 4 s DPH: "
                                           "3.5000\r\n")),
             qPrintable(audit));
    // The marked day is the day of the minimum the card received.
    const QString minimumDay = PriceJobFixture::serverDay(kReferenceDay)
                                   .addDays(movements.startsWith(QStringLiteral("-10"))  ? -5
                                            : movements.startsWith(QStringLiteral("-8")) ? -8
                                            : movements.startsWith(QStringLiteral("0:")) ? -1
                                            : movements.startsWith(QStringLiteral("-3")) ? -3
                                                                                         : -2)
                                   .toString(QStringLiteral("yyyy-MM-dd"));
    const QString expected = minimumLine.contains(u'%') ? minimumLine.arg(minimumDay) : minimumLine;
    QVERIFY2(audit.contains(expected + QStringLiteral("\r\n")), qPrintable(audit));
    QVERIFY(audit.startsWith(QStringLiteral("Referenčná akcia: id ")));
    // The audit's block closes with "------\r\n", unlike the report's separator.
    QVERIFY(audit.endsWith(QStringLiteral("  nová cena 4 s DPH: ") + m + QStringLiteral("\r\n------\r\n")));
    QCOMPARE(
        f.x.h.dialogs.texts(QStringLiteral("inform")),
        QStringList(QStringLiteral("Prepočet minim. cien 30 dní dozadu je ukončený. Stlačením OK sa zobrazí "
                                   "prehľad jednotlivých položiek a prepočítaných cien vo Vašej databáze.")));
    QCOMPARE(f.x.h.shell.opened, QStringList(f.report()));
    QCOMPARE(f.x.feedback.title, QStringLiteral("Aktualizácia minimálnych predajných cien za 30 dní dozadu"));
}

// All three rules have items. Of the two expired ones, only the one named "Leták S 12" is deleted,
// together with its items. The expired "Iná akcia" and the running "Leták S 13" stay.
void TestMinPrices::flyerRulesOfOldDeleted()
{
    PriceJobFixture f(QStringLiteral("7"));
    const QDateTime now = MariaDbServer::now();
    const QList<OberonDatabase::PricingItem> item = {{QStringLiteral("|1|"), 1, 1}};
    f.shop.addSalePricing(QStringLiteral("Leták S 12"), 50, now.addMonths(-9), now.addMonths(-7), item);
    const int other =
        f.shop.addSalePricing(QStringLiteral("Iná akcia"), 50, now.addMonths(-9), now.addMonths(-7), item);
    const int running =
        f.shop.addSalePricing(QStringLiteral("Leták S 13"), 50, now.addMonths(-9), now.addDays(3), item);
    f.run();
    QCOMPARE(f.shop.texts(QStringLiteral("select idnum from stock_extendedsalepricing order by idnum")),
             QStringList({QString::number(other), QString::number(running)}));
    QCOMPARE(f.shop.texts(QStringLiteral("select IDNum_Parent from stock_extendedsalepricing_stockcarditems "
                                         "order by IDNum_Parent")),
             QStringList({QString::number(other), QString::number(running)}));
}

// No promotion holds the card. The run is Done but leaves the old report untouched and writes no
// audit. It explains itself in one dialog and in both logs, and never shows the feedback.
void TestMinPrices::noCardInPromotionTouchesNoReport()
{
    PriceJobFixture f(QStringLiteral("7"));
    promotedCard(f, QStringLiteral("|85800001|"));
    QFile old(f.report());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("stary prehlad");
    old.close();

    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(ExportHarness::read(f.report()), QByteArray("stary prehlad"));
    QCOMPARE(f.x.entries(), QStringList(QStringLiteral("zmeny.txt")));
    QCOMPARE(
        f.x.h.dialogs.texts(QStringLiteral("inform")),
        QStringList(QStringLiteral("Prepočet minim. cien za posledných 30 dní nie je možný, nakoľko sa v "
                                   "programe AVU/Oberon v module rozšírenej cenotvorby pravdepodobne "
                                   "nenašli dátumovo platné akcie.")));
    const QString line = QStringLiteral(
        "Prepocet min. cien sa spustil, ale v Oberone zrejme nie su ziadne akcie s tovarmi pre prepocet.");
    QVERIFY(f.x.h.localLogTexts().contains(line));
    QVERIFY(f.x.h.centralLogTexts().contains(line));
    QCOMPARE(f.x.feedback.shown, 0);
}

// Card b's barcode text contains card a's, and one barcode is empty. Each card must still get its
// own sale's minimum (1.50, 2.50, 0.50), and the card outside the promotion keeps 3.50. A second
// run must change nothing.
void TestMinPrices::overlappingBarcodesKeepTheirOwnMinimum()
{
    PriceJobFixture f(QStringLiteral("7"));
    const int a = promotedCard(f, QStringLiteral("|85800001|"));
    const int b = promotedCard(f, QStringLiteral("|85800001||85800002|"));
    // An empty barcode text (not NULL): under a "like" it would match every card.
    const int noBarcode = promotedCard(f, QStringLiteral(""));
    const int outside = promotedCard(f, QStringLiteral("|85800009|"));
    addPromotion(f,
                 {QStringLiteral("|85800001|"), QStringLiteral("|85800001||85800002|"), QStringLiteral("")});
    addMovements(f, a, QStringLiteral("-2:1:1.50:3"));
    addMovements(f, b, QStringLiteral("-2:1:2.50:3"));
    addMovements(f, noBarcode, QStringLiteral("-2:1:0.50:3"));

    const QString prices = QStringLiteral("select concat(idnum,':',CenaPredajSDPH4) from SkladoveKarty00001 "
                                          "order by idnum");
    QCOMPARE(f.run().status, Status::Done);
    const QStringList first = f.shop.texts(prices);
    QCOMPARE(first, QStringList({QStringLiteral("%1:1.5000").arg(a), QStringLiteral("%1:2.5000").arg(b),
                                 QStringLiteral("%1:0.5000").arg(noBarcode),
                                 QStringLiteral("%1:3.5000").arg(outside)}));
    f.run();
    QCOMPARE(f.shop.texts(prices), first);
}

// The only dated rule began seven months ago and the other has no dates, so no rule qualifies. The
// card takes price 1 (1.79) even though it sold at 1.00.
void TestMinPrices::noReferenceRuleGivesRegularPrice()
{
    PriceJobFixture f(QStringLiteral("7"));
    const int id = promotedCard(f, QStringLiteral("|85800001|"), QStringLiteral("1.79"));
    // Running, but begun more than six months ago; another rule without dates.
    f.shop.addSalePricing(QStringLiteral("dlha"), 50, MariaDbServer::now().addMonths(-7),
                          PriceJobFixture::serverDay(30), {{QStringLiteral("|85800001|"), 1, 1}});
    f.shop.addSalePricing(QStringLiteral("bez datumu"), 50, QDateTime(), QDateTime(), {});
    addMovements(f, id, QStringLiteral("-2:1:1.00:3"));
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH4")), QStringLiteral("1.7900"));
    QVERIFY(f.auditText().startsWith(QStringLiteral("Referenčná akcia: žiadna akcia nezačala")));
}

// The reference rule is the one of the highest id among the rules begun in
// the last six months: not the one of the highest idnum, nor the one begun
// last. Its window decides the minimum; the first view holds it as well.
void TestMinPrices::referenceRuleOfTheHighestId()
{
    // byId is created first but is given id 30. later has a higher idnum, begins four days after
    // byId and is given id 10. The reference must still be byId.
    PriceJobFixture f(QStringLiteral("7"));
    const int id = promotedCard(f, QStringLiteral("|85800001|"));
    const int byId =
        addPromotion(f, {QStringLiteral("|85800001|")}, kReferenceDay, QStringLiteral("Leták 4"));
    const int later = addPromotion(f, {}, kReferenceDay + 4, QStringLiteral("Leták 5"));
    QVERIFY(later > byId);
    f.shop.exec(QStringLiteral("update stock_extendedsalepricing set id = 30 where idnum = :i"),
                {{QStringLiteral("i"), byId}});
    f.shop.exec(QStringLiteral("update stock_extendedsalepricing set id = 10 where idnum = :i"),
                {{QStringLiteral("i"), later}});
    // Inside the reference window only 2.49; 1.99 was sold after the
    // reference rule began, inside the later rule's window.
    addMovements(f, id, QStringLiteral("-10:1:2.49:3;2:1:1.99:3"));

    // Only day -10's 2.49 lies in byId's window, so the fourth price and the zef_min_cena_30days
    // view both hold 2.49.
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH4")), QStringLiteral("2.4900"));
    QVERIFY2(f.auditText().startsWith(QStringLiteral("Referenčná akcia: id 30, názov: Leták 4")),
             qPrintable(f.auditText()));
    QCOMPARE(f.shop.texts(QStringLiteral("select concat(sk_idnum, ':', min_cena) from zef_min_cena_30days")),
             QStringList{QStringLiteral("%1:2.49").arg(id)});

    // Each step says in both logs when it began and ended.
    const QString prefix = QStringLiteral("Aktualizacia Min cien 30 dni dozadu - ");
    const QStringList both = {
        prefix + QStringLiteral("Vymaz starsich uz neplatnych akcii 6 mesiacov dozadu - start"),
        prefix + QStringLiteral("Vymaz starsich uz neplatnych akcii 6 mesiacov dozadu - koniec"),
        prefix + QStringLiteral("Vlozenie views - start"),
        prefix + QStringLiteral("Vlozenie views - koniec"),
        QStringLiteral("Aktualizacia cien C_4 - start, pocet kariet:1"),
        QStringLiteral("Nazov suboru:") + f.report(),
        QStringLiteral("Prepocet min. cien 30 dni dozadu - koniec")};
    const QStringList local = f.x.h.localLogTexts();
    const QStringList central = f.x.h.centralLogTexts();
    // Each line must sit in the local log after the previous one; a missing line gives -1 and
    // fails. The central log need only contain each line.
    qsizetype last = -1;
    for (const QString &line : both) {
        QVERIFY2(central.contains(line), qPrintable(line));
        const qsizetype at = local.indexOf(line);
        QVERIFY2(at > last, qPrintable(line + QStringLiteral(" | ") + local.join(u'|')));
        last = at;
    }
    // The report's "After delete:" line goes only to the local log here.
    QVERIFY(local.contains(QStringLiteral("After delete:") + f.report()));
    QVERIFY(!central.contains(QStringLiteral("After delete:") + f.report()));
}

// The false third argument leaves the folder missing. The inform dialog names the path, and the
// card keeps 3.5000.
void TestMinPrices::missingFolderChangesNoCard()
{
    PriceJobFixture f(QStringLiteral("7"), false, false);
    const int id = promotedCard(f, QStringLiteral("|85800001|"));
    addPromotion(f, {QStringLiteral("|85800001|")});
    QCOMPARE(f.run().status, Status::Failed);
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("inform")),
             QStringList(QStringLiteral("Neexistuje adresár na export minimálnych cien za 30 dní: ") +
                         f.report()));
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH4")), QStringLiteral("3.5000"));
}

// run(100) fails the job as on a full disk: one error, the card unchanged and no file left in the
// folder.
void TestMinPrices::fullDiskChangesNoCard()
{
    PriceJobFixture f(QStringLiteral("7"));
    const int id = promotedCard(f, QStringLiteral("|85800001|"));
    addPromotion(f, {QStringLiteral("|85800001|")});
    QCOMPARE(f.run(100).status, Status::Failed);
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH4")), QStringLiteral("3.5000"));
    QCOMPARE(f.x.entries(), QStringList());
}

void TestMinPrices::lostConnectionUndoesAllAndRerunFinishes()
{
    // More cards than one statement writes, so cards are already written
    // inside the unit when the line is lost.
    constexpr int kCards = 1100;
    const auto fill = [](PriceJobFixture &f) {
        QStringList codes;
        for (int i = 1; i <= kCards; ++i) {
            // For example, i = 12 gives |80000012|.
            const QString code = QStringLiteral("|8%1|").arg(i, 7, 10, QLatin1Char('0'));
            codes << code;
            OberonDatabase::StockCard card;
            // idnum is set to i so addMovements can use i as the card's id.
            card.idnum = i;
            card.ean = code;
            card.cenaPredajSDPH1 = QStringLiteral("2.99");
            card.extra = {{QStringLiteral("CenaPredajSDPH4"), QStringLiteral("3.50")}};
            f.shop.addCard(card);
            // The sale price is 1 + (i % 97) / 100 with two decimals. For example, i = 12 gives
            // 1.12 and i = 97 gives 1.00.
            addMovements(f, i, QStringLiteral("-2:1:%1:3").arg(1 + i % 97 / 100.0, 0, 'f', 2));
        }
        addPromotion(f, codes);
    };
    const QString prices =
        QStringLiteral("select concat(idnum,':',CenaPredajSDPH4) from SkladoveKarty00001 order by idnum");
    PriceJobFixture whole(QStringLiteral("7"));
    fill(whole);
    QCOMPARE(whole.run().status, Status::Done);

    PriceJobFixture f(QStringLiteral("7"));
    fill(f);
    const QStringList before = f.shop.texts(prices);
    // The previous run's files stay whole until this run's replace them.
    for (const QString &path : {f.report(), f.audit()}) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stary prehlad");
    }
    f.x.feedback.onStep = [&] {
        // At position 1050 most cards are already written inside the unit when the connection
        // drops.
        if (f.x.feedback.position == 1050)
            f.killShopConnection();
    };
    // Failed, and every card is back to its prior price. The old report and audit are still whole,
    // and the folder holds only those two files.
    QCOMPARE(f.run().status, Status::Failed);
    QVERIFY(!f.x.feedback.visible);
    QCOMPARE(f.shop.texts(prices), before);
    QCOMPARE(ExportHarness::read(f.report()), QByteArray("stary prehlad"));
    QCOMPARE(ExportHarness::read(f.audit()), QByteArray("stary prehlad"));
    QCOMPARE(f.x.entries(), QStringList({QStringLiteral("zmeny-audit.txt"), QStringLiteral("zmeny.txt")}));
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);

    f.x.feedback.onStep = nullptr;
    // The rerun must match the uninterrupted run in the prices, the report and the audit.
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.shop.texts(prices), whole.shop.texts(prices));
    QCOMPARE(f.reportText(), whole.reportText());
    QCOMPARE(f.auditText(), whole.auditText());
}

QTEST_GUILESS_MAIN(TestMinPrices)
#include "tst_minprices.moc"
