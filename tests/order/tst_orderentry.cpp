/*
 * Drives OrderEntry::VlozTovarDoObj, which takes a kod_id and the entered quantity as text and
 * writes, replaces or deletes the partner's item in obj. The working order is then read back
 * through OrderHarness. Cases cover rounding up to whole packages, replacing an earlier quantity,
 * packaging items that hold the sum of their goods, and refusal of the packaging card itself.
 * Others cover the allowed-goods list, unorderable cards that are only logged, online prices
 * recomputed on each change, and entries that are not whole numbers, which throw and leave the
 * order as it was.
 */
#include "OrderHarness.h"
#include "order/OrderEntry.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

// Adding goods to the working order: packages, deposit packaging, allowed
// goods, goods no longer orderable, online prices.
class TestOrderEntry : public QObject {
    Q_OBJECT

private slots:
    void quantityRules_data();
    void quantityRules();
    void sameGoodsAgainReplacesQuantity();
    void depositPackagingFollowsItsGoods();
    void depositPackagingItselfIsRefused();
    void allowedGoodsOnly_data();
    void allowedGoodsOnly();
    void goodsNoLongerOrderableAreLoggedSilently();
    void anyCardConditionTakesUnorderableGoodsByThePiece();
    void onlinePricesAreFetchedForEveryChange();
    void quantityThatIsNoWholeNumberChangesNothing();
};

// Each row gives the card's vb and predajNaVb, the PocetKsZadanimVB parameter, whether entry comes
// from a calculation, the entered text and the expected quantity. With sale by packages, pieces
// round up to a multiple of vb: 7 with vb 6 is 2 packages, so 12 pieces.
void TestOrderEntry::quantityRules_data()
{
    QTest::addColumn<double>("vb");
    QTest::addColumn<int>("predajNaVb");
    QTest::addColumn<QString>("pocetKsZadanimVB");
    QTest::addColumn<bool>("fromCalculation");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("ordered"); // "" = no item

    QTest::newRow("packages of 6: 4 -> 6") << 6.0 << 1 << "0" << false << "4"
                                           << "6";
    QTest::newRow("packages of 6: 6 -> 6") << 6.0 << 1 << "0" << false << "6"
                                           << "6";
    QTest::newRow("packages of 6: 7 -> 12") << 6.0 << 1 << "0" << false << "7"
                                            << "12";
    QTest::newRow("packages of 6: 12 -> 12") << 6.0 << 1 << "0" << false << "12"
                                             << "12";
    QTest::newRow("packages of 6: 0 removes") << 6.0 << 1 << "0" << false << "0"
                                              << "";
    // With PocetKsZadanimVB 1 the entry counts packages, so 2 × 6 = 12. Goods sold by the piece
    // ignore the parameter.
    QTest::newRow("packages entered: 2 -> 12") << 6.0 << 1 << "1" << false << "2"
                                               << "12";
    QTest::newRow("packages entered, by the piece: 2 -> 2") << 6.0 << 0 << "1" << false << "2"
                                                            << "2";
    // Entry from a calculation counts pieces even when the parameter says packages, so 7 still
    // rounds to 12.
    QTest::newRow("calculation counts pieces: 7 -> 12") << 6.0 << 1 << "1" << true << "7"
                                                        << "12";
    QTest::newRow("by the piece: 7 -> 7") << 6.0 << 0 << "0" << false << "7"
                                          << "7";
    QTest::newRow("packaging unit 1: 7 -> 7") << 1.0 << 1 << "0" << false << "7"
                                              << "7";
    // A fractional unit is rounded before use: 5.6 becomes 6, and 7 pieces round up to 12.
    QTest::newRow("unit rounds to 6: 7 -> 12") << 5.6 << 1 << "0" << false << "7"
                                               << "12";
    // A unit of zero or below is treated as 1, so no rounding happens.
    QTest::newRow("unit 0 taken as 1: 5 -> 5") << 0.0 << 1 << "0" << false << "5"
                                               << "5";
    QTest::newRow("unit below 0 taken as 1: 5 -> 5") << -3.0 << 1 << "0" << false << "5"
                                                     << "5";
}

