/*
 * Drives the order page offscreen through simulated keys, mouse events and clipboard pastes, then
 * checks what its boxes, grid, labels and dialogs show and which items the harness records. For
 * each test, init builds a fresh harness with two goods cards and one barcode, plus a window
 * holding the page and its four dialogs, opened for partner 501; cleanup tears both down again.
 * Modal dialogs run their own event loop inside the call that opens them, so a test arms whenShown
 * before the key that opens one. The armed action then works the dialog from inside that loop.
 * Messages and confirmations go to the harness's recorded dialogs, whose texts the tests compare.
 */
#include "OrderHarness.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPage.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"
#include "platform/Error.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/WebImage.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace zef;
using namespace zef::test;

namespace {

// Runs an action on the modal dialog of type T as soon as it is shown.
template <typename T> void whenShown(const std::function<void(T *)> &action)
{
    // The timer has no parent: once the dialog is found it is stopped and handed to deleteLater,
    // so no further tick can run the action again.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // The dialog only becomes the active modal widget once its exec loop runs, and that loop
        // also serves this timer. Before then activeModalWidget is null, and qobject_cast yields
        // null for a dialog of another type, so those ticks do nothing.
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // The action runs last, with the timer already stopped, so it runs once even if it
            // spins the event loop or opens further dialogs.
            action(dialog);
        }
    });
    timer->start();
}

} // namespace

// The order page driven by keys and clicks, offscreen.
class TestOrderPage : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around every test function and every data row, so no page or
    // harness state carries from one test to the next.
    void init();
    void cleanup();

    // Each _data slot feeds rows to the test of the same name, which runs once per row.
    void pasteIntoQuantityBoxes_data();
    void pasteIntoQuantityBoxes();
    void controlsOfThePage_data();
    void controlsOfThePage();
    void enterForPartnerShowsTheOrder();
    void barcodeThenQuantityAddsGoods();
    void escInQuantityBoxStartsAgain();
    void quantityBoxTakesDigitsOnly();
    void tabRunsTheLookupOnTheTypedText();
    void tabInEmptyGoodsBoxOnlyMovesFocus();
    void downToGridAndUpBack();
    void gridKeysMarkAndDelete();
    void priceColumns_data();
    void priceColumns();
    void wordsOpenTheChooser();
    void quantityDialogChangesTheItem();
    void hintUnderTheMouse();
    void noteDialogSwallowsQuotes();
    void pictureArrivesWithoutBlocking();
    void stockCardsFromTheMenu();
    void scanAfterMessage_data();
    void scanAfterMessage();
    void longNameShowsItsCode();
    void chooserColumnsFitItsWidth();
    void hintStaysWhileThePointerRests();
    void cartonScanEndsInTheGrid();

private:
    // Sends text as typed characters, one key event each.
    void type(QWidget *widget, const QString &text);
    // Holds the services, fake data and recorded dialogs; it is made in init and destroyed after
    // the window.
    std::unique_ptr<OrderHarness> h;
    // Top-level window that owns the page and its dialogs as children.
    std::unique_ptr<QWidget> window;
    // Owned by window, so it is valid only between init and cleanup.
    OrderPage *page = nullptr;
};

void TestOrderPage::init()
{
    h = std::make_unique<OrderHarness>();
    // Goods 100, code 4711, has package 6, which the page shows as "Balenie: 6" and to which
    // quantities are rounded in the tests below; goods 200, code 4712, uses the card's defaults.
    h->card(100, QStringLiteral("4711"), QStringLiteral("Minerálka jemne perlivá"), 6, 1);
    h->card(200, QStringLiteral("4712"), QStringLiteral("Mlieko polotučné"));
    // Only goods 100 has a barcode, and the scan tests use it.
    h->fx.addBarcode(100, QStringLiteral("8580001000017"));
    window = std::make_unique<QWidget>();
    window->resize(1018, 575);
    page = new OrderPage(h->services, window.get());
    // As the main window does at start: the page's dialogs, created once.
    page->setDialogs(new TFormTovarKoder(window.get()), new TFormInfoOTovare(window.get()),
                     new TFormPoznamka(window.get()), new TFormInfoObrazok(window.get()));
    // The page gets the window's full size; the column widths and label positions checked later
    // are taken at this size.
    page->resize(1018, 575);
    window->show();
    window->activateWindow();
    // Key clicks reach the focused widget of an active window only, so typing waits for
    // activation; if this QVERIFY fails, init fails and so does the test.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Entering for a partner enables and focuses the goods box, the state every test starts from.
    page->enterForPartner(QStringLiteral("(501) Potraviny Jana, Hlavná 1"));
}

