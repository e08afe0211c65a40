#include "ShellHarness.h"

#include "app/widgets/StartPage.h"
#include "app/widgets/TForm1.h"
#include "cards/widgets/CardRegisterPage.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPage.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "platform/widgets/Look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zef;
using namespace zef::test;

namespace {

const QString kIdentifier = QStringLiteral("1627384950"); // partner 12345, password 67890
const QString kScanned = QStringLiteral("8580001000017"); // Minerálka, sold in crates of 6
const QString kFound = QStringLiteral("4711 / Minerálka jemne perlivá");

// Runs an action on the modal dialog of type T as soon as it is shown.
template <typename T> void whenShown(const std::function<void(T *)> &action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

// The keyboard as a scanner and a worker use it: every key goes to whatever
// has the focus at that moment.
void keys(const QString &text)
{
    QTest::keyClicks(static_cast<QWidget *>(nullptr), text);
}

void enter()
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Return);
}

} // namespace

// A scanner types a code and Enter wherever a worker left the focus; the
// code must land in the goods box of the order page and be looked up, and
// the quantity typed next must go to the scanned goods, not to another line.
class TestScanner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scanLandsInTheGoodsBox_data();
    void scanLandsInTheGoodsBox();
    void enterAloneOnALineStillChangesItsQuantity();
    void roundingToThePackageIsSaid();
    void tabReachesTheLinks();

private:
    void activate();
    void openOrderPage();
    // Leaves the focus where the starting point says.
    void leaveFocusAt(const QString &where);
    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<TForm1> form;
};

void TestScanner::init()
{
    h = std::make_unique<ShellHarness>();
    h->fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("0620001"),
                     QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1"), QStringLiteral("501"));
    h->fx.addCard(100, QStringLiteral("4711"), QStringLiteral("Minerálka jemne perlivá"), 6, 1);
    h->fx.addCard(200, QStringLiteral("4712"), QStringLiteral("Jogurt biely"));
    h->fx.addBarcode(100, kScanned);
    h->writeIdentifier(kIdentifier);
    // A yogurt of 25 pieces waits in the working order.
    h->fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, oznacenie) "
                                    "VALUES (12345, 1, 200, 25, 0)"));
    form = std::make_unique<TForm1>(h->services, QStringList{QStringLiteral("zef")});
    form->show();
    QVERIFY(QTest::qWaitFor([&] { return form->isStartupFinished(); }));
    activate();
}

void TestScanner::cleanup()
{
    form.reset();
    h.reset();
}

void TestScanner::activate()
{
    // The offscreen platform does not give the window back its activation
    // when a modal dialog closes; a desktop does.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestScanner::openOrderPage()
{
    QTest::mouseClick(form->TabSheet1->BT_IMG_Objednavka, Qt::LeftButton);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));
}

void TestScanner::leaveFocusAt(const QString &where)
{
    OrderPage *page = form->TabSheet2;
    QTableView *grid = page->DBGrid1;
    const auto clickLine = [&] {
        const QRect line = grid->visualRect(page->orderModel()->index(0, WorkingOrderModel::NAZOV));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, line.center());
        QTRY_VERIFY(grid->hasFocus());
    };
    if (where == QLatin1String("goods box")) {
        openOrderPage();
    } else if (where == QLatin1String("grid after a click")) {
        openOrderPage();
        clickLine();
    } else if (where == QLatin1String("grid after a quantity change")) {
        openOrderPage();
        clickLine();
        whenShown<TFormInfoOTovare>([](TFormInfoOTovare *dialog) {
            QTest::keyClicks(dialog->EB_Pocet, QStringLiteral("25"));
            QTest::keyClick(dialog->EB_Pocet, Qt::Key_Return);
        });
        enter();
        activate();
        // After the change the keyboard is back in the goods box.
        QTRY_VERIFY(page->EB_Tovar->hasFocus());
    } else if (where == QLatin1String("grid after Esc in the quantity dialog")) {
        openOrderPage();
        clickLine();
        whenShown<TFormInfoOTovare>(
            [](TFormInfoOTovare *dialog) { QTest::keyClick(dialog->EB_Pocet, Qt::Key_Escape); });
        enter();
        activate();
        QTRY_VERIFY(grid->hasFocus());
    } else if (where == QLatin1String("grid while found goods wait for a quantity")) {
        openOrderPage();
        keys(QStringLiteral("4712"));
        enter();
        QVERIFY(page->EB_Pocet->hasFocus());
        clickLine();
    } else if (where == QLatin1String("goods box after a message")) {
        openOrderPage();
        keys(QStringLiteral("x"));
        enter();
        QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
                 QStringList{QStringLiteral("Zadajte prosím aspoň 2 znaky na vyhľadávanie...")});
        h->dialogs.shown.clear();
    } else if (where == QLatin1String("start page")) {
        QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
    } else if (where == QLatin1String("start page after closing the card register")) {
        QTest::mouseClick(form->TabSheet1->BT_IMG_CiselnikKariet, Qt::LeftButton);
        QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageCiselnikKariet));
        form->TabSheet5->BT_CisKarty_Zavriet->click();
        QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
    } else if (where == QLatin1String("start page, a link reached with Tab")) {
        form->TabSheet1->IMG_Kelto->setFocus(Qt::TabFocusReason);
        QVERIFY(form->TabSheet1->IMG_Kelto->hasFocus());
    } else {
        QFAIL(qPrintable(where));
    }
}