void TestOrderEntry::quantityRules()
{
    QFETCH(double, vb);
    QFETCH(int, predajNaVb);
    QFETCH(QString, pocetKsZadanimVB);
    QFETCH(bool, fromCalculation);
    QFETCH(QString, entered);
    QFETCH(QString, ordered);

    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Minerálka"), vb, predajNaVb);
    h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), pocetKsZadanimVB);
    h.state.VkladanieTovaruDoObjednavkyZKalkulacie = fromCalculation;
    // Every row starts from an item of 99 pieces, so each row also checks replacement or removal.
    h.addItem(1, 100, 99); // an earlier quantity is replaced (or removed at 0)

    OrderEntry(h.services).VlozTovarDoObj(QStringLiteral("100"), entered);

    QCOMPARE(h.items(), ordered.isEmpty() ? QStringList() : QStringList{QStringLiteral("100:") + ordered});
    // No dialog may appear for any of these quantities.
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestOrderEntry::sameGoodsAgainReplacesQuantity()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.card(200, QStringLiteral("1002"), QStringLiteral("Rožok"));
    OrderEntry entry(h.services);
    entry.VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("5"));
    entry.VlozTovarDoObj(QStringLiteral("200"), QStringLiteral("1"));
    // Entering card 100 again gives 3, not 5 + 3.
    entry.VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("3"));

    QCOMPARE(h.items(), (QStringList{QStringLiteral("100:3"), QStringLiteral("200:1")}));
    // Item numbers count per partner; a replaced item keeps its number.
    QCOMPARE(h.fx.query(QStringLiteral("select id from obj where kod_id=100")).firstText(),
             QStringLiteral("1"));
    QCOMPARE(h.fx.query(QStringLiteral("select id from obj where kod_id=200")).firstText(),
             QStringLiteral("2"));
}

void TestOrderEntry::depositPackagingFollowsItsGoods()
{
    OrderHarness h;
    h.card(900, QStringLiteral("9000"), QStringLiteral("Fľaša zálohovaná"));
    // Cards 100 and 200 both name card 900 in the obal argument, so the packaging item holds the
    // sum of both goods, 12 + 6 = 18.
    h.card(100, QStringLiteral("1001"), QStringLiteral("Pivo svetlé"), 1, 0, 1, 900);
    h.card(200, QStringLiteral("1002"), QStringLiteral("Pivo tmavé"), 1, 0, 1, 900);
    OrderEntry entry(h.services);

    entry.VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("12"));
    entry.VlozTovarDoObj(QStringLiteral("200"), QStringLiteral("6"));
    QCOMPARE(h.items(),
             (QStringList{QStringLiteral("100:12"), QStringLiteral("200:6"), QStringLiteral("900:18")}));

    // Removing one of the goods lowers the packaging to the remaining 6. Removing both deletes the
    // packaging item too.
    entry.VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("0"));
    QCOMPARE(h.items(), (QStringList{QStringLiteral("200:6"), QStringLiteral("900:6")}));

    entry.VlozTovarDoObj(QStringLiteral("200"), QStringLiteral("0"));
    QCOMPARE(h.items(), QStringList());
}

void TestOrderEntry::depositPackagingItselfIsRefused()
{
    OrderHarness h;
    h.card(900, QStringLiteral("9000"), QStringLiteral("Prepravka"));
    h.card(100, QStringLiteral("1001"), QStringLiteral("Pivo"), 1, 0, 1, 900);

    // Card 900 counts as packaging because card 100 names it. Entering it directly shows a dialog
    // and writes no item.
    OrderEntry(h.services).VlozTovarDoObj(QStringLiteral("900"), QStringLiteral("5"));

    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Daný tovar je obal. Nie je možné ho modifikovať...")});
    QCOMPARE(h.items(), QStringList());
}

void TestOrderEntry::allowedGoodsOnly_data()
{
    QTest::addColumn<QString>("lenPovoleneTovary");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("added");

    QTest::newRow("list on, goods listed") << "1" << true << true;
    QTest::newRow("list on, goods not listed") << "1" << false << false;
    QTest::newRow("list off") << "0" << false << true;
}