void TestOrderPage::cleanup()
{
    // The window goes first: destroying it destroys the page and its dialogs, built on
    // h->services, before the harness that holds those services.
    window.reset();
    h.reset();
}

void TestOrderPage::type(QWidget *widget, const QString &text)
{
    // Each character is sent as a text-only key event with Key_unknown, as a scanner or a typist
    // produces it, so only the widgets' text handling sees it. Return, Tab and Esc are sent
    // separately with keyClick.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void TestOrderPage::controlsOfThePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // caption of a label, hint of an icon
    QTest::newRow("LB_Tovar") << "LB_Tovar"
                              << "Tovar:";
    QTest::newRow("LB_Pocet") << "LB_Pocet"
                              << "Počet:";
    QTest::newRow("LB_Popis2") << "LB_Popis2"
                               << "Rozpracovaná objednávka";
    QTest::newRow("LB_ZakladnaCena") << "LB_ZakladnaCena"
                                     << "Zákl. Cena";
    QTest::newRow("LB_Akcie") << "LB_Akcie"
                              << "Akcie";
    QTest::newRow("LB_Kusov") << "LB_Kusov"
                              << "Počet Ks";
    QTest::newRow("LB_CenaKs") << "LB_CenaKs"
                               << "Cena/Ks";
    QTest::newRow("LB_Celkom") << "LB_Celkom"
                               << "Cena Celkom";
    QTest::newRow("LB_Verzia_Zalozka2") << "LB_Verzia_Zalozka2"
                                        << "9.9";
    QTest::newRow("BT_IMG_VymazCelu") << "BT_IMG_VymazCelu"
                                      << "Vymazať rozpracovanú objednávku";
    QTest::newRow("BT_IMG_Kalkulacia") << "BT_IMG_Kalkulacia"
                                       << "Kalkulácia optimálnej objednávky";
    QTest::newRow("BT_IMG_Import") << "BT_IMG_Import"
                                   << "Import objednávky z CSV súboru";
    QTest::newRow("BT_IMG_NacitajPolozkyFaktury") << "BT_IMG_NacitajPolozkyFaktury"
                                                  << "Načítať faktúru firmy KELTO";
    QTest::newRow("BT_IMG_NacitajOberonObj") << "BT_IMG_NacitajOberonObj"
                                             << "Načítať objednávku z Oberonu";
    QTest::newRow("BT_IMG_NacitajOberonOznacene") << "BT_IMG_NacitajOberonOznacene"
                                                  << "Vytvoriť objednávku z označených tovarov v Oberone";
    QTest::newRow("BT_IMG_OdoslatObj") << "BT_IMG_OdoslatObj"
                                       << "";
    QTest::newRow("BT_IMG_Navrat") << "BT_IMG_Navrat"
                                   << "";
}

void TestOrderPage::controlsOfThePage()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // findChild searches the whole page by objectName, so each row checks both that the control
    // exists and what its text is.
    QWidget *control = page->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // Labels are checked by caption and every other control by tooltip; an empty expected text
    // means the button has no tooltip.
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(control->toolTip(), text);
}

void TestOrderPage::pasteIntoQuantityBoxes_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << QStringLiteral("15") << QStringLiteral("15");
    QTest::newRow("letters") << QStringLiteral("1a") << QString();
    QTest::newRow("negative") << QStringLiteral("-3") << QString();
    QTest::newRow("decimal") << QStringLiteral("1,5") << QString();
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << QString();
}

void TestOrderPage::pasteIntoQuantityBoxes()
{
    // Pasting from the context menu follows the rule typing follows.
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    // A standalone dialog is enough, since only its quantity box is checked, with the same input
    // as the page's.
    TFormInfoOTovare info;
    for (QLineEdit *box : {page->EB_Pocet, info.EB_Pocet}) {
        // The page's quantity box is disabled until goods are chosen, so it is enabled here to
        // take input as it does during entry.
        box->setEnabled(true);
        // Cleared first, so the pasted text is the whole content and a refused paste leaves the
        // box empty.
        box->clear();
        QGuiApplication::clipboard()->setText(pasted);
        box->paste();
        // Only ASCII digits pass. "1a", "-3", "1,5" and Arabic-Indic digits are refused whole
        // rather than filtered down to their digits, unlike typing.
        QCOMPARE(box->text(), shown);
    }
}

