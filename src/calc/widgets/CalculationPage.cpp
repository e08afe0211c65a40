/*
 * Runs the calculation page: entering it optionally synchronises the shop's stock and sales, shows
 * how old those figures are, rebuilds one tab per proposal category and loads the selected tab's
 * proposal into the grid. Moving the grid's current row drives the explanation line and the chart,
 * and the row and tab menus change a card's parameters and then reload while keeping that card
 * selected. m_busy, m_left and m_loadedCategory are shared by all the handlers. While a
 * synchronisation or fill runs, the window keeps processing events, so the return can arrive in
 * the middle of one, and m_left tells the running code to stop.
 */
#include "calc/widgets/CalculationPage.h"

#include "calc/CalculationParameters.h"
#include "calc/CalculationProposal.h"
#include "calc/ProposalChart.h"
#include "calc/ProposalExplanation.h"
#include "calc/ProposalModel.h"
#include "calc/StockSalesSync.h"
#include "calc/SyncAge.h"
#include "calc/widgets/ProposalChartWidget.h"
#include "calc/widgets/TForm_KalkulacieZmeny.h"
#include "platform/Error.h"
#include "platform/widgets/BarFeedback.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace zef {

namespace {

// Only the return works while the synchronisation or the fill runs: the
// window processes events meanwhile, and a second load or fill over the
// running one would read a proposal that is being replaced.
class BusyPage {
public:
    // Setting busy in the constructor and clearing it in the destructor ties the page's disabled
    // state to one scope, so it is also cleared when that scope is left by an exception.
    explicit BusyPage(const std::function<void(bool)> &setBusy) : m_setBusy(setBusy) { m_setBusy(true); }
    ~BusyPage() { m_setBusy(false); }
    BusyPage(const BusyPage &) = delete;
    BusyPage &operator=(const BusyPage &) = delete;

private:
    std::function<void(bool)> m_setBusy;
};

} // namespace

CalculationPage::CalculationPage(Services &services, QWidget *parent) : PageBase(parent), m_services(services)
{
    buildControls();
    buildMenus();
    wire();
}

CalculationPage::~CalculationPage() = default;

void CalculationPage::guarded(const std::function<void()> &action)
{
    runGuarded(m_services.dialogs, action);
}

void CalculationPage::setDefaultFocus()
{
    DBGridNavrh->setFocus();
}

void CalculationPage::setBusy(bool busy)
{
    m_busy = busy;
    for (QWidget *control : std::initializer_list<QWidget *>{
             TabControl1, DBGridNavrh, BT_IMG_KalkulaciaNacitaj, BT_IMG_KalkulaciaNaplnObj})
        control->setEnabled(!busy);
}

void CalculationPage::BT_IMG_KalkulaciaClick(const std::function<void()> &showPage)
{
    // This clears a return from an earlier visit, so it cannot stop this entry.
    m_left = false;
    m_services.Logovanie(QStringLiteral("Stlacenie tlacitka Kalkulacia objednavky"));
    LB_Kalkulacia_Status->clear();
    rebuildTabs();
    resetProgressBar();
    if (showPage)
        showPage();
    repaint();

    SyncRun run;
    if (m_services.GetINI(QStringLiteral("KalkulaciaAutoUpdate")) == QLatin1String("1")) {
        // busy lives only for the if block, so the controls are enabled again before the m_left
        // check and the load.
        const BusyPage busy([this](bool on) { setBusy(on); });
        // A shop that cannot be read still leaves the figures of the last
        // synchronisation: the error is shown and the proposal loaded from them.
        StockSalesSync sync(m_services, *m_feedback);
        run.ran = true;
        // A false result from runGuarded is recorded as a failed run, and the page still goes on
        // to load the proposal.
        run.failed = !runGuarded(m_services.dialogs, [&sync] { sync.External_DB_Update_Udajov(); });
        run.report = sync.report();
    }
    // The return was pressed while the synchronisation processed events; the model is already
    // cleared, so nothing is loaded.
    if (m_left)
        return;
    showSyncAge(run);
    // Whether the chart has a source is checked again on every entry, and showChart reads the
    // result.
    m_chartSource = ProposalChart(m_services).sourceAvailable();
    loadProposal(true);
}

void CalculationPage::resetProgressBar()
{
    // Whatever range the last synchronisation or fill left, the bar starts empty.
    ProgressBarKalkulacia->setRange(0, 100);
    ProgressBarKalkulacia->setValue(0);
}