void TestOrderEntry::allowedGoodsOnly()
{
    QFETCH(QString, lenPovoleneTovary);
    QFETCH(bool, listed);
    QFETCH(bool, added);

    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Káva zrnková"));
    // The parameter is stored for partner 12345. When it is 1, the goods must appear in
    // povolene_polozky; otherwise a dialog naming the internal code and name refuses them.
    h.fx.setIni(QStringLiteral("LenPovoleneTovary"), lenPovoleneTovary, 12345);
    if (listed)
        h.fx.execNative(QStringLiteral("INSERT INTO povolene_polozky (kod_id) VALUES (100)"));

    OrderEntry(h.services).VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("2"));

    QCOMPARE(h.items(), added ? QStringList{QStringLiteral("100:2")} : QStringList());
    const QStringList expected =
        added ? QStringList()
              : QStringList{QStringLiteral("Tovar 1001-Káva zrnková nie je možné objednať, nakoľko sa "
                                           "nenachádza v zozname povolených položiek. "
                                           "Kontaktujte prosím oprávnenú osobu, ktorá zabezpečuje "
                                           "zalistovanie povolených kariet na objednanie...")};
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")), expected);
}

void TestOrderEntry::goodsNoLongerOrderableAreLoggedSilently()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Starý tovar"), 1, 0, /*used*/ 0);

    // A used 0 card is dropped without a dialog. One line goes to both the local and the central
    // log, and the local log also gets a header and an internal code;quantity;identifier line
    // carrying the harness's identifier.
    OrderEntry(h.services).VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("4"));

    QCOMPARE(h.items(), QStringList());
    QVERIFY(h.dialogs.shown.isEmpty());
    const QString line = QStringLiteral("Funkciou VlozTovarDoObj sa nevlozil (zrejme kvoli vyradeniej karte) "
                                        "tovar s kod_id:100, interny kod Kelto:1001");
    QCOMPARE(h.localLogTexts(),
             (QStringList{line,
                          QStringLiteral("--->>> Neobjednany tovar (interny kod;pocet;identifikator) <<<---"),
                          QStringLiteral("1001;4;1627384950")}));
    QCOMPARE(h.centralLogTexts(), QStringList{line});
}

void TestOrderEntry::anyCardConditionTakesUnorderableGoodsByThePiece()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Starý tovar"), 6, 1, /*used*/ 0);
    h.state.INI_PodmienkaObjPlatneKarty = QStringLiteral(" 1=1 ");

    // With the filter " 1=1 " the unorderable card is accepted. It has vb 6 and predajNaVb 1, yet
    // 4 stays 4 instead of rounding to 6.
    OrderEntry(h.services).VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("4"));

    QCOMPARE(h.items(), QStringList{QStringLiteral("100:4")});
}

void TestOrderEntry::onlinePricesAreFetchedForEveryChange()
{
    OrderHarness h;
    CentralDbFixture::Card card;
    card.kodId = 100;
    card.intKod = QStringLiteral("1001");
    card.nazov = QStringLiteral("Olej");
    card.cena = 2.5;
    h.fx.addCard(card);
    // With CenyOnline on, the price is read at each entry and celkom is cena × pocet: 2.5 × 4 =
    // 10. After c_1 is set to 3 in the central database, 3 × 5 = 15.
    h.state.CenyOnline = true;
    OrderEntry entry(h.services);

    entry.VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("4"));
    SqlRows row = h.fx.query(QStringLiteral("select cena, celkom from obj where kod_id=100"));
    QCOMPARE(row.text(0, 0), QStringLiteral("2.5"));
    QCOMPARE(row.text(0, 1), QStringLiteral("10"));

    h.fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET c_1 = 3 WHERE id = 100"));
    entry.VlozTovarDoObj(QStringLiteral("100"), QStringLiteral("5"));
    row = h.fx.query(QStringLiteral("select cena, celkom from obj where kod_id=100"));
    QCOMPARE(row.text(0, 0), QStringLiteral("3"));
    QCOMPARE(row.text(0, 1), QStringLiteral("15"));
}

void TestOrderEntry::quantityThatIsNoWholeNumberChangesNothing()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Múka"), 6, 1);
    h.addItem(1, 100, 6);

    // An empty entry and "1,5" both throw Error, and the earlier 6 pieces remain unchanged.
    for (const QString &entered : {QString(), QStringLiteral("1,5")})
        QVERIFY_THROWS_EXCEPTION(Error,
                                 OrderEntry(h.services).VlozTovarDoObj(QStringLiteral("100"), entered));
    QCOMPARE(h.items(), QStringList{QStringLiteral("100:6")});
}

QTEST_GUILESS_MAIN(TestOrderEntry)
#include "tst_orderentry.moc"
