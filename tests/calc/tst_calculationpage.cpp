// The calculation page offscreen: entering, the tab strip's presses, the
// grid's double click, Enter and menu key, both menus, the fill button and
// the entry with the synchronisation against the shop's MariaDB database.

#include "CalcHarness.h"
#include "SyncHarness.h"

#include "calc/ProposalChart.h"
#include "calc/ProposalModel.h"
#include "calc/widgets/CalculationPage.h"
#include "calc/widgets/ProposalChartWidget.h"
#include "calc/widgets/TForm_KalkulacieZmeny.h"
#include "platform/sql/DbError.h"
#include "sqldialect/TSqlDialect.h"
#include "support/CentralStatementHook.h"
#include "support/EuroOfficeStandIn.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace zef;
using namespace zef::test;

namespace {

// Two categories and the cards without one; "Nápoje" holds water (proposal
// 12) and juice (nothing to order).
void addProposalData(CalcHarness &h)
{
    // Card 1 (Voda) gets minimum 5 and rounding 12, stored as the minmax row "1:5:12:Nápoje"; the
    // fill test later inserts it as "1:12", so its proposal of 12 follows from the rounding.
    h.card(1, QStringLiteral("Voda"), 6);
    h.card(2, QStringLiteral("Džús"), 1);
    h.card(3, QStringLiteral("Rožok"), 1);
    h.card(4, QStringLiteral("Sóda"), 1);
    h.minmax(1, 5, 12);
    // With no category given, the row lands in "Nápoje", so juice shares the first tab with water.
    h.minmax(2, 1);
    h.minmax(3, 10, 1, QStringLiteral("Pečivo"));
    // A null QString is stored as a NULL category, as the rename test's "4:1:1:NULL" shows; Sóda
    // is therefore the only row of the "(bez kategórie)" tab.
    h.minmax(4, 2, 1, QString());
    // Juice's stock of 30 is the "zásoba 30" of the first row's explanation, which covers its
    // minimum of 1, so juice gets nothing to order.
    h.stock(2, 30);
}

// The page synchronises on entering: one card of "Nápoje" (minimum 10), 4 in
// the Oberon shop's stock.
void oneCardToSynchronise(SyncHarness &h)
{
    h.fx.addPartner(SyncHarness::kPartner, QStringLiteral("67890"), QStringLiteral("062000001"));
    // KalkulaciaPocetDni is 14, the same day count the explanation line and the chart's 14 days
    // use elsewhere in this file.
    h.fx.setIni(QStringLiteral("KalkulaciaAutoUpdate"), QStringLiteral("1"));
    h.fx.setIni(QStringLiteral("KalkulaciaPocetDni"), QStringLiteral("14"));
    // The central card and the shop card share the EAN 11111111, which is how the synchronisation
    // matches them.
    h.addCentralCard(1, QStringLiteral("11111111"));
    h.fx.execNative(QStringLiteral("INSERT INTO minmax (partner, kod_id, min, objround, kategoria) "
                                   "VALUES (12345, 1, 10, 1, 'Nápoje')"));
    // Minimum 10 less the shop's stock of 4 is the 6 to order that enteringSynchronisesTheShop
    // expects.
    h.addShopCard({QStringLiteral("11111111")}, 4);
}

// Captions in tab order, so comparisons also check the order of the tabs.
QStringList tabCaptions(const QTabBar *bar)
{
    QStringList captions;
    for (int i = 0; i < bar->count(); ++i)
        captions << bar->tabText(i);
    return captions;
}

// Names in row order of the proposal model, read from the NAZOV column.
QStringList names(const ProposalModel *model)
{
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, ProposalModel::NAZOV).data().toString();
    return shown;
}

// The MIN column as displayed text, so a stored 7 reads back as "7".
QString shownMinimum(const ProposalModel *model, int row)
{
    return model->index(row, ProposalModel::MIN).data().toString();
}

// The page shown as the main window shows it, entered once.
struct PageUnderTest {
    // The fixed size gives the grid a known viewport width, which gridColumns measures its columns
    // against.
    explicit PageUnderTest(Services &services) : page(services)
    {
        page.resize(1018, 575);
        // The page uses this dialog for its category changes, so a test can drive it through
        // t.dialog.
        page.setParameterDialog(&dialog);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The spy is made only after the window is exposed, so it counts only the proposal loads
        // (model resets) that the test itself causes.
        loads = std::make_unique<QSignalSpy>(page.proposalModel(), &QAbstractItemModel::modelReset);
    }
    void enter()
    {
        // The callback runs when the page reports itself shown; shown counts those calls, and
        // entering expects exactly one per entry.
        page.BT_IMG_KalkulaciaClick([this] { ++shown; });
    }
    CalculationPage page;
    TForm_KalkulacieZmeny dialog;
    // Kept behind a pointer because it can only be made once the page is on screen, after the
    // members are built.
    std::unique_ptr<QSignalSpy> loads;
    int shown = 0;
};

