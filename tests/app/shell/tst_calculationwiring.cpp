// The calculation page and the calculation items of the working order's
// menu as the main window wires them, offscreen.

#include "ShellHarness.h"

#include "app/widgets/DialogWindows.h"
#include "app/widgets/StartPage.h"
#include "app/widgets/TForm1.h"
#include "calc/ProposalModel.h"
#include "calc/widgets/CalculationPage.h"
#include "calc/widgets/TForm_KalkulacieZmeny.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPage.h"
#include "platform/widgets/PictureButton.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zef;
using namespace zef::test;

namespace {

// Interleaves partner 12345 and password 67890 digit by digit, as identifierOf builds it: 1,6 then
// 2,7 and so on up to 5,0.
const QString kIdentifier = QStringLiteral("1627384950"); // partner 12345, password 67890

// Partner 12345 with three cards in the working order and one in the
// calculation ("Nápoje": water, nothing in stock, minimum 5).
void addShop(ShellHarness &h)
{
    // The partner's third argument is the key that links it to delivery place 77 below.
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("062000001"),
                    QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1, Nitra"),
                    QStringLiteral("501"));
    h.fx.addDeliveryPlace(QStringLiteral("062000001"), 77, QStringLiteral("Potraviny Jana"));
    h.writeIdentifier(kIdentifier);
    // Auto-update is off, so the calculation changes only when a test asks for it.
    h.fx.setIni(QStringLiteral("KalkulaciaPocetDni"), QStringLiteral("14"));
    h.fx.setIni(QStringLiteral("KalkulaciaAutoUpdate"), QStringLiteral("0"));
    h.fx.addCard(1, QStringLiteral("K1"), QStringLiteral("Voda"));
    h.fx.addCard(2, QStringLiteral("K2"), QStringLiteral("Džús"));
    h.fx.addCard(3, QStringLiteral("K3"), QStringLiteral("Rožok"));
    // Only card 1 has a minmax row, so the calculation proposes exactly one item: five of water,
    // since nothing is in stock.
    h.fx.execNative(QStringLiteral("INSERT INTO minmax (partner, kod_id, min, objround, kategoria) "
                                   "VALUES (12345, 1, 5, 1, 'Nápoje')"));
}

void addItems(ShellHarness &h)
{
    // Card k goes in with quantity 2k, giving 2, 4 and 6, so later checks can tell from the
    // minimum which quantity was copied.
    for (int k = 1; k <= 3; ++k)
        h.fx.execNative(
            QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet) VALUES (12345, ?, ?, ?)"),
            {k, k, k * 2});
}

QStringList minmaxRows(ShellHarness &h)
{
    QSqlQuery query(h.fx.db().connection());
    // printf('%g') turns a stored 5.0 into "5", and coalesce shows a missing category as the word
    // NULL, so the rows compare as plain strings.
    query.exec(
        QStringLiteral("SELECT kod_id || ':' || printf('%g', min) || ':' || coalesce(kategoria, 'NULL') "
                       "FROM minmax WHERE partner = 12345 ORDER BY kod_id"));
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString();
    return rows;
}

std::unique_ptr<TForm1> orderPage(ShellHarness &h)
{
    // The window is started from the harness folder so that zef.ini and zef.log are found there.
    QDir::setCurrent(h.dir.path());
    auto form = std::make_unique<TForm1>(h.services, QStringList{QStringLiteral("zef")});
    form->show();
    // qFatal instead of QVERIFY, because QVERIFY can only return from a void function and this
    // helper returns the form.
    if (!QTest::qWaitFor([&] { return form->isStartupFinished(); }))
        qFatal("the start-up sequence did not run");
    QTest::mouseClick(form->TabSheet1->BT_IMG_Objednavka, Qt::LeftButton);
    return form;
}

} // namespace

class TestCalculationWiring : public QObject {
    Q_OBJECT

private slots:
    void calculationButtonFillAndReturn();
    void parametersFromTheWorkingOrder();
    void categoryFromTheWorkingOrder();
};