void CalculationPage::rebuildTabs()
{
    // The categories are read before the strip is emptied, so if categories() throws, the old tabs
    // and m_tabs stay as they were.
    const ProposalCategories categories = CalculationProposal(m_services).categories();
    // Without the blocker, each removeTab or addTab that moves the current index would emit
    // currentChanged, which runs TabControl1Change and a full load.
    const QSignalBlocker block(TabControl1);
    while (TabControl1->count() > 0)
        TabControl1->removeTab(TabControl1->count() - 1);
    m_tabs = categories;
    for (const ProposalCategory &category : categories)
        TabControl1->addTab(category.caption());
    if (TabControl1->count() > 0)
        TabControl1->setCurrentIndex(0);
}

std::optional<ProposalCategory> CalculationPage::selectedCategory() const
{
    const int index = TabControl1->currentIndex();
    // m_tabs and the strip are filled together in rebuildTabs, so a tab's index is its category's
    // index. The index is -1 when the strip is empty.
    if (index < 0 || index >= m_tabs.size())
        return std::nullopt;
    return m_tabs.at(index);
}

void CalculationPage::BT_IMG_KalkulaciaNacitajClick()
{
    loadProposal(true);
}

void CalculationPage::loadProposal(bool mayRebuild)
{
    // Only the "no goods" text that this method set is cleared; any other status text stays.
    if (m_noGoodsShown) {
        LB_Kalkulacia_Status->clear();
        m_noGoodsShown = false;
    }
    CalculationProposal proposal(m_services);
    const std::optional<ProposalCategory> category = selectedCategory();
    SqlRows rows;
    int days = 0;
    try {
        // The day count and the rows are read together, so a failure of either leaves no mix of
        // old and new.
        days = proposal.pocetDni();
        rows = proposal.load(category, days);
    } catch (...) {
        // No proposal rather than the one of another category or day count.
        m_model->clear();
        m_loadedCategory.reset();
        throw;
    }
    // An empty result for a category has two causes: the category has gone, or it has no goods to
    // propose.
    if (rows.isEmpty() && category) {
        if (mayRebuild && !proposal.exists(*category)) {
            m_services.dialogs.inform(CalculationProposal::goneMessage(*category));
            rebuildTabs();
            // Passing false stops the recursion: if the rebuilt first tab is also empty, it gets
            // the "no goods" status instead of another rebuild.
            loadProposal(false);
            return;
        }
        LB_Kalkulacia_Status->setText(CalculationProposal::noGoodsStatus(*category));
        m_noGoodsShown = true;
    }
    // These are recorded only after a successful load, and later code uses them for the proposal
    // actually shown, not for the tab now selected.
    m_loadedCategory = category;
    m_loadedDays = days;
    m_model->setRows(std::move(rows));
    // The current index is placed on INT_KOD because KOD_ID is a hidden column.
    if (m_model->rowCount() > 0)
        DBGridNavrh->setCurrentIndex(m_model->index(0, ProposalModel::INT_KOD));
}

void CalculationPage::TabControl1Change()
{
    BT_IMG_KalkulaciaNacitajClick();
}

void CalculationPage::TabControl1MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    // The strip itself selects on a left press and reloads; any other button
    // only selects, for the tab menu, and the proposal stays as loaded.
    if (button == Qt::LeftButton)
        return;
    const int index = TabControl1->tabAt(pos);
    if (index < 0)
        return;
    // With signals blocked, the right-pressed tab becomes current without TabControl1Change, so
    // the grid and m_loadedCategory still belong to the earlier tab.
    const QSignalBlocker block(TabControl1);
    TabControl1->setCurrentIndex(index);
}

bool CalculationPage::eventFilter(QObject *watched, QEvent *event)
{
    // The press is not consumed, so the tab bar's own left-press handling still selects the tab
    // and emits currentChanged.
    if (watched == TabControl1 && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        TabControl1MouseDown(mouse->button(), mouse->position().toPoint());
    } else if (watched == DBGridNavrh && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and Enter are consumed, so they open the minimum edit instead of the view's own
        // key handling.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Menu_UpravitMinimumClick();
            return true;
        }
        if (key->key() == Qt::Key_Menu) {
            const int row = currentRow();
            // visualRect is in viewport coordinates, which is what showRowMenu expects. With no
            // rows, the menu opens at the viewport's top-left corner.
            const QRect cell =
                row >= 0 ? DBGridNavrh->visualRect(m_model->index(row, ProposalModel::NAZOV)) : QRect();
            showRowMenu(cell.isValid() ? cell.center() : QPoint(0, 0));
            return true;
        }
    }
    return PageBase::eventFilter(watched, event);
}

int CalculationPage::currentRow() const
{
    const QModelIndex current = DBGridNavrh->currentIndex();
    // With no current index but 3 rows this gives 0; with an empty model it gives -1.
    return current.isValid() ? current.row() : (m_model->rowCount() > 0 ? 0 : -1);
}