// What the page's status label and bar showed, read at every statement the
// central database ran: what the person saw while the work went on.
struct Shown {
    QString label;
    // A bar whose maximum is not above its minimum is the busy case that anyBusyBar looks for.
    int minimum = 0, maximum = 0, value = 0;
};

// Records the label and the bar whenever the label is painted (what the
// person sees) and at every central statement (what is on the page while
// the work runs).
class PaintWatch : public QObject {
public:
    // Parented to the label, so it is deleted with the label and needs no owner of its own.
    PaintWatch(QLabel *label, std::function<void()> sample) : QObject(label), m_sample(std::move(sample))
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_sample();
        // Returning false lets the paint go on, so watching changes nothing that the person sees.
        return false;
    }

private:
    std::function<void()> m_sample;
};

std::shared_ptr<QList<Shown>> watch(CentralDb &db, CalculationPage &page)
{
    auto seen = std::make_shared<QList<Shown>>();
    // QPointer turns into null if the widget is destroyed, so samples taken after the page is gone
    // are skipped.
    QPointer<QLabel> label = page.LB_Kalkulacia_Status;
    QPointer<QProgressBar> bar = page.ProgressBarKalkulacia;
    // The lambda copies the shared list, which stays alive for as long as the driver wrapper and
    // the filter hold the lambda.
    const auto sample = [seen, label, bar] {
        if (label && bar)
            seen->append({label->text(), bar->minimum(), bar->maximum(), bar->value()});
    };
    // The hook calls sample before each statement the central database runs, so the label and bar
    // are recorded while that work is in progress.
    db.setDriverWrapper(CentralStatementHook::wrapper([sample](const QString &) { sample(); }));
    new PaintWatch(page.LB_Kalkulacia_Status, sample);
    return seen;
}

// Consecutive repeats collapse into one entry: the samples A, A, B, A give A, B, A.
QStringList labels(const QList<Shown> &seen)
{
    QStringList texts;
    for (const Shown &shown : seen)
        if (texts.isEmpty() || texts.last() != shown.label)
            texts << shown.label;
    return texts;
}

// Qt draws a bar whose ends are equal as busy, running without end.
bool anyBusyBar(const QList<Shown> &seen)
{
    // For example, a bar set to 0..0 counts as busy; 0..100 does not.
    return std::any_of(seen.begin(), seen.end(), [](const Shown &s) { return s.maximum <= s.minimum; });
}

} // namespace

// Each private slot is one test case, run in declaration order by QTEST_MAIN on an offscreen page.
class TestCalculationPage : public QObject {
    Q_OBJECT

private slots:
    void entering();
    void enteringWithoutCategories();
    void gridColumns();
    void leftAndRightPress();
    void moveUsesTheCategoryShown();
    void doubleClickAndEnter();
    void proposalMenu();
    void menuKeyOpensTheRowMenu();
    void renameTab();
    void categoryGoneMeanwhile();
    void emptyCategory();
    void wrongDayCount();
    void fillButton();
    void returnStopsTheFill();
    void enteringSynchronisesTheShop();
    void escapeGoesBack();
    void figuresBesideTheProposal();
    void chartWithoutDailySalesSaysWhy();
    void statusFollowsTheOberonSynchronisation();
    void statusFollowsTheEuroOfficeSynchronisation();
    void emptyFillAndNextEntryLeaveAnEmptyBar();
};

