/*
 * Each test builds a fresh OrderHarness, cards the goods and adds working-order items, then calls
 * WorkingOrder and compares its rows, totals line, prefill or hint text with literal expectations.
 * Where a method asks a question, the answers are queued on h.dialogs before the call, and
 * afterwards the asked texts and the items left (as "kod_id:count") are compared.
 * WorkingOrderModel is checked through QAbstractItemModelTester, which follows the model's signals
 * while rows are set twice and then cleared. Amounts use a comma decimal separator throughout.
 */
#include "OrderHarness.h"
#include "order/WorkingOrder.h"
#include "order/WorkingOrderModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace zef;
using namespace zef::test;

// The working order as the grid shows it: rows, totals line, marking and
// the deletions with their questions.
class TestWorkingOrder : public QObject {
    Q_OBJECT

private slots:
    void emptyOrderTotalsAreZero();
    void rowsNewestFirstWithTotals();
    void totalsWithoutPricesCountItemsOnly();
    void markingTwiceUnmarks();
    void deleteQuestions_data();
    void deleteQuestions();
    void deletingGoodsRecomputesTheirPackaging();
    void deleteWholeOrderAsksFirst_data();
    void deleteWholeOrderAsksFirst();
    void quantityPrefill_data();
    void quantityPrefill();
    void hintNamesTheRowsFacts();
    void modelShowsTheGridColumns();
};

// With no items the totals line still carries all five figures, each amount as 0,00.
void TestWorkingOrder::emptyOrderTotalsAreZero()
{
    OrderHarness h;
    WorkingOrder order(h.services);
    QCOMPARE(order.rows().count(), 0);
    QCOMPARE(order.totalsLine(),
             QStringLiteral("Počet položiek: 0 (Označených: 0), Suma celkom bez DPH: 0,00 Eur, "
                            "Suma celkom s DPH: 0,00 Eur, Suma celkom s DPH + 3%: 0,00 Eur"));
}

void TestWorkingOrder::rowsNewestFirstWithTotals()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"), 1, 0);
    h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"), 6, 1);
    h.addItem(1, 100, 3, 0, 1.25);
    h.addItem(2, 200, 12, 1, 0.5);

    WorkingOrder order(h.services);
    const SqlRows rows = order.rows();
    QCOMPARE(rows.count(), 2);
    // Rows come newest first, so item 2 (goods 200, internal code 1002), added last, stands at
    // index 0.
    QCOMPARE(rows.text(0, QStringLiteral("int_kod")), QStringLiteral("1002"));
    QCOMPARE(rows.text(0, QStringLiteral("oznacenie")), QStringLiteral("*"));
    // Goods 200 were carded with 6 and 1, goods 100 with 1 and 0; the ks_predaj column shows Nie
    // and Áno for them.
    QCOMPARE(rows.text(0, QStringLiteral("ks_predaj")), QStringLiteral("Nie"));
    // The row total is quantity times price: 12 x 0,5 = 6.
    QCOMPARE(rows.text(0, QStringLiteral("celkom")), QStringLiteral("6"));
    QCOMPARE(rows.text(1, QStringLiteral("oznacenie")), QString());
    QCOMPARE(rows.text(1, QStringLiteral("ks_predaj")), QStringLiteral("Áno"));
    // 3 x 1,25 + 12 x 0,5 = 9,75; with 20 % VAT 11,7; + 3 % 12,05. Every
    // amount with two decimals, as beside it the thresholds' amounts.
    QCOMPARE(order.totalsLine(),
             QStringLiteral("Počet položiek: 2 (Označených: 1), Suma celkom bez DPH: 9,75 Eur, "
                            "Suma celkom s DPH: 11,70 Eur, Suma celkom s DPH + 3%: 12,05 Eur"));
}

// Items added without a price still count as items, while every amount stays 0,00 and none is
// marked.
void TestWorkingOrder::totalsWithoutPricesCountItemsOnly()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"));
    h.addItem(1, 100, 3);
    h.addItem(2, 200, 4);
    QCOMPARE(WorkingOrder(h.services).totalsLine(),
             QStringLiteral("Počet položiek: 2 (Označených: 0), Suma celkom bez DPH: 0,00 Eur, "
                            "Suma celkom s DPH: 0,00 Eur, Suma celkom s DPH + 3%: 0,00 Eur"));
}