void TestOrderPage::enterForPartnerShowsTheOrder()
{
    // An item already stored for the partner; entering again must load it into the grid.
    h->addItem(1, 200, 3);
    page->enterForPartner(QStringLiteral("(501) Potraviny Jana, Hlavná 1"));
    QCOMPARE(page->LB_NazovPartnera->text(), QStringLiteral("(501) Potraviny Jana, Hlavná 1"));
    QVERIFY(page->EB_Tovar->isEnabled());
    QVERIFY(!page->EB_Pocet->isEnabled());
    QVERIFY(page->EB_Tovar->hasFocus());
    QCOMPARE(page->orderModel()->rowCount(), 1);
    // startsWith is used because the label may go on after the counts.
    QVERIFY(page->LB_Poloziek->text().startsWith(QStringLiteral("Počet položiek: 1 (Označených: 0)")));
    // The model has eight columns, counted whether or not some are hidden.
    QCOMPARE(page->DBGrid1->model()->columnCount(), 8);

    // Separators are written as "-" so the menu's whole layout compares as one list.
    QStringList items;
    for (QAction *action : page->PopupMenuOBJ->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items,
             (QStringList{"Zobraziť obrázok tovaru", "Vymazať položku z objednávky",
                          "Zmeniť objednané množstvo", "-", "Kalkulácie objednávok - upraviť parametre",
                          "Kalkulácie objednávok - vytvoriť kategóriu z načítaných tovarov", "-",
                          "AVU - Založiť skladové karty z načítaných tovarov"}));
}

void TestOrderPage::barcodeThenQuantityAddsGoods()
{
    type(page->EB_Tovar, QStringLiteral("8580001000017"));
    // Return runs the lookup: the barcode resolves to goods 100, the box shows "code / name" and
    // is locked while the quantity is entered.
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);

    QCOMPARE(page->EB_Tovar->text(), QStringLiteral("4711 / Minerálka jemne perlivá"));
    QCOMPARE(page->LB_Balenie->text(), QStringLiteral("Balenie: 6"));
    QCOMPARE(page->LB_KusovyPredaj->text(), QStringLiteral("Kusový predaj: Nie"));
    QVERIFY(!page->EB_Tovar->isEnabled());
    QVERIFY(page->EB_Pocet->hasFocus());

    type(page->EB_Pocet, QStringLiteral("7"));
    QTest::keyClick(page->EB_Pocet, Qt::Key_Return);

    // 7 pieces of goods with package 6 and no piece sale become 12, the next multiple of 6 (two
    // packages). The harness records each item as goods:quantity.
    QCOMPARE(h->items(), QStringList{QStringLiteral("100:12")});
    QCOMPARE(page->orderModel()->rowCount(), 1);
    // After adding, the page resets for the next scan: the goods box is empty and focused, the
    // quantity box disabled and the package label cleared.
    QVERIFY(page->EB_Tovar->text().isEmpty());
    QVERIFY(page->EB_Tovar->hasFocus());
    QVERIFY(!page->EB_Pocet->isEnabled());
    QVERIFY(page->LB_Balenie->text().isEmpty());
}