// The first entry builds the tabs, loads the first category and explains its first row.
void TestCalculationPage::entering()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    // A stale text set beforehand proves that entering clears the status rather than leaving it
    // untouched.
    t.page.LB_Kalkulacia_Status->setText(QStringLiteral("staré"));
    t.enter();

    QCOMPARE(t.shown, 1);
    // Named categories come first and the cards without a category come last under a fixed
    // caption.
    QCOMPARE(tabCaptions(t.page.TabControl1), (QStringList{QStringLiteral("Nápoje"), QStringLiteral("Pečivo"),
                                                           QStringLiteral("(bez kategórie)")}));
    QCOMPARE(t.page.TabControl1->currentIndex(), 0);
    // Exactly one model reset shows that building the tabs and selecting the first one do not load
    // the grid twice.
    QCOMPARE(t.loads->count(), 1);
    QCOMPARE(names(t.page.proposalModel()), (QStringList{QStringLiteral("Džús"), QStringLiteral("Voda")}));
    QCOMPARE(t.page.LB_Kalkulacia_Status->text(), QString());
    // Entering writes a line to the central log.
    QCOMPARE(h.centralLogTexts().last(), QStringLiteral("Stlacenie tlacitka Kalkulacia objednavky"));
    // The first row explains itself, in the line and its tooltip.
    QCOMPARE(
        t.page.LB_NavrhVysvetlenie->text(),
        QStringLiteral("Predaj za 14 dní 0 ks (0,0 ks/deň) + minimum 1 = 1 ks; zásoba 30 + objednané 0 = "
                       "30 ks; nič nechýba: návrh 0 ks"));
    // The tooltip repeats the line so that a text longer than the label can still be read.
    QCOMPARE(t.page.LB_NavrhVysvetlenie->toolTip(), t.page.LB_NavrhVysvetlenie->text());

    // Entering again rebuilds the tabs with one load.
    t.loads->clear();
    t.enter();
    QCOMPARE(t.loads->count(), 1);
    QCOMPARE(t.page.TabControl1->count(), 3);
}

// With no minmax rows at all there are no tabs, no rows and no loaded category.
void TestCalculationPage::enteringWithoutCategories()
{
    CalcHarness h;
    PageUnderTest t(h.services);
    t.enter();
    QCOMPARE(t.page.TabControl1->count(), 0);
    QCOMPARE(t.page.proposalModel()->rowCount(), 0);
    QVERIFY(!t.page.loadedCategory());
    // The fill inserts nothing and returns.
    QSignalSpy back(&t.page, &PageBase::backRequested);
    // The fill over no rows still emits backRequested once, the same as a fill that inserted
    // items.
    QTest::mouseClick(t.page.BT_IMG_KalkulaciaNaplnObj, Qt::LeftButton);
    QCOMPARE(back.count(), 1);
    QVERIFY(h.items().isEmpty());
}

// Column widths are measured against the grid's actual header and viewport after entering.
void TestCalculationPage::gridColumns()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QTableView *grid = t.page.DBGridNavrh;
    // The tester checks the grid's model for consistency for as long as this test runs, and
    // reports failures through QtTest.
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(grid->isColumnHidden(ProposalModel::KOD_ID));
    // No heading is cut: a column is as wide as its heading needs, never
    // narrower than its own width, and the name column gives way so that
    // every column stays inside the grid.
    int used = 0;
    for (int column = 0; column < ProposalModel::ColumnCount; ++column) {
        if (grid->isColumnHidden(column))
            continue;
        used += grid->columnWidth(column);
        if (column == ProposalModel::NAZOV)
            continue;
        // The name column is skipped here because it is the one allowed to shrink below its own
        // width to fit the rest.
        QVERIFY(grid->columnWidth(column) >= ProposalModel::columnWidth(column));
        QVERIFY2(grid->columnWidth(column) >= t.page.LB_ZahlavieGridu->sectionSizeHint(column),
                 qPrintable(grid->model()->headerData(column, Qt::Horizontal).toString()));
        QCOMPARE(grid->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole),
                 grid->model()->headerData(column, Qt::Horizontal));
    }
    // The sum covers visible columns only, since hidden ones such as KOD_ID take no room.
    QVERIFY(used <= grid->viewport()->width());
    QVERIFY(grid->columnWidth(ProposalModel::NAZOV) >= 220);
    QCOMPARE(t.page.LB_ZahlavieGridu, grid->horizontalHeader());
    QCOMPARE(t.page.LB_ZahlavieGridu->objectName(), QStringLiteral("LB_ZahlavieGridu"));
    // A heading follows its column when the column is widened.
    grid->setColumnWidth(ProposalModel::NAZOV, 250);
    // After widening NAZOV, a later column's header section and its cells must start at the same x
    // position.
    QCOMPARE(t.page.LB_ZahlavieGridu->sectionViewportPosition(ProposalModel::VB),
             grid->columnViewportPosition(ProposalModel::VB));
}