// The second argument given as false marks the item and given as true clears it; the marked count
// in the totals line follows both calls.
void TestWorkingOrder::markingTwiceUnmarks()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.addItem(1, 100, 3);
    WorkingOrder order(h.services);

    order.OznaceniePolozkyVObjednavke(QStringLiteral("1"), false);
    QCOMPARE(order.rows().text(0, QStringLiteral("oznacenie")), QStringLiteral("*"));
    QVERIFY(order.totalsLine().startsWith(QStringLiteral("Počet položiek: 1 (Označených: 1)")));

    order.OznaceniePolozkyVObjednavke(QStringLiteral("1"), true);
    QCOMPARE(order.rows().text(0, QStringLiteral("oznacenie")), QString());
    QVERIFY(order.totalsLine().startsWith(QStringLiteral("Počet položiek: 1 (Označených: 0)")));
}

void TestWorkingOrder::deleteQuestions_data()
{
    // Items 1 and 2 are marked when marked is 2, and none when it is 0; item 3 is never marked.
    QTest::addColumn<int>("marked"); // items 1..marked are marked
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("left");

    const QString sure = QStringLiteral("Naozaj chcete zmazať tovar z objednávky ?");
    const QString allMarked = QStringLiteral(
        "V rozpracovanej objednávke máte označených 2 tovarov. Prajete si zmazať všetky označené tovary ?");
    // Item i holds goods i x 100 with quantity i, so "300:3" is the third item.
    const QStringList all{QStringLiteral("100:1"), QStringLiteral("200:2"), QStringLiteral("300:3")};

    QTest::newRow("none marked, No") << 0 << QList<bool>{false} << QStringList{sure} << all;
    QTest::newRow("none marked, Yes: the current item")
        << 0 << QList<bool>{true} << QStringList{sure}
        << QStringList{QStringLiteral("100:1"), QStringLiteral("200:2")};
    // The first Yes only passes the general question; with marked items a second question follows,
    // and its No leaves all three items, the current one included.
    QTest::newRow("two marked, Yes, No: nothing")
        << 2 << QList<bool>{true, false} << QStringList{sure, allMarked} << all;
    // Yes to both deletes the two marked items, not the current one, leaving only "300:3".
    QTest::newRow("two marked, Yes, Yes: the marked ones")
        << 2 << QList<bool>{true, true} << QStringList{sure, allMarked}
        << QStringList{QStringLiteral("300:3")};
}

void TestWorkingOrder::deleteQuestions()
{
    QFETCH(int, marked);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, left);

    OrderHarness h;
    for (int i = 1; i <= 3; ++i) {
        h.card(i * 100, QString::number(1000 + i), QStringLiteral("Tovar %1").arg(i));
        h.addItem(i, i * 100, i, i <= marked ? 1 : 0);
    }
    // Answers are queued in the order the questions are asked.
    for (bool answer : answers)
        h.dialogs.answerConfirm(answer);

    // The cursor stands on the unmarked third item.
    WorkingOrder(h.services).VymazaniePolozkyZObjednavky(QStringLiteral("3"));

    QCOMPARE(h.dialogs.texts(QStringLiteral("confirm")), questions);
    QCOMPARE(h.items(), left);
}

void TestWorkingOrder::deletingGoodsRecomputesTheirPackaging()
{
    OrderHarness h;
    h.card(900, QStringLiteral("9000"), QStringLiteral("Fľaša zálohovaná"));
    // Goods 100 and 200 name 900 as their last card argument; the 900 item holds 12 + 6 = 18, the
    // sum of their quantities.
    h.card(100, QStringLiteral("1001"), QStringLiteral("Pivo svetlé"), 1, 0, 1, 900);
    h.card(200, QStringLiteral("1002"), QStringLiteral("Pivo tmavé"), 1, 0, 1, 900);
    h.card(300, QStringLiteral("1003"), QStringLiteral("Chlieb"));
    h.addItem(1, 100, 12);
    h.addItem(2, 200, 6);
    h.addItem(3, 900, 18);
    h.addItem(4, 300, 2);
    WorkingOrder order(h.services);

    h.dialogs.answerConfirm(true);
    order.VymazaniePolozkyZObjednavky(QStringLiteral("1"));
    // Deleting item 1 (100:12) drops the 900 item to 6, the quantity of goods 200 still left.
    QCOMPARE(h.items(),
             (QStringList{QStringLiteral("200:6"), QStringLiteral("300:2"), QStringLiteral("900:6")}));

    // Marks 200 and 300 straight in the obj table, bypassing OznaceniePolozkyVObjednavke.
    h.fx.execNative(QStringLiteral("UPDATE obj SET oznacenie = 1 WHERE kod_id IN (200, 300)"));
    h.dialogs.answerConfirm(true).answerConfirm(true);
    // The cursor stands on item 3, the unmarked 900 item; both Yes answers delete the marked 200
    // and 300, and the 900 item, left without goods, goes too.
    order.VymazaniePolozkyZObjednavky(QStringLiteral("3"));
    QCOMPARE(h.items(), QStringList());
}

