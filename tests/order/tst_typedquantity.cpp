// A quantity typed on the order page: the typo guard's question against the
// partner's latest sent orders, and what a scan and a typed quantity cost
// in round trips once the page has read its parameters.

#include "OrderHarness.h"
#include "order/GoodsLookup.h"
#include "order/OrderEntry.h"
#include "order/OrderPageParameters.h"
#include "order/WorkingOrder.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPage.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"
#include "support/RoundTripCounter.h"

#include <QLineEdit>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// A sent order of partner with the goods 100 in pocet pieces.
void sentOrder(OrderHarness &h, int number, int pocet, int partner = 12345)
{
    h.fx.execNative(QStringLiteral("INSERT INTO obj_l (id, partner) VALUES (?, ?)"), {number, partner});
    h.fx.execNative(QStringLiteral("INSERT INTO obj_o (id, id_r, kod_id, pocet) VALUES (?, 1, 100, ?)"),
                    {number, pocet});
}

} // namespace

class TestTypedQuantity : public QObject {
    Q_OBJECT

private slots:
    void guard_data();
    void guard();
    void roundTrips_data();
    void roundTrips();
    void changedParameterCountsAfterReading();
    void guardInTheWindow();
};

void TestTypedQuantity::guard_data()
{
    QTest::addColumn<QList<int>>("history"); // the partner's sent orders of the goods, oldest first
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QString>("item");     // the working order after it

    const QString none;
    QTest::newRow("first order of 12") << QList<int>{} << QStringList{} << "12" << false << none << "100:12";
    QTest::newRow("no history, above the floor, No")
        << QList<int>{} << QStringList{} << "60" << false << "Naozaj objednať 60 ks?"
        << "";
    QTest::newRow("within the floor") << QList<int>{2} << QStringList{} << "50" << false << none << "100:50";
    QTest::newRow("far above the history, Yes")
        << QList<int>{10} << QStringList{} << "60" << true
        << "Naozaj objednať 60 ks? Doteraz ste objednávali najviac 10 ks."
        << "100:60";
    QTest::newRow("within five times the largest")
        << QList<int>{3, 20, 5} << QStringList{} << "100" << false << none << "100:100";
    QTest::newRow("only the latest orders count")
        << QList<int>{40, 3, 4} << QStringList{"ObjKontrolaPoctuObjednavok", "2"} << "100" << false
        << "Naozaj objednať 100 ks? Doteraz ste objednávali najviac 4 ks."
        << "";
    QTest::newRow("own multiple and floor")
        << QList<int>{4} << QStringList{"ObjKontrolaPoctuNasobok", "2", "ObjKontrolaPoctuMinimum", "5"} << "9"
        << false << "Naozaj objednať 9 ks? Doteraz ste objednávali najviac 4 ks."
        << "";
    QTest::newRow("switched off") << QList<int>{1} << QStringList{"ObjKontrolaPoctu", "0"} << "900" << false
                                  << none << "100:900";
}

void TestTypedQuantity::guard()
{
    QFETCH(QList<int>, history);
    QFETCH(QStringList, parameters);
    QFETCH(QString, typed);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(QString, item);

    // The same whether the facts came with the scan or are read with the entry.
    for (const bool scanned : {true, false}) {
        OrderHarness h;
        h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
        for (int i = 0; i < history.size(); ++i)
            sentOrder(h, i + 1, history.at(i));
        sentOrder(h, 50, 1000, 99999); // another partner's order does not count
        for (int i = 0; i + 1 < parameters.size(); i += 2)
            h.fx.setIni(parameters.at(i), parameters.at(i + 1));
        OrderPageParameters page;
        page.read(h.services);
        std::optional<EntryFacts> facts;
        if (scanned) {
            GoodsLookup lookup(h.services);
            lookup.setPageParameters(&page);
            facts = lookup.findByInternalCode(QStringLiteral("1001"))->facts;
            QVERIFY(facts);
        }
        if (!question.isEmpty())
            h.dialogs.answerConfirm(answer);

        const std::optional<OrderEntry::Plan> entered =
            OrderEntry(h.services).enterTyped(page, QStringLiteral("100"), typed, facts ? &*facts : nullptr);

        QCOMPARE(h.dialogs.texts(QStringLiteral("confirm")),
                 question.isEmpty() ? QStringList() : QStringList{question});
        QCOMPARE(entered.has_value(), question.isEmpty() || answer);
        QCOMPARE(h.items(), item.isEmpty() ? QStringList() : QStringList{item});
        QCOMPARE(h.dialogs.unexpected, QStringList());
    }
}

void TestTypedQuantity::roundTrips_data()
{
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<int>("entryTrips");
    // The scan brings the facts: only the write; goods chosen elsewhere (the
    // grid's dialog) read them with the guard's history in one more.
    QTest::newRow("after a scan") << true << 1;
    QTest::newRow("without a scan") << false << 2;
}