// The tab strip distinguishes the buttons: a right press only marks a tab, while a left click
// loads it.
void TestCalculationPage::leftAndRightPress()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QTabBar *tabs = t.page.TabControl1;
    t.loads->clear();

    // The right press moves the current tab to 1, but loads nothing and keeps "Nápoje" as the
    // loaded category.
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(t.loads->count(), 0);
    QCOMPARE(t.page.loadedCategory()->name, QStringLiteral("Nápoje"));
    QTest::mouseRelease(tabs, Qt::RightButton, {}, tabs->tabRect(1).center());
    // The tab menu is opened by a context-menu event, not by the press, so the test sends one
    // explicitly.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, tabs->tabRect(1).center());
    QApplication::sendEvent(tabs, &menu);
    QTRY_VERIFY(t.page.PopupMenuKalkulacieZalozky->isVisible());
    t.page.PopupMenuKalkulacieZalozky->close();

    // A left click on the third tab loads the unnamed category, whose only row is Sóda.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(t.loads->count(), 1);
    QVERIFY(t.page.loadedCategory()->unnamed);
    QCOMPARE(names(t.page.proposalModel()), QStringList{QStringLiteral("Sóda")});
}

// The dialog works on the category loaded in the grid, "Nápoje", not on "Pečivo", the tab
// right-pressed just before.
void TestCalculationPage::moveUsesTheCategoryShown()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QTabBar *tabs = t.page.TabControl1;
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(1).center());
    // Row 1 is Voda, since Džús comes first in the grid.
    t.page.DBGridNavrh->setCurrentIndex(t.page.proposalModel()->index(1, ProposalModel::NAZOV));

    QString kategoria, popis, tovar, minimum;
    // A zero timer fires only once the dialog's own event loop runs after trigger(), so it reads
    // and drives the dialog while the dialog is open.
    QTimer::singleShot(0, &t.dialog, [&] {
        kategoria = t.dialog.KalkulacieZmeny_kategoria;
        popis = t.dialog.LB_Kategoria_Popis->text();
        tovar = t.dialog.LB_KalkulacieZmeny_Tovar->text();
        minimum = t.dialog.EB_KalkulacieZmeny_Min->text();
        // The apostrophes in the new name check that it is stored exactly as typed.
        t.dialog.Combo_KalkulacieZmeny_Kategoria->setEditText(QStringLiteral("Detské 'hračky'"));
        t.dialog.BT_KalkulacieZmeny_Kategoria->click();
        t.dialog.BT_KalkulacieZmeny_Zatvorit->click();
    });
    t.page.Menu_PreraditDoInejKategorie->trigger();

    QCOMPARE(kategoria, QStringLiteral("Nápoje"));
    QCOMPARE(popis, QStringLiteral("Preradenie tovaru z kategórie Nápoje do kategórie..."));
    QCOMPARE(tovar, QStringLiteral("Voda"));
    QCOMPARE(minimum, QStringLiteral("5"));
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral(
                 "Tovar bol preradený z kategórie \"Nápoje\" do kategórie \"Detské 'hračky'\".")});
    // Only the category changes: the minimum of 5 and the rounding of 12 stay on the row.
    QVERIFY(h.minmaxRows().contains(QStringLiteral("1:5:12:Detské 'hračky'")));
    // The grid was re-read: water has left the category shown.
    QCOMPARE(names(t.page.proposalModel()), QStringList{QStringLiteral("Džús")});
    // After the reload the tab strip is back on index 0, not on the right-pressed tab 1.
    QCOMPARE(t.page.TabControl1->currentIndex(), 0);
}

void TestCalculationPage::doubleClickAndEnter()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QTableView *grid = t.page.DBGridNavrh;
    // Row 1 is water; its cell rectangle gives the point to click.
    const QRect water = grid->visualRect(t.page.proposalModel()->index(1, ProposalModel::NAZOV));

    // The queued answer is returned by the next input prompt that the page opens.
    h.dialogs.answerInput(QStringLiteral("7"));
    // As a person does it: the first click of the two, then the double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, water.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, water.center());
    QCOMPARE(h.minmaxRows().first(), QStringLiteral("1:7:12:Nápoje"));
    QCOMPARE(shownMinimum(t.page.proposalModel(), 1), QStringLiteral("7"));
    // Editing keeps the selection on the edited row instead of moving it back to the top.
    QCOMPARE(grid->currentIndex().row(), 1);

    h.dialogs.answerInput(QStringLiteral("8"));
    grid->setFocus();
    // Return on the grid opens the same minimum prompt as the double click does.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(h.minmaxRows().first(), QStringLiteral("1:8:12:Nápoje"));
    QCOMPARE(shownMinimum(t.page.proposalModel(), 1), QStringLiteral("8"));
    // One prompt per gesture, which shows the double click did not prompt a second time.
    QCOMPARE(h.dialogs.texts(QStringLiteral("input")).size(), 2);
}