void CalculationPage::showRowMenu(const QPoint &viewportPos)
{
    const QModelIndex index = DBGridNavrh->indexAt(viewportPos);
    // The pressed row becomes current first, so the menu's actions work on it. A press below the
    // last row keeps the current row.
    if (index.isValid())
        DBGridNavrh->setCurrentIndex(m_model->index(index.row(), ProposalModel::INT_KOD));
    PopupMenuKalkulacie->popup(DBGridNavrh->viewport()->mapToGlobal(viewportPos));
}

void CalculationPage::showExplanation()
{
    const int row = currentRow();
    QString text;
    // The explanation needs a row and a day count from a successful load, and otherwise stays
    // empty.
    if (row >= 0 && m_loadedDays > 0) {
        ProposalFigures figures;
        figures.zasoba = m_model->field(row, QStringLiteral("zasoba"));
        figures.predajXDni = m_model->field(row, QStringLiteral("predajxdni"));
        figures.minimum = m_model->field(row, QStringLiteral("min"));
        figures.zaokruhlenie = m_model->field(row, QStringLiteral("mom"));
        figures.objednane = m_model->field(row, QStringLiteral("objednane"));
        figures.trebaObjednat = m_model->field(row, QStringLiteral("treba_objednat"));
        text = vysvetlenieNavrhu(figures, m_loadedDays, m_services.regional);
    }
    LB_NavrhVysvetlenie->setText(text);
    LB_NavrhVysvetlenie->setToolTip(text);
    showChart(row);
}

void CalculationPage::showChart(int row)
{
    // Without a sales source no query is made, and the chart shows only the unavailable tip.
    if (!m_chartSource) {
        Chart_Navrh->setData({}, proposalChartUnavailable());
        return;
    }
    ProposalChartData data;
    if (row >= 0 && m_loadedDays > 0) {
        try {
            data = ProposalChart(m_services)
                       .load(m_model->field(row, QStringLiteral("kod_id")).toString(), m_loadedDays,
                             m_model->field(row, QStringLiteral("zasoba")).toDouble(),
                             m_model->field(row, QStringLiteral("min")).toDouble());
        } catch (const Error &) {
            // The picture only repeats the line's figures: without its sales
            // it stays empty, and the line and its explanation still stand.
            data = {};
        }
    }
    Chart_Navrh->setData(data, proposalChartTip(data, m_services.regional));
}

void CalculationPage::showSyncAge(const SyncRun &run)
{
    SyncSource source = SyncSource::None;
    // ExternalDB_Typ decides the source only when ExternalDB_Use is "1". MYSQL means Oberon,
    // MSSQL2005 means EuroOffice, and any other value means None.
    if (m_services.GetINI(QStringLiteral("ExternalDB_Use")) == QLatin1String("1")) {
        const QString typ = m_services.GetINI(QStringLiteral("ExternalDB_Typ"));
        if (typ == QLatin1String("MYSQL"))
            source = SyncSource::Oberon;
        else if (typ == QLatin1String("MSSQL2005"))
            source = SyncSource::EuroOffice;
    }
    // Only Oberon keeps marks.
    const bool oberon = source == SyncSource::Oberon;
    const SyncAge age = syncAge(
        source, run, oberon ? m_services.GetINI(QStringLiteral("KalkulaciaZasoby")) : QString(),
        oberon ? m_services.GetINI(QStringLiteral("KalkulaciaPredaje")) : QString(), m_services.clock.now());
    // The warning sign is added in front of the text, while the hint goes into the tooltip.
    LB_Kalkulacia_Synchronizacia->setText(age.warn ? QStringLiteral("⚠ ") + age.text : age.text);
    LB_Kalkulacia_Synchronizacia->setToolTip(age.hint);
    // The size is named, so the line has one size on every visit, whatever
    // font the label inherits at the moment its style is set.
    LB_Kalkulacia_Synchronizacia->setStyleSheet(
        age.warn ? QStringLiteral("#LB_Kalkulacia_Synchronizacia { color: #C62828; font-size: 12px; "
                                  "font-weight: bold; }")
                 : QStringLiteral("#LB_Kalkulacia_Synchronizacia { color: #5F6B7A; font-size: 12px; }"));
}

// ---- Filling and returning --------------------------------------------------

void CalculationPage::BT_IMG_KalkulaciaNaplnObjClick()
{
    // A fill or synchronisation is already running, and starting another one over it is refused.
    if (m_busy)
        return;
    m_left = false;
    // The rows are the page's own copy: a return during the fill clears the
    // grid, and the fill stops before its next row.
    const SqlRows rows = m_model->sqlRows();
    // BusyPage lives inside the lambda, so the page is no longer busy once the fill returns or
    // throws.
    const bool finished = runGuarded(m_services.dialogs, [&] {
        const BusyPage busy([this](bool on) { setBusy(on); });
        CalculationProposal(m_services).fill(rows, *m_feedback);
    });
    // The feedback is ended whether the fill finished, failed or was cancelled by the return.
    m_feedback->end();
    // The page moves to the order page by itself only after a complete fill that the person has
    // not already left.
    if (finished && !m_left)
        BT_IMG_KalkulaciaNavratClick();
}