void TestWorkingOrder::deleteWholeOrderAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestWorkingOrder::deleteWholeOrderAsksFirst()
{
    QFETCH(bool, yes);
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.addItem(1, 100, 3);
    h.dialogs.answerConfirm(yes);

    // The return value reports whether the whole order was deleted; No keeps the single item.
    QCOMPARE(WorkingOrder(h.services).BT_IMG_VymazCeluClick(), yes);

    QCOMPARE(h.dialogs.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Upozornenie ! Daná voľba vymaže celú rozpracovanú objednávku.\n\r"
                                        "Chcete pokračovať ?")});
    QCOMPARE(h.items().size(), yes ? 0 : 1);
}

void TestWorkingOrder::quantityPrefill_data()
{
    QTest::addColumn<double>("vb");
    QTest::addColumn<int>("predajNaVb");
    QTest::addColumn<QString>("pocetKsZadanimVB");
    QTest::addColumn<int>("pocet");
    QTest::addColumn<QString>("prefill");

    QTest::newRow("pieces") << 6.0 << 1 << "0" << 12 << "12";
    QTest::newRow("packages") << 6.0 << 1 << "1" << 12 << "2";
    // 9 pieces in packages of 6 are prefilled as 9 / 6 = 1,5 packages.
    QTest::newRow("packages with a part") << 6.0 << 1 << "1" << 9 << "1,5";
    // Packages are used only for goods sold per package (predajNaVb 1) with a package above 1;
    // otherwise the prefill stays in pieces.
    QTest::newRow("by the piece stays pieces") << 6.0 << 0 << "1" << 12 << "12";
    QTest::newRow("unit 1 stays pieces") << 1.0 << 1 << "1" << 12 << "12";
}

void TestWorkingOrder::quantityPrefill()
{
    QFETCH(double, vb);
    QFETCH(int, predajNaVb);
    QFETCH(QString, pocetKsZadanimVB);
    QFETCH(int, pocet);
    QFETCH(QString, prefill);

    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Mlieko"), vb, predajNaVb);
    h.addItem(1, 100, pocet);
    h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), pocetKsZadanimVB);
    WorkingOrder order(h.services);
    QCOMPARE(order.quantityPrefill(order.rows(), 0), prefill);
}

void TestWorkingOrder::hintNamesTheRowsFacts()
{
    OrderHarness h;
    // The name's markup characters must come back escaped in the hint; the 12.5 argument appears
    // as "Zásoba KELTO: 12,5".
    h.fx.addCard(100, QStringLiteral("1001"), QStringLiteral("Syr <Eidam> & spol."), 6, 1, 1, 0, 12.5);
    h.addItem(1, 100, 6);
    WorkingOrder order(h.services);
    QCOMPARE(order.hintHtml(order.rows(), 0),
             QStringLiteral(
                 "Kód tovaru: <b>1001</b><br>Názov tovaru: <b>Syr &lt;Eidam&gt; &amp; spol.</b><br>"
                 "Balenie: <b>6</b><br>Kusový predaj: <b>Nie</b><br>Zásoba KELTO: <b>12,5</b><br><br>"
                 "---Automatické návrhy objednávky---<br>Vaša zásoba: <b>0</b><br>Vaše minimum: <b>0</b>"));
}

void TestWorkingOrder::modelShowsTheGridColumns()
{
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"));
    h.addItem(1, 100, 3, 1, 1.25);
    h.addItem(2, 200, 4);

    WorkingOrderModel model(h.regional);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Setting rows twice lets the tester check the model's reset signals on a replacement, not
    // only on the first fill.
    model.setRows(WorkingOrder(h.services).rows());
    model.setRows(WorkingOrder(h.services).rows());

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), int(WorkingOrderModel::ColumnCount));
    auto cell = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
    QCOMPARE(cell(0, WorkingOrderModel::NAZOV), QStringLiteral("Mlieko"));
    QCOMPARE(cell(1, WorkingOrderModel::OZNACENIE), QStringLiteral("*"));
    QCOMPARE(cell(1, WorkingOrderModel::INT_KOD), QStringLiteral("1001"));
    QCOMPARE(cell(1, WorkingOrderModel::POCET), QStringLiteral("3"));
    QCOMPARE(cell(1, WorkingOrderModel::CENA), QStringLiteral("1,25"));
    // 3 x 1,25 = 3,75; the unpriced Mlieko row shows an empty CENA instead of 0.
    QCOMPARE(cell(1, WorkingOrderModel::CELKOM), QStringLiteral("3,75"));
    QCOMPARE(cell(0, WorkingOrderModel::CENA), QString());
    // fieldText reads a raw column by name, including one the grid does not show.
    QCOMPARE(model.fieldText(0, QStringLiteral("kod_id")), QStringLiteral("200"));

    model.setRows({});
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestWorkingOrder)
#include "tst_workingorder.moc"