// Every menu action works on the current row, here row 1 (Voda).
void TestCalculationPage::proposalMenu()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QCOMPARE(t.page.Menu_UpravitMinimum->text(), QStringLiteral("Upraviť minimum na tovare"));
    QCOMPARE(t.page.Menu_VlozenieZKategorieDoPevnejKategorie->text(),
             QStringLiteral("Vložiť do kategórie \"Nová kategória\""));
    t.page.DBGridNavrh->setCurrentIndex(t.page.proposalModel()->index(1, ProposalModel::NAZOV));

    h.dialogs.answerInput(QStringLiteral("24"));
    t.page.Menu_UpravitObjRound->trigger();
    QCOMPARE(h.minmaxRows().first(), QStringLiteral("1:5:24:Nápoje"));
    // The MOM column shows the new rounding right away.
    QCOMPARE(t.page.proposalModel()->index(1, ProposalModel::MOM).data().toString(), QStringLiteral("24"));

    // A decimal comma is refused, so the minimum of 5 stays, as the next row read shows.
    h.dialogs.answerInput(QStringLiteral("2,5"));
    t.page.Menu_UpravitMinimum->trigger();
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Minimum musí byť celé číslo 0 alebo väčšie.")});

    t.loads->clear();
    t.page.Menu_VlozenieZKategorieDoPevnejKategorie->trigger();
    QCOMPARE(h.minmaxRows().first(), QStringLiteral("1:5:24:Nová kategória"));
    // Moving to the fixed category reloads nothing, so water stays in the grid even though its
    // stored category changed.
    QCOMPARE(t.loads->count(), 0);
}

void TestCalculationPage::menuKeyOpensTheRowMenu()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    t.page.DBGridNavrh->setFocus();
    // QTRY_VERIFY waits because the menu may open through the event loop after the key.
    QTest::keyClick(t.page.DBGridNavrh, Qt::Key_Menu);
    QTRY_VERIFY(t.page.PopupMenuKalkulacie->isVisible());
    t.page.PopupMenuKalkulacie->close();
}

void TestCalculationPage::renameTab()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QTabBar *tabs = t.page.TabControl1;
    // The right press picks the unnamed tab as the one to rename without loading it.
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(2).center());
    h.dialogs.answerInput(QStringLiteral("Pečivo"));
    t.loads->clear();
    // Answering with an existing name merges the unnamed cards into that category instead of
    // making a new one.
    t.page.Menu_PremenovatZalozkuClick();

    // The unnamed cards joined "Pečivo": one tab less, the first selected and loaded once.
    QCOMPARE(tabCaptions(tabs), (QStringList{QStringLiteral("Nápoje"), QStringLiteral("Pečivo")}));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(t.loads->count(), 1);
    QVERIFY(h.minmaxRows().contains(QStringLiteral("4:2:1:Pečivo")));
}

// A category renamed from outside is noticed when the page reloads, and the page falls back to the
// first tab that still exists.
void TestCalculationPage::categoryGoneMeanwhile()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    // Another workstation renames the category shown.
    h.fx.execNative(QStringLiteral("UPDATE minmax SET kategoria = 'Pitný režim' WHERE kategoria = 'Nápoje'"));
    QTest::mouseClick(t.page.BT_IMG_KalkulaciaNacitaj, Qt::LeftButton);
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Kategória \"Nápoje\" už neexistuje.")});
    QCOMPARE(tabCaptions(t.page.TabControl1).first(), QStringLiteral("Pečivo"));
    QCOMPARE(t.page.loadedCategory()->name, QStringLiteral("Pečivo"));
}

void TestCalculationPage::emptyCategory()
{
    CalcHarness h;
    // Here "Nápoje" exists through its one minmax row, yet the proposal has no row to show for it.
    h.card(1, QStringLiteral("Malé balenie"), 0.5);
    h.minmax(1, 3);
    PageUnderTest t(h.services);
    t.enter();
    QCOMPARE(t.page.proposalModel()->rowCount(), 0);
    // The status names the empty category, and the explanation line is left empty with no row to
    // explain.
    QCOMPARE(t.page.LB_Kalkulacia_Status->text(),
             QStringLiteral("V kategórii \"Nápoje\" nie sú žiadne tovary."));
    QCOMPARE(t.page.LB_NavrhVysvetlenie->text(), QString());
}

void TestCalculationPage::wrongDayCount()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    // The day count is read again on each reload, so a bad value set after entering is still
    // caught.
    h.fx.setIni(QStringLiteral("KalkulaciaPocetDni"), QStringLiteral("14,5"));
    QTest::mouseClick(t.page.BT_IMG_KalkulaciaNacitaj, Qt::LeftButton);
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")),
             QStringList{QStringLiteral("Parameter servera KalkulaciaPocetDni má hodnotu \"14,5\", počet dní "
                                        "kalkulácie musí byť celé číslo 1 alebo väčšie.")});
    // The error also empties the grid rather than leaving the previous proposal in it.
    QCOMPARE(t.page.proposalModel()->rowCount(), 0);
}