void TestTypedQuantity::roundTrips()
{
    QFETCH(bool, scanned);
    QFETCH(int, entryTrips);

    OrderHarness h;
    h.state.CenyOnline = true;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
    h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"));
    h.fx.addBarcode(100, QStringLiteral("8580001000017"));
    h.fx.setIni(QStringLiteral("LenPovoleneTovary"), QStringLiteral("1"));
    h.fx.setIni(QStringLiteral("ObjMinimalnaHodnota"), QStringLiteral("100"));
    h.fx.exec(QStringLiteral("insert into povolene_polozky(kod_id) values (100)"));
    sentOrder(h, 1, 3);
    h.addItem(1, 200, 2);
    OrderPageParameters page;
    page.read(h.services);

    RoundTripCounter trips;
    trips.attach(h.db());
    GoodsLookup lookup(h.services);
    lookup.setPageParameters(&page);
    // A scan: one round trip, with the carton's pieces and the entry's facts.
    const std::optional<FoundGoods> found = lookup.findByBarcode(QStringLiteral("8580001000017"));
    QCOMPARE(trips.count(), 1);
    QVERIFY(found && found->facts);
    QCOMPARE(found->facts->largestEarlier, std::optional<qint64>(3));

    trips.reset();
    OrderEntry(h.services)
        .enterTyped(page, QStringLiteral("100"), QStringLiteral("4"), scanned ? &*found->facts : nullptr);
    QCOMPARE(trips.count(), entryTrips);

    // The grid's rows and the totals line: one more.
    trips.reset();
    const WorkingOrder::Refreshed refreshed = WorkingOrder(h.services).refresh();
    QCOMPARE(trips.count(), 1);
    QCOMPARE(refreshed.rows.count(), 2);
    QCOMPARE(refreshed.rows.text(0, QStringLiteral("kod_id")), QStringLiteral("100"));
    QCOMPARE(refreshed.totalsLine, WorkingOrder(h.services).totalsLine());
    QCOMPARE(h.items(), (QStringList{"100:4", "200:2"}));
}

void TestTypedQuantity::changedParameterCountsAfterReading()
{
    // Read when the page is entered: a change on the server counts from the
    // next reading (after a send, an import, the calculation page).
    OrderHarness h;
    h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"), 6, 1);
    OrderPageParameters page;
    page.read(h.services);
    h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), QStringLiteral("1"));
    OrderEntry(h.services).enterTyped(page, QStringLiteral("100"), QStringLiteral("2"), nullptr);
    QCOMPARE(h.items(), QStringList{"100:6"}); // 2 pieces, rounded to the package of 6
    page.read(h.services);
    OrderEntry(h.services).enterTyped(page, QStringLiteral("100"), QStringLiteral("2"), nullptr);
    QCOMPARE(h.items(), QStringList{"100:12"}); // 2 packages
}

void TestTypedQuantity::guardInTheWindow()
{
    OrderHarness h;
    h.card(100, QStringLiteral("4711"), QStringLiteral("Minerálka"));
    h.fx.addBarcode(100, QStringLiteral("8580001000017"));
    sentOrder(h, 1, 6);
    QWidget window;
    window.resize(1018, 575);
    auto *page = new OrderPage(h.services, &window);
    page->setDialogs(new TFormTovarKoder(&window), new TFormInfoOTovare(&window), new TFormPoznamka(&window),
                     new TFormInfoObrazok(&window));
    page->resize(1018, 575);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    page->enterForPartner(QStringLiteral("(501) Potraviny Jana, Hlavná 1"));

    page->EB_Tovar->setText(QStringLiteral("8580001000017"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    QVERIFY(page->EB_Pocet->hasFocus());
    page->EB_Pocet->setText(QStringLiteral("600"));
    h.dialogs.answerConfirm(false);
    QTest::keyClick(page->EB_Pocet, Qt::Key_Return);
    QCOMPARE(h.dialogs.texts(QStringLiteral("confirm")),
             QStringList{QStringLiteral("Naozaj objednať 600 ks? Doteraz ste objednávali najviac 6 ks.")});
    // No: nothing written, the quantity selected for its correction.
    QCOMPARE(h.items(), QStringList());
    QVERIFY(page->EB_Pocet->hasFocus());
    QCOMPARE(page->EB_Pocet->selectedText(), QStringLiteral("600"));

    page->EB_Pocet->setText(QStringLiteral("60"));
    h.dialogs.answerConfirm(true);
    QTest::keyClick(page->EB_Pocet, Qt::Key_Return);
    QCOMPARE(h.items(), QStringList{"100:60"});
    QVERIFY(page->EB_Tovar->hasFocus());
    QCOMPARE(h.dialogs.unexpected, QStringList());
}

QTEST_MAIN(TestTypedQuantity)
#include "tst_typedquantity.moc"