void TestCalculationWiring::calculationButtonFillAndReturn()
{
    ShellHarness h;
    addShop(h);
    auto form = orderPage(h);
    // Clicking the start page's order button must open the order page before the calculation can
    // be reached from it.
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));

    QTest::mouseClick(form->TabSheet2->BT_IMG_Kalkulacia, Qt::LeftButton);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageKalkulacia));
    CalculationPage *page = form->TabSheet3;
    // The single tab comes from the one category in minmax.
    QCOMPARE(page->TabControl1->tabText(0), QStringLiteral("Nápoje"));
    QCOMPARE(page->proposalModel()->rowCount(), 1);
    QCOMPARE(form->LB_Verzia_Zalozka3->text(), h.state.VerziaProgramu);

    QTest::mouseClick(page->BT_IMG_KalkulaciaNaplnObj, Qt::LeftButton);
    // Filling the order jumps back to the order page by itself.
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));
    // The order page shows the working order re-read.
    QCOMPARE(form->TabSheet2->orderModel()->rowCount(), 1);
    // The filled quantity is the proposal: minimum 5 minus zero stock.
    QCOMPARE(form->TabSheet2->orderModel()->fieldText(0, QStringLiteral("pocet")), QStringLiteral("5"));
    QVERIFY(h.dialogs.texts(QStringLiteral("error")).isEmpty());
}

void TestCalculationWiring::parametersFromTheWorkingOrder()
{
    ShellHarness h;
    addShop(h);
    addItems(h);
    auto form = orderPage(h);
    OrderPage *order = form->TabSheet2;
    QCOMPARE(order->orderModel()->rowCount(), 3);
    // The newest item first: select water, the last row.
    order->DBGrid1->setCurrentIndex(order->orderModel()->index(2, WorkingOrderModel::NAZOV));
    QCOMPARE(order->orderModel()->fieldText(2, QStringLiteral("kod_id")), QStringLiteral("1"));

    TForm_KalkulacieZmeny *dialog = form->dialogWindows().Form_KalkulacieZmeny;
    QString shownMinimum;
    // The timer fires inside the event loop that the triggered menu item runs, because the checks
    // right after trigger() already need the dialog's results.
    QTimer::singleShot(0, dialog, [&] {
        shownMinimum = dialog->EB_KalkulacieZmeny_Min->text();
        dialog->EB_KalkulacieZmeny_Min->setText(QStringLiteral("9"));
        dialog->BT_KalkulacieZmeny_Min->click();
        dialog->BT_KalkulacieZmeny_Zatvorit->click();
    });
    order->Menu_KalkulacieUpravitParametre->trigger();
    // The dialog opened with the selected item's stored minimum, 5.
    QCOMPARE(shownMinimum, QStringLiteral("5"));
    // Saving changes only the minimum and keeps the category.
    QCOMPARE(minmaxRows(h), QStringList{QStringLiteral("1:9:Nápoje")});
    QVERIFY(!dialog->isVisible());
}

void TestCalculationWiring::categoryFromTheWorkingOrder()
{
    ShellHarness h;
    addShop(h);
    addItems(h);
    auto form = orderPage(h);
    h.dialogs.clear();
    // The quotes in the answer test that the name reaches SQL as data.
    h.dialogs.answerInput(QStringLiteral("Detské 'hračky'"));
    form->TabSheet2->Menu_KalkulacieVytvoritKategoriu->trigger();
    // Each ordered card gets the new category and its order quantity as minimum; card 1's earlier
    // row (5, Nápoje) is replaced, not duplicated.
    QCOMPARE(minmaxRows(h),
             (QStringList{"1:2:Detské 'hračky'", "2:4:Detské 'hračky'", "3:6:Detské 'hračky'"}));
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral(
                 "Tovary z rozpracovanej objednávky boli vložené do kategórie: \"Detské 'hračky'\".")});
}

QTEST_MAIN(TestCalculationWiring)
#include "tst_calculationwiring.moc"