void TestCalculationPage::fillButton()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    t.enter();
    QSignalSpy back(&t.page, &PageBase::backRequested);
    QTest::mouseClick(t.page.BT_IMG_KalkulaciaNaplnObj, Qt::LeftButton);
    // Only water, with its proposal of 12, is inserted; juice, with nothing to order, is skipped.
    QCOMPARE(h.items(), QStringList{QStringLiteral("1:12")});
    QCOMPARE(back.count(), 1);
    // After the fill, the status still names the last item inserted.
    QCOMPARE(t.page.LB_Kalkulacia_Status->text(), QStringLiteral("Položka: Voda, počet: 12"));
    // The fill flag is cleared and the button is enabled again once the fill ends.
    QVERIFY(!h.state.VkladanieTovaruDoObjednavkyZKalkulacie);
    QVERIFY(t.page.BT_IMG_KalkulaciaNaplnObj->isEnabled());
    // The grid is emptied after the fill.
    QCOMPARE(t.page.proposalModel()->rowCount(), 0);
}

void TestCalculationPage::returnStopsTheFill()
{
    CalcHarness h;
    // Only listed goods may be ordered and none is: every row shows a message.
    h.fx.setIni(QStringLiteral("LenPovoleneTovary"), QStringLiteral("1"));
    // Three cards with a minimum of 2 each, none allowed, so every row of the fill would stop on a
    // message.
    for (int k = 1; k <= 3; ++k) {
        h.card(k, QStringLiteral("Tovar %1").arg(k));
        h.minmax(k, 2);
    }
    PageUnderTest t(h.services);
    t.enter();
    QSignalSpy back(&t.page, &PageBase::backRequested);
    bool reloadEnabled = true;
    bool returnEnabled = false;
    // The person presses the return while the first row's message is shown.
    h.dialogs.onMessage = [&](const QString &) {
        // After the return has been pressed, later messages are ignored, so it is clicked only
        // once.
        if (back.count() > 0)
            return;
        // States are read while the first message is open, which is during the fill.
        reloadEnabled = t.page.BT_IMG_KalkulaciaNacitaj->isEnabled() || t.page.TabControl1->isEnabled();
        returnEnabled = t.page.BT_IMG_KalkulaciaNavrat->isEnabled();
        t.page.BT_IMG_KalkulaciaNavrat->click();
    };
    QTest::mouseClick(t.page.BT_IMG_KalkulaciaNaplnObj, Qt::LeftButton);
    QCOMPARE(back.count(), 1);
    // A single message shows that the fill stopped after the first row instead of going through
    // all three.
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 1);
    QVERIFY(!reloadEnabled);
    QVERIFY(returnEnabled);
    // The return sets the same closing flag that Escape does, and the reload button is enabled
    // again afterwards.
    QVERIFY(h.state.SynchronizaciaUkoncenie_KliknutieNaZatvor);
    QVERIFY(!h.state.VkladanieTovaruDoObjednavkyZKalkulacie);
    QVERIFY(t.page.BT_IMG_KalkulaciaNacitaj->isEnabled());
}

void TestCalculationPage::enteringSynchronisesTheShop()
{
    SyncHarness h;
    oneCardToSynchronise(h);

    CalculationPage page(h.services);
    page.show();
    // An empty callback is enough because this test does not count whether the page was shown.
    page.BT_IMG_KalkulaciaClick({});
    QVERIFY(h.dialogs.texts(QStringLiteral("error")).isEmpty());
    QCOMPARE(page.proposalModel()->rowCount(), 1);
    // The stock of 4 comes from the shop, so the synchronisation ran before the proposal was
    // built.
    QCOMPARE(page.proposalModel()->index(0, ProposalModel::ZASOBA).data().toString(), QStringLiteral("4"));
    QCOMPARE(page.proposalModel()->index(0, ProposalModel::TREBA_OBJEDNAT).data().toString(),
             QStringLiteral("6"));
    QVERIFY(page.BT_IMG_KalkulaciaNacitaj->isEnabled());
}

void TestCalculationPage::escapeGoesBack()
{
    CalcHarness h;
    addProposalData(h);
    PageUnderTest t(h.services);
    // The window has to be active for the key press to reach the grid's shortcut handling.
    t.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.page));
    t.enter();
    t.page.DBGridNavrh->setFocus();
    QSignalSpy back(&t.page, &PageBase::backRequested);
    QTest::keyClick(t.page.DBGridNavrh, Qt::Key_Escape);
    QCOMPARE(back.count(), 1);
    QVERIFY(h.state.SynchronizaciaUkoncenie_KliknutieNaZatvor);
}