void TestScanner::scanLandsInTheGoodsBox_data()
{
    QTest::addColumn<QString>("where");
    for (const char *where :
         {"goods box", "grid after a click", "grid after a quantity change",
          "grid after Esc in the quantity dialog", "grid while found goods wait for a quantity",
          "goods box after a message", "start page", "start page after closing the card register",
          "start page, a link reached with Tab"})
        QTest::newRow(where) << QString::fromLatin1(where);
}

void TestScanner::scanLandsInTheGoodsBox()
{
    QFETCH(QString, where);
    leaveFocusAt(where);

    keys(kScanned);
    enter();

    OrderPage *page = form->TabSheet2;
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));
    QCOMPARE(page->EB_Tovar->text(), kFound);
    QCOMPARE(page->tovar(), 100);
    QVERIFY(page->EB_Pocet->hasFocus());
    QVERIFY(h->dialogs.shown.isEmpty());

    // The quantity typed next belongs to the scanned goods; the yogurt keeps its 25.
    keys(QStringLiteral("12"));
    enter();
    QCOMPARE(h->workingOrderItems(12345), (QStringList{QStringLiteral("100:12"), QStringLiteral("200:25")}));
    QVERIFY(page->EB_Tovar->hasFocus());
}

void TestScanner::enterAloneOnALineStillChangesItsQuantity()
{
    openOrderPage();
    OrderPage *page = form->TabSheet2;
    QTest::keyClick(page->EB_Tovar, Qt::Key_Down);
    QVERIFY(page->DBGrid1->hasFocus());
    whenShown<TFormInfoOTovare>([](TFormInfoOTovare *dialog) {
        QTest::keyClicks(dialog->EB_Pocet, QStringLiteral("5"));
        QTest::keyClick(dialog->EB_Pocet, Qt::Key_Return);
    });
    enter();
    QCOMPARE(h->workingOrderItems(12345), QStringList{QStringLiteral("200:5")});
    // After the change the keyboard is back where codes are typed.
    activate();
    QTRY_VERIFY(page->EB_Tovar->hasFocus());
}

void TestScanner::roundingToThePackageIsSaid()
{
    openOrderPage();
    OrderPage *page = form->TabSheet2;
    keys(kScanned);
    enter();
    keys(QStringLiteral("7"));
    enter();
    QCOMPARE(h->workingOrderItems(12345), (QStringList{QStringLiteral("100:12"), QStringLiteral("200:25")}));
    QCOMPARE(page->LB_Zaokruhlenie->text(), QStringLiteral("zaokrúhlené na celé balenie: 12 ks"));
    // A quantity that needs no rounding says nothing; the next lookup clears the line.
    keys(kScanned);
    enter();
    QVERIFY(page->LB_Zaokruhlenie->text().isEmpty());
    keys(QStringLiteral("18"));
    enter();
    QVERIFY(page->LB_Zaokruhlenie->text().isEmpty());

    // The grid's quantity dialog says it too.
    QTest::keyClick(page->EB_Tovar, Qt::Key_Down);
    whenShown<TFormInfoOTovare>([](TFormInfoOTovare *dialog) {
        QTest::keyClicks(dialog->EB_Pocet, QStringLiteral("20"));
        QTest::keyClick(dialog->EB_Pocet, Qt::Key_Return);
    });
    enter();
    QCOMPARE(h->workingOrderItems(12345), (QStringList{QStringLiteral("100:24"), QStringLiteral("200:25")}));
    QCOMPARE(page->LB_Zaokruhlenie->text(), QStringLiteral("zaokrúhlené na celé balenie: 24 ks"));
}

// The keyboard walks the start page's tiles and then its links; Enter opens a link.
void TestScanner::tabReachesTheLinks()
{
    StartPage *start = form->TabSheet1;
    QCOMPARE(QApplication::focusWidget(), start->BT_IMG_Objednavka);
    QList<QWidget *> reached;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, (QList<QWidget *>{start->BT_IMG_Prehlady, start->BT_IMG_CiselnikKariet,
                                        start->BT_IMG_Koniec, start->IMG_Avu, start->IMG_Kelto,
                                        start->IMG_Sorba, start->IMG_AnyDesk, start->LB_www_zef}));
    start->IMG_Kelto->setFocus(Qt::TabFocusReason);
    enter();
    QCOMPARE(h->shell.opened, QStringList{h->settings.webKelto()});
}

QTEST_MAIN(TestScanner)
#include "tst_scanner.moc"