void TestOrderPage::escInQuantityBoxStartsAgain()
{
    type(page->EB_Tovar, QStringLiteral("4712"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    QVERIFY(page->EB_Pocet->hasFocus());
    type(page->EB_Pocet, QStringLiteral("5"));
    // Esc in the quantity box drops both the chosen goods and the typed 5, and nothing is added.
    QTest::keyClick(page->EB_Pocet, Qt::Key_Escape);

    QVERIFY(page->EB_Tovar->text().isEmpty());
    QVERIFY(page->EB_Pocet->text().isEmpty());
    QVERIFY(page->EB_Tovar->hasFocus());
    QVERIFY(!page->EB_Pocet->isEnabled());
    QCOMPARE(h->items(), QStringList());
}

void TestOrderPage::quantityBoxTakesDigitsOnly()
{
    type(page->EB_Tovar, QStringLiteral("4712"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    // Typing filters each character on its own: of "1a,-2.x" only 1 and 2 stay.
    type(page->EB_Pocet, QStringLiteral("1a,-2.x"));
    QCOMPARE(page->EB_Pocet->text(), QStringLiteral("12"));

    // Typing appends, making 123456, which the page refuses with a message on Return while keeping
    // the text for correction.
    type(page->EB_Pocet, QStringLiteral("3456"));
    QTest::keyClick(page->EB_Pocet, Qt::Key_Return);
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Prosím opravte počet kusov na objednanie.")});
    QCOMPARE(page->EB_Pocet->text(), QStringLiteral("123456"));
    QCOMPARE(h->items(), QStringList());

    // Tab is no typed character: it moves the focus on.
    QVERIFY(page->EB_Pocet->hasFocus());
    QTest::keyClick(page->EB_Pocet, Qt::Key_Tab);
    QVERIFY(!page->EB_Pocet->hasFocus());
}

void TestOrderPage::tabRunsTheLookupOnTheTypedText()
{
    type(page->EB_Tovar, QStringLiteral("4712"));
    // Tab in the goods box runs the same lookup as Return on the typed code 4712.
    QTest::keyClick(page->EB_Tovar, Qt::Key_Tab);
    QCOMPARE(page->EB_Tovar->text(), QStringLiteral("4712 / Mlieko polotučné"));
    QVERIFY(page->EB_Pocet->hasFocus());

    // Esc resets the entry so a second search can be typed.
    QTest::keyClick(page->EB_Pocet, Qt::Key_Escape);
    type(page->EB_Tovar, QStringLiteral("ml'ie"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Tab);
    // The apostrophe stays in the box and only makes a search that finds nothing.
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")), QStringList{QStringLiteral("Tovar nenájdený.")});
    QCOMPARE(page->EB_Tovar->text(), QStringLiteral("ml'ie"));
    // After the failed search the focus still leaves the goods box.
    QVERIFY(!page->EB_Tovar->hasFocus());
}

void TestOrderPage::tabInEmptyGoodsBoxOnlyMovesFocus()
{
    QVERIFY(page->EB_Tovar->hasFocus());
    QTest::keyClick(page->EB_Tovar, Qt::Key_Tab);
    QVERIFY(!page->EB_Tovar->hasFocus());
    // An empty box starts no lookup, so no message at all is shown, not even the minimum-length
    // one.
    QVERIFY(h->dialogs.shown.isEmpty());
}

void TestOrderPage::downToGridAndUpBack()
{
    h->addItem(1, 100, 6);
    h->addItem(2, 200, 3);
    // RefreshObj reloads the grid, so the two items added after init appear.
    page->RefreshObj();

    // Down leaves the goods box for the grid, at its first row.
    QTest::keyClick(page->EB_Tovar, Qt::Key_Down);
    QVERIFY(page->DBGrid1->hasFocus());
    QCOMPARE(page->DBGrid1->currentIndex().row(), 0);

    QTest::keyClick(page->DBGrid1, Qt::Key_Down);
    QCOMPARE(page->DBGrid1->currentIndex().row(), 1);
    QTest::keyClick(page->DBGrid1, Qt::Key_Up);
    QCOMPARE(page->DBGrid1->currentIndex().row(), 0);
    QVERIFY(page->DBGrid1->hasFocus());

    // Up on the first row goes back to the goods box instead of staying in the grid.
    QTest::keyClick(page->DBGrid1, Qt::Key_Up);
    QVERIFY(page->EB_Tovar->hasFocus());

    QTest::keyClick(page->EB_Tovar, Qt::Key_Down);
    // Esc in the grid also returns to the goods box.
    QTest::keyClick(page->DBGrid1, Qt::Key_Escape);
    QVERIFY(page->EB_Tovar->hasFocus());
}

void TestOrderPage::gridKeysMarkAndDelete()
{
    h->addItem(1, 100, 6);
    h->addItem(2, 200, 3);
    page->RefreshObj();
    QTest::keyClick(page->EB_Tovar, Qt::Key_Down);

    // Space marks the current row with "*", and the items label counts the mark.
    QTest::keyClick(page->DBGrid1, Qt::Key_Space);
    QCOMPARE(page->orderModel()->fieldText(0, QStringLiteral("oznacenie")), QStringLiteral("*"));
    QVERIFY(page->LB_Poloziek->text().startsWith(QStringLiteral("Počet položiek: 2 (Označených: 1)")));

    // Insert then clears that mark on row 0 again.
    QTest::keyClick(page->DBGrid1, Qt::Key_Insert);
    QCOMPARE(page->orderModel()->fieldText(0, QStringLiteral("oznacenie")), QString());

    // The answer is set before Delete because the confirmation is asked inside the key handler.
    h->dialogs.answerConfirm(true);
    QTest::keyClick(page->DBGrid1, Qt::Key_Delete);
    // Of the two items, the one for goods 200 is removed, leaving 100:6.
    QCOMPARE(h->items(), QStringList{QStringLiteral("100:6")});
    QCOMPARE(page->orderModel()->rowCount(), 1);
}

void TestOrderPage::priceColumns_data()
{
    QTest::addColumn<bool>("prices");
    QTest::newRow("prices online") << true;
    QTest::newRow("prices off") << false;
}

void TestOrderPage::priceColumns()
{
    QFETCH(bool, prices);
    // CenyOnline decides whether prices are shown, and ZobrazCenoveStlpce applies it to the grid
    // columns and the labels.
    h->state.CenyOnline = prices;
    page->ZobrazCenoveStlpce();

    // Without prices the name column is 530 wide instead of 370: it takes 160 more pixels.
    QCOMPARE(page->DBGrid1->columnWidth(WorkingOrderModel::NAZOV), prices ? 370 : 530);
    QCOMPARE(page->DBGrid1->isColumnHidden(WorkingOrderModel::CENA), !prices);
    QCOMPARE(page->DBGrid1->isColumnHidden(WorkingOrderModel::CELKOM), !prices);
    QCOMPARE(page->LB_CenaKs->isVisible(), prices);
    QCOMPARE(page->LB_Celkom->isVisible(), prices);
    if (!prices)
        QCOMPARE(page->LB_Kusov->x(), 856);
    // Both states are applied in turn whatever the data row, so the shift can be measured:
    // LB_Akcie moves right by the same 160 pixels the name column grows.
    h->state.CenyOnline = true;
    page->ZobrazCenoveStlpce();
    const int akcieWithPrices = page->LB_Akcie->x();
    h->state.CenyOnline = false;
    page->ZobrazCenoveStlpce();
    QCOMPARE(page->LB_Akcie->x(), akcieWithPrices + 160);
}

void TestOrderPage::wordsOpenTheChooser()
{
    // Armed before Return, because the chooser runs modally inside the Return handler and this
    // code would not go on until it closes.
    whenShown<TFormTovarKoder>([](TFormTovarKoder *chooser) {
        // Words that are no code open the chooser with the search text in capitals; of the two
        // cards only Mlieko matches, giving one row.
        QCOMPARE(chooser->Fulltext, QStringLiteral("MLIEKO"));
        QCOMPARE(chooser->height(), 298);
        QCOMPARE(chooser->DBGrid1->model()->rowCount(), 1);
        // Return in the chooser hands the current row back to the page.
        QTest::keyClick(chooser->DBGrid1, Qt::Key_Return);
    });
    type(page->EB_Tovar, QStringLiteral("mlieko"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    QCOMPARE(page->EB_Tovar->text(), QStringLiteral("4712 / Mlieko polotučné"));
    QCOMPARE(page->tovar(), 200);
    // The offscreen platform does not give the window back its activation
    // when a modal dialog closes; a desktop does.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Focus arrives with the activation event, later on a loaded machine.
    QTRY_VERIFY(page->EB_Pocet->hasFocus());

    // Esc in the quantity box resets the entry before the second search.
    QTest::keyClick(page->EB_Pocet, Qt::Key_Escape);
    // This time the chooser is closed with Esc, which leaves the goods box empty.
    whenShown<TFormTovarKoder>(
        [](TFormTovarKoder *chooser) { QTest::keyClick(chooser->DBGrid1, Qt::Key_Escape); });
    type(page->EB_Tovar, QStringLiteral("mlieko"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    QVERIFY(page->EB_Tovar->text().isEmpty());
    QVERIFY(h->dialogs.shown.isEmpty()); // no "Tovar nenájdený." after Esc
}

void TestOrderPage::quantityDialogChangesTheItem()
{
    h->addItem(1, 100, 12);
    page->RefreshObj();
    // Down puts the grid on the single item, and Return on it opens the quantity dialog.
    QTest::keyClick(page->EB_Tovar, Qt::Key_Down);

    whenShown<TFormInfoOTovare>([](TFormInfoOTovare *dialog) {
        QCOMPARE(dialog->EB_NazovTovaru->text(), QStringLiteral("Minerálka jemne perlivá"));
        QCOMPARE(dialog->EB_Pocet->text(), QStringLiteral("12"));
        // The stored quantity comes preselected so a typed number replaces it; here Backspace
        // clears the selection instead.
        QCOMPARE(dialog->EB_Pocet->selectedText(), QStringLiteral("12"));
        QTest::keyClick(dialog->EB_Pocet, Qt::Key_Backspace);
        QTest::sendKeyEvent(QTest::Click, dialog->EB_Pocet, Qt::Key_unknown, QStringLiteral("1"),
                            Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, dialog->EB_Pocet, Qt::Key_unknown, QStringLiteral("3"),
                            Qt::NoModifier);
        QTest::keyClick(dialog->EB_Pocet, Qt::Key_Return);
    });
    QTest::keyClick(page->DBGrid1, Qt::Key_Return);

    // 13 pieces become 18, the next multiple of package 6 (three packages), the same rounding as
    // when adding.
    QCOMPARE(h->items(), QStringList{QStringLiteral("100:18")});
    // The grid shows the new quantity without a manual refresh.
    QCOMPARE(page->orderModel()->fieldText(0, QStringLiteral("pocet")), QStringLiteral("18"));
}

void TestOrderPage::hintUnderTheMouse()
{
    h->addItem(1, 100, 6);
    page->RefreshObj();
    const QRect cell = page->DBGrid1->visualRect(page->orderModel()->index(0, WorkingOrderModel::NAZOV));
    // Item views take mouse moves on their viewport, so the event goes there, carrying the cell
    // centre in both viewport and global coordinates.
    QMouseEvent move(QEvent::MouseMove, cell.center(), page->DBGrid1->viewport()->mapToGlobal(cell.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(page->DBGrid1->viewport(), &move);
    // The hint is built from the row under the pointer and set as the grid's tooltip: code, name
    // and package, each in bold.
    QVERIFY(page->DBGrid1->toolTip().startsWith(QStringLiteral(
        "Kód tovaru: <b>4711</b><br>Názov tovaru: <b>Minerálka jemne perlivá</b><br>Balenie: <b>6</b>")));

    // Once the order is emptied the hint of the deleted item is gone.
    h->dialogs.answerConfirm(true);
    // Clears the whole order; the confirmation answered above lets it go through.
    QTest::mouseClick(page->BT_IMG_VymazCelu, Qt::LeftButton);
    QCOMPARE(page->orderModel()->rowCount(), 0);
    // The same move over the now empty spot must not bring back the deleted row's hint.
    QApplication::sendEvent(page->DBGrid1->viewport(), &move);
    QVERIFY(page->DBGrid1->toolTip().isEmpty());
}

void TestOrderPage::noteDialogSwallowsQuotes()
{
    // The dialog is used on its own: askNote shows it modally and returns the note.
    TFormPoznamka dialog;
    whenShown<TFormPoznamka>([this](TFormPoznamka *d) {
        type(d->MemoPoznamka, QStringLiteral("Jano's \"B\""));
        QTest::mouseClick(d->BT_IMG_Ok, Qt::LeftButton);
    });
    // Apostrophes and double quotes are dropped and everything else is kept: Jano's "B" becomes
    // Janos B.
    QCOMPARE(dialog.askNote(), QStringLiteral("Janos B"));

    whenShown<TFormPoznamka>([this](TFormPoznamka *d) {
        // Each askNote starts with an empty memo, so the previous note is not kept.
        QVERIFY(d->MemoPoznamka->toPlainText().isEmpty());
        type(d->MemoPoznamka, QStringLiteral("nič"));
        QTest::keyClick(d->MemoPoznamka, Qt::Key_Escape);
    });
    // Esc returns an empty note even though text was typed.
    QCOMPARE(dialog.askNote(), QString());
    QCOMPARE(dialog.size(), QSize(516, 292));
    // Esc sends without a note, and the dialog says so.
    QCOMPARE(dialog.LB_Esc->text(), QStringLiteral("Esc – odoslať bez poznámky"));
}

void TestOrderPage::pictureArrivesWithoutBlocking()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = h->dir.filePath(QStringLiteral("tovar.png"));
    QVERIFY(image.save(file));

    // A window of its own, not the page's. The result of load arrives later through pictureLoaded,
    // which the spy waits for for up to 5 s.
    TFormInfoObrazok window;
    QSignalSpy loaded(&window, &TFormInfoObrazok::pictureLoaded);
    window.load(QUrl::fromLocalFile(file));
    QVERIFY(loaded.wait(5000));
    // The signal's first argument reports success, and the picture keeps its own 40 by 30 size.
    QCOMPARE(loaded.takeFirst().at(0).toBool(), true);
    QCOMPARE(window.WebImage1->pixmap().size(), QSize(40, 30));

    // A missing file reports false and clears the picture, so the earlier red one does not stay.
    window.load(QUrl::fromLocalFile(h->dir.filePath(QStringLiteral("chyba.png"))));
    QVERIFY(loaded.wait(5000));
    QCOMPARE(loaded.takeFirst().at(0).toBool(), false);
    QVERIFY(window.WebImage1->pixmap().isNull());
}

// The grid's menu runs the same stock-card run as the follow-up of sending;
// its failure is shown and the page goes on.
void TestOrderPage::stockCardsFromTheMenu()
{
    int runs = 0;
    // The first follow-up counts its runs and throws an Error; the second is left empty.
    page->setSendFollowUps(
        [&runs] {
            ++runs;
            throw Error(QStringLiteral("Zakladanie skladových kariet sa zastavilo pri položke: 4711"));
        },
        {});
    auto *item = page->findChild<QAction *>(QStringLiteral("Menu_AVUZalozitSkladoveKarty"));
    QVERIFY(item);
    // trigger runs the action directly, without opening the menu.
    item->trigger();
    QCOMPARE(runs, 1);
    // The thrown Error reaches the user as an error dialog with its text, and the goods box stays
    // enabled.
    QCOMPARE(h->dialogs.shown, QStringList{QStringLiteral(
                                   "error: Zakladanie skladových kariet sa zastavilo pri položke: 4711")});
    QVERIFY(page->EB_Tovar->isEnabled());
}

void TestOrderPage::scanAfterMessage_data()
{
    // The scanner is the keyboard: after every message the box the next code
    // goes into has its text selected, so the code replaces what was there.
    QTest::addColumn<QString>("box"); // goods, quantity or dialog
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("expected");
    // One character is below the 2-character minimum for a search.
    QTest::newRow("goods box, too short") << "goods"
                                          << "x"
                                          << "Zadajte prosím aspoň 2 znaky na vyhľadávanie..."
                                          << "8580001000017"
                                          << "8580001000017";
    // A code that no card has.
    QTest::newRow("goods box, not found") << "goods"
                                          << "99999"
                                          << "Tovar nenájdený."
                                          << "8580001000017"
                                          << "8580001000017";
    // A barcode typed into the quantity box is a count far too large, so it is refused; the next
    // input, 12, must replace it, not append to it.
    QTest::newRow("quantity box, barcode scanned into it") << "quantity"
                                                           << "8580001000017"
                                                           << "Prosím opravte počet kusov na objednanie."
                                                           << "12"
                                                           << "12";
    // The same case in the quantity dialog; the next input is 5.
    QTest::newRow("quantity dialog, barcode scanned into it") << "dialog"
                                                              << "8580001000017"
                                                              << "Prosím opravte počet kusov na objednanie."
                                                              << "5"
                                                              << "5";
}

void TestOrderPage::scanAfterMessage()
{
    QFETCH(QString, box);
    QFETCH(QString, first);
    QFETCH(QString, message);
    QFETCH(QString, next);
    QFETCH(QString, expected);
    if (box == QLatin1String("dialog")) {
        // The dialog is reached as in quantityDialogChangesTheItem: an item, Down to the grid,
        // then Return.
        h->addItem(1, 200, 3);
        page->RefreshObj();
        QTest::keyClick(page->EB_Tovar, Qt::Key_Down);
        // The box's text is taken inside the dialog and compared only after it closes, because a
        // QCOMPARE failing inside the lambda would leave only the lambda.
        QString shown;
        whenShown<TFormInfoOTovare>([&](TFormInfoOTovare *dialog) {
            // Backspace clears the preselected quantity 3, so the barcode becomes the whole text.
            QTest::keyClick(dialog->EB_Pocet, Qt::Key_Backspace);
            type(dialog->EB_Pocet, first);
            QTest::keyClick(dialog->EB_Pocet, Qt::Key_Return);
            type(dialog->EB_Pocet, next);
            shown = dialog->EB_Pocet->text();
            // Esc closes the dialog so that the Return on the grid returns.
            QTest::keyClick(dialog->EB_Pocet, Qt::Key_Escape);
        });
        QTest::keyClick(page->DBGrid1, Qt::Key_Return);
        QCOMPARE(h->dialogs.texts(QStringLiteral("inform")), QStringList{message});
        QCOMPARE(shown, expected);
        return;
    }
    // Goods rows type into the goods box; the quantity row first picks goods 4712 so the quantity
    // box has focus.
    QLineEdit *target = page->EB_Tovar;
    if (box == QLatin1String("quantity")) {
        type(page->EB_Tovar, QStringLiteral("4712"));
        QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
        target = page->EB_Pocet;
    }
    QVERIFY(target->hasFocus());
    type(target, first);
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(h->dialogs.texts(QStringLiteral("inform")), QStringList{message});
    // After the message, focus is back in the same box with its text selected, so typing the next
    // code replaces the refused one.
    QVERIFY(target->hasFocus());
    type(target, next);
    QCOMPARE(target->text(), expected);
}

void TestOrderPage::longNameShowsItsCode()
{
    // A name long enough that, together with its code, it may not fit the box.
    h->card(300, QStringLiteral("10013"), QStringLiteral("Minerálna voda jemne perlivá Orava 1,5 l"));
    h->fx.addBarcode(300, QStringLiteral("8580000010008"));
    type(page->EB_Tovar, QStringLiteral("8580000010008"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    const QString full = QStringLiteral("10013 / Minerálna voda jemne perlivá Orava 1,5 l");
    const QString shown = page->EB_Tovar->text();
    // The box shows the code whole; a name too long for it is shortened in
    // its middle, never cut at the end, and the hint holds it whole.
    QVERIFY2(shown.startsWith(QStringLiteral("10013 / Min")), qPrintable(shown));
    QVERIFY2(shown == full || (shown.contains(u'…') && shown.endsWith(QStringLiteral("1,5 l")) &&
                               page->EB_Tovar->toolTip() == full),
             qPrintable(shown));
    // The shown text must fit the box's content width in the box's own font, so none of it is
    // scrolled out of view.
    QVERIFY(QFontMetrics(page->EB_Tovar->font()).horizontalAdvance(shown) <=
            page->EB_Tovar->contentsRect().width());
    // A cursor at 0 keeps the start of the text, the code, in view.
    QCOMPARE(page->EB_Tovar->cursorPosition(), 0);
}

void TestOrderPage::chooserColumnsFitItsWidth()
{
    // Thirty more Mlieko cards, with 4712, give 31 matches for the search.
    for (int i = 0; i < 30; ++i)
        h->card(1000 + i, QString::number(5000 + i), QStringLiteral("Mlieko trvanlivé %1").arg(i));
    // Set only at the end of the lambda. A failing check inside returns from the lambda alone, so
    // checked stays false and the QVERIFY after the search fails the test.
    bool checked = false;
    whenShown<TFormTovarKoder>([&](TFormTovarKoder *chooser) {
        QTableView *grid = chooser->DBGrid1;
        // The viewport has no width until the dialog's layout has run, so this waits for it.
        QTRY_VERIFY(grid->viewport()->width() > 0);
        int used = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                used += grid->columnWidth(c);
        // The visible columns' widths together must not exceed the viewport, and the message gives
        // both numbers.
        QVERIFY2(used <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(used).arg(grid->viewport()->width())));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        // The chooser is exactly as wide as the goods box.
        QCOMPARE(chooser->width(), page->EB_Tovar->width());
        checked = true;
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    type(page->EB_Tovar, QStringLiteral("mlieko"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    QVERIFY(checked);
}

void TestOrderPage::hintStaysWhileThePointerRests()
{
    h->addItem(1, 100, 6);
    page->RefreshObj();
    QWidget *viewport = page->DBGrid1->viewport();
    const QRect cell = page->DBGrid1->visualRect(page->orderModel()->index(0, WorkingOrderModel::NAZOV));
    QMouseEvent move(QEvent::MouseMove, cell.center(), viewport->mapToGlobal(cell.center()), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // QTRY is used because the tooltip appears through the event loop, not during sendEvent.
    QTRY_VERIFY(QToolTip::isVisible());
    const QString hint = page->DBGrid1->toolTip();
    // The view's own tooltip request, which comes while the pointer rests,
    // leaves the hint in place.
    QHelpEvent rest(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
    QApplication::sendEvent(viewport, &rest);
    // Waiting 100 ms lets any hiding or replacing of the tooltip happen before it is checked.
    QTest::qWait(100);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
}

void TestOrderPage::cartonScanEndsInTheGrid()
{
    // A second barcode of goods 100, carrying a count of 24.
    h->fx.addBarcode(100, QStringLiteral("8580001000024"), 24);
    type(page->EB_Tovar, QStringLiteral("8580001000024"));
    QTest::keyClick(page->EB_Tovar, Qt::Key_Return);
    QCOMPARE(page->LB_Karton->text(), QStringLiteral("Kartón: 24 ks"));
    // The carton's count is prefilled and selected, so Return accepts it and a typed number would
    // replace it.
    QCOMPARE(page->EB_Pocet->text(), QStringLiteral("24"));
    QCOMPARE(page->EB_Pocet->selectedText(), QStringLiteral("24"));
    QTest::keyClick(page->EB_Pocet, Qt::Key_Return);
    // 24 is a multiple of package 6, so it is stored unchanged.
    QCOMPARE(h->items(), QStringList{QStringLiteral("100:24")});
    QCOMPARE(page->orderModel()->fieldText(0, QStringLiteral("pocet")), QStringLiteral("24"));
    // The carton label is cleared with the rest of the entry.
    QVERIFY(page->LB_Karton->text().isEmpty());
}

// Generates main with a QApplication, which the widgets need; the moc include follows because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestOrderPage)
#include "tst_orderpage.moc"