void TestCalculationPage::figuresBesideTheProposal()
{
    CalcHarness h;
    addProposalData(h);
    // With 14 days and the last one at index 13, a second argument of 0 puts water's 4 at the end
    // and 1 puts juice's 2 at index 12, as the chart asserts read them.
    h.sold(1, 0, 4);
    h.sold(2, 1, 2);
    // An Oberon shop not synchronised at this entry: its marks tell the age.
    h.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), CalcHarness::kPartner);
    h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"), CalcHarness::kPartner);
    h.fx.setIni(QStringLiteral("KalkulaciaZasoby"), QStringLiteral("2024-02-27 06:00:00"),
                CalcHarness::kPartner);
    h.fx.setIni(QStringLiteral("KalkulaciaPredaje"), QStringLiteral("2024-03-01 07:00:00"),
                CalcHarness::kPartner);
    PageUnderTest t(h.services);
    t.enter();
    // The stock is older than a day: the line says when, and warns.
    QCOMPARE(t.page.LB_Kalkulacia_Synchronizacia->text(),
             QStringLiteral("⚠ Zásoby: 27.02.2024 08:00, predaje: 01.03.2024 09:00"));
    // The picture follows the selected row: Džús first, then Voda.
    const ProposalChartData &chart = t.page.Chart_Navrh->data();
    QCOMPARE(chart.days.size(), 14);
    QCOMPARE(chart.sales.at(12), 2.0);
    QCOMPARE(chart.zasoba, 30.0);
    QCOMPARE(chart.minimum, 1.0);
    // Selecting Voda redraws the chart from that row's figures.
    t.page.DBGridNavrh->setCurrentIndex(t.page.proposalModel()->index(1, ProposalModel::NAZOV));
    QCOMPARE(t.page.Chart_Navrh->data().sales.last(), 4.0);
    QCOMPARE(t.page.Chart_Navrh->data().minimum, 5.0);
}

// A central database without the daily sales: asked once at the entry, the
// picture stays empty and its tooltip says why; the proposal stands.
void TestCalculationPage::chartWithoutDailySalesSaysWhy()
{
    CalcHarness h;
    addProposalData(h);
    auto reads = std::make_shared<int>(0);
    // Each statement reading "from predaje" is counted and then fails as if the table were
    // missing.
    h.db().setDriverWrapper(CentralStatementHook::wrapper([reads](const QString &sql) {
        if (sql.contains(QStringLiteral("from predaje"))) {
            ++*reads;
            throw DbError(QStringLiteral("ORA-00942: table or view does not exist"), sql);
        }
    }));
    PageUnderTest t(h.services);
    t.enter();
    QVERIFY(t.page.proposalModel()->rowCount() >= 2);
    QVERIFY(t.page.Chart_Navrh->data().isEmpty());
    QCOMPARE(t.page.Chart_Navrh->toolTip(), proposalChartUnavailable());
    t.page.DBGridNavrh->setCurrentIndex(t.page.proposalModel()->index(1, ProposalModel::NAZOV));
    QVERIFY(t.page.Chart_Navrh->data().isEmpty());
    // A single read across entering and changing rows shows that the page does not ask again after
    // the failure.
    QCOMPARE(*reads, 1);
    // The failure is shown only in the chart's tooltip, never as an error dialog.
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")), QStringList());
}

// Through the page's own label and bar: each heading is on the page while
// the work after it runs (the connect, a pass without rows), each first row
// of a pass is shown, a pass without rows does not make the bar busy, and
// the end clears the status.
void TestCalculationPage::statusFollowsTheOberonSynchronisation()
{
    SyncHarness h;
    oneCardToSynchronise(h);

    CalculationPage page(h.services);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Watching starts after the window is exposed and before entering, so every label painted
    // during the synchronisation is recorded.
    const auto seen = watch(h.db(), page);
    page.BT_IMG_KalkulaciaClick({});

    QVERIFY(h.dialogs.texts(QStringLiteral("error")).isEmpty());
    // Repeated samples collapse, so the check is whether each heading appeared, not how often.
    const QStringList shown = labels(*seen);
    for (const QString &expected : {QStringLiteral("Pripájam sa na MYSQL server AVU/Oberon..."),
                                    QStringLiteral("(1/1) Akt. zásobu tovaru s EAN kódom 11111111"),
                                    QStringLiteral("Vyberam skladove zasoby s dvoma EAN kodmi..."),
                                    QStringLiteral("Aktualizujem predaje...")})
        QVERIFY2(shown.contains(expected), qPrintable(shown.join(u'|')));
    QVERIFY(!anyBusyBar(*seen));
    QCOMPARE(page.LB_Kalkulacia_Status->text(), QString());
    QCOMPARE(page.ProgressBarKalkulacia->value(), 0);
    // After the run the bar is left with a real range and a value of 0, not busy.
    QVERIFY(page.ProgressBarKalkulacia->maximum() > page.ProgressBarKalkulacia->minimum());
    QCOMPARE(page.proposalModel()->rowCount(), 1);
}