void CalculationPage::BT_IMG_KalkulaciaNavratClick()
{
    // m_left is set before the cancel, so a running entry or fill that resumes after this sees it
    // and does nothing more.
    m_left = true;
    m_services.state.SynchronizaciaUkoncenie_KliknutieNaZatvor = true;
    m_feedback->cancel();
    // Clearing the model and the loaded category leaves no proposal that a running fill or a later
    // menu action could act on.
    m_model->clear();
    m_loadedCategory.reset();
    emit backRequested();
}

// ---- The proposal's and the tabs' menus ---------------------------------------

void CalculationPage::Menu_UpravitMinimumClick()
{
    if (m_busy)
        return;
    guarded([this] {
        if (m_model->rowCount() == 0)
            return;
        const QString kodId = m_model->field(currentRow(), QStringLiteral("kod_id")).toString();
        // The proposal is reloaded only when minimumZNavrhu reports true.
        if (CalculationParameters(m_services).minimumZNavrhu(kodId))
            reloadKeeping(kodId);
    });
}

void CalculationPage::Menu_UpravitObjRoundClick()
{
    if (m_busy)
        return;
    guarded([this] {
        if (m_model->rowCount() == 0)
            return;
        const QString kodId = m_model->field(currentRow(), QStringLiteral("kod_id")).toString();
        // As with the minimum, the proposal is reloaded only when zaokruhlenieZNavrhu reports
        // true.
        if (CalculationParameters(m_services).zaokruhlenieZNavrhu(kodId))
            reloadKeeping(kodId);
    });
}

void CalculationPage::Menu_VlozenieZKategorieDoPevnejKategorieClick()
{
    if (m_busy)
        return;
    guarded([this] {
        if (m_model->rowCount() == 0)
            return;
        const int row = currentRow();
        // The card and its current minimum are passed on. No reload follows, so the grid keeps
        // showing the proposal as it was loaded.
        CalculationParameters(m_services)
            .doPevnejKategorie(m_model->field(row, QStringLiteral("kod_id")).toString(),
                               m_model->field(row, QStringLiteral("min")));
    });
}

void CalculationPage::Menu_PreraditDoInejKategorieClick()
{
    // Without a dialog passed in through setParameterDialog, the menu item does nothing.
    if (m_busy || !m_parameterDialog)
        return;
    guarded([this] {
        if (m_model->rowCount() == 0)
            return;
        const int row = currentRow();
        const QString kodId = m_model->field(row, QStringLiteral("kod_id")).toString();
        // The category of the proposal shown, not of a tab a right press
        // selected since.
        const QString category =
            m_loadedCategory && !m_loadedCategory->unnamed ? m_loadedCategory->name : QString();
        m_parameterDialog->prepareFromProposal(
            m_services, kodId, m_model->field(row, QStringLiteral("nazov")).toString(), category);
        m_parameterDialog->exec();
        // The proposal is reloaded after exec whatever the dialog's result, keeping the card's row
        // when the card is still in the proposal.
        reloadKeeping(kodId);
    });
}

void CalculationPage::Menu_PremenovatZalozkuClick()
{
    if (m_busy)
        return;
    guarded([this] {
        // This is the tab that is selected, which may be the one a right press picked for the
        // menu, not the loaded one.
        const std::optional<ProposalCategory> category = selectedCategory();
        if (!category)
            return;
        if (CalculationParameters(m_services).premenujKategoriu(*category) ==
            CalculationParameters::Rename::Canceled)
            return;
        LB_Kalkulacia_Status->clear();
        // The captions have changed, so the strip is rebuilt, the first tab is selected and its
        // proposal is loaded.
        rebuildTabs();
        resetProgressBar();
        loadProposal(true);
    });
}

void CalculationPage::reloadKeeping(const QString &kodId)
{
    // The proposal shown is re-read, also when a right press has selected
    // another tab for its menu meanwhile.
    if (m_loadedCategory) {
        // indexOf finds the category by equality. When the category is no longer a tab, the
        // current tab stays and that tab is loaded.
        const int shown = m_tabs.indexOf(*m_loadedCategory);
        if (shown >= 0) {
            // Signals are blocked so that changing the tab does not start a second load before the
            // one below.
            const QSignalBlocker block(TabControl1);
            TabControl1->setCurrentIndex(shown);
        }
    }
    loadProposal(true);
    // When the card has left the proposal, the loop finds nothing and loadProposal's first row
    // stays current.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->field(row, QStringLiteral("kod_id")).toString() == kodId) {
            DBGridNavrh->setCurrentIndex(m_model->index(row, ProposalModel::INT_KOD));
            break;
        }
}

} // namespace zef