void TestCalculationPage::statusFollowsTheEuroOfficeSynchronisation()
{
    SyncCentral h;
    h.fx.addPartner(SyncCentral::kPartner, QStringLiteral("67890"), QStringLiteral("062000001"));
    h.fx.setIni(QStringLiteral("KalkulaciaAutoUpdate"), QStringLiteral("1"));
    h.fx.setIni(QStringLiteral("KalkulaciaPocetDni"), QStringLiteral("14"));
    // The MSSQL2005 type takes the EuroOffice path, whose heading "Pripajam sa na MSSQL server..."
    // is checked below.
    h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"), SyncCentral::kPartner);
    h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"), SyncCentral::kPartner);
    h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"), SyncCentral::kPartner);
    EuroOfficeStandIn eo;
    h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{eo.databaseFile(),
                                                  [&eo](QSqlDatabase &db) {
                                                      sqldialect::registerTSqlFunctions(
                                                          db, [&eo] { return eo.clock().now(); });
                                                  },
                                                  eo.translator()});
    h.addCentralCard(1, QStringLiteral("11111111"));
    eo.addCashRegister(1, 1);
    // Shop card 10 carries the same EAN as central card 1, so its stock of 5 in store 1 arrives
    // centrally as "1=5".
    eo.addCard(10, QStringLiteral("Mlieko"), QStringLiteral("K1"));
    eo.addBarcode(10, QStringLiteral("11111111"));
    eo.addStock(10, 1, 5);
    // One receipt with 2 units of the card gives the synchronisation a sale to read.
    eo.addReceipt(1, 1, QStringLiteral("2024-3-1 8:15"));
    eo.addReceiptLine(1, 10, 2);

    CalculationPage page(h.services);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto seen = watch(h.db(), page);
    page.BT_IMG_KalkulaciaClick({});

    QVERIFY(h.dialogs.texts(QStringLiteral("error")).isEmpty());
    const QStringList shown = labels(*seen);
    for (const QString &expected : {QStringLiteral("Pripajam sa na MSSQL server..."),
                                    QStringLiteral("(0/0) Akt. zasobu tovaru s EAN kodom 11111111"),
                                    QStringLiteral("(0/0) Akt. predaj tovaru s EAN kodom 11111111")})
        QVERIFY2(shown.contains(expected), qPrintable(shown.join(u'|')));
    QCOMPARE(h.centralStock(), QStringList{QStringLiteral("1=5")});
    QVERIFY(!anyBusyBar(*seen));
    QCOMPARE(page.LB_Kalkulacia_Status->text(), QString());
    QCOMPARE(page.ProgressBarKalkulacia->value(), 0);
    // EuroOffice keeps no marks: the age is this good run's, not a warning.
    QCOMPARE(page.LB_Kalkulacia_Synchronizacia->text(),
             QStringLiteral("Zásoby a predaje: ") +
                 h.fx.clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

// Filling from an empty proposal moves the bar over no rows: it stays an
// empty bar, and the next entry starts it afresh.
void TestCalculationPage::emptyFillAndNextEntryLeaveAnEmptyBar()
{
    // A harness without data gives an entry with an empty proposal.
    CalcHarness h;
    PageUnderTest t(h.services);
    t.enter();
    QCOMPARE(t.page.proposalModel()->rowCount(), 0);
    QTest::mouseClick(t.page.BT_IMG_KalkulaciaNaplnObj, Qt::LeftButton);
    QProgressBar *bar = t.page.ProgressBarKalkulacia;
    // A fill over zero rows must not leave the bar busy: its maximum stays above its minimum.
    QVERIFY(bar->maximum() > bar->minimum());
    QCOMPARE(bar->value(), 0);

    // Forcing a busy range checks that the next entry resets it.
    bar->setRange(0, 0); // as an older fill left it
    t.enter();
    QCOMPARE(bar->minimum(), 0);
    // Entering sets the range back to 0..100 with a value of 0.
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(TestCalculationPage)
#include "tst_calculationpage.moc"
