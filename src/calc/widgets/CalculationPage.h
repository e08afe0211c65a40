#pragma once

#include "calc/ProposalCategory.h"

#include "platform/widgets/PageBase.h"

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QHeaderView;
class QLabel;
class QMenu;
class QProgressBar;
class QTabBar;
class QTableView;
class QToolButton;

namespace zef {

struct Services;
class BarFeedback;
class ProposalModel;
class TForm_KalkulacieZmeny;
class ProposalChartWidget;
struct SyncRun;

// Page index 2 "3.Kalkulacia": the order proposal of one category per tab,
// why each line proposes what it does, the editing of the calculation
// parameters from the grid and the tabs, and the fill of the working order.
class CalculationPage : public PageBase {
    Q_OBJECT
public:
    CalculationPage(Services &services, QWidget *parent = nullptr);
    ~CalculationPage() override;

    // The parameter dialog the main window created at start.
    void setParameterDialog(TForm_KalkulacieZmeny *dialog) { m_parameterDialog = dialog; }

    // Entering the page from the order page; showPage makes the page visible
    // before the synchronisation and the load (step 5).
    void BT_IMG_KalkulaciaClick(const std::function<void()> &showPage);
    // The entry does its own loading; showing the page loads nothing more.
    void enter() override {}
    void setDefaultFocus() override;

    void BT_IMG_KalkulaciaNacitajClick();
    void TabControl1Change();
    void TabControl1MouseDown(Qt::MouseButton button, const QPoint &pos);
    void BT_IMG_KalkulaciaNaplnObjClick();
    void BT_IMG_KalkulaciaNavratClick();
    void Menu_UpravitMinimumClick();
    void Menu_UpravitObjRoundClick();
    void Menu_VlozenieZKategorieDoPevnejKategorieClick();
    void Menu_PreraditDoInejKategorieClick();
    void Menu_PremenovatZalozkuClick();

    // The category the shown proposal was loaded for (none without tabs).
    std::optional<ProposalCategory> loadedCategory() const { return m_loadedCategory; }
    ProposalModel *proposalModel() const { return m_model; }
    // True while a synchronisation or a fill runs (only the return works).
    bool isBusy() const { return m_busy; }

    QTabBar *TabControl1 = nullptr;
    QTableView *DBGridNavrh = nullptr;
    // The grid's own heading row: its headings stay above their columns.
    QHeaderView *LB_ZahlavieGridu = nullptr;
    QLabel *LB_NavrhVysvetlenie = nullptr;
    // The selected line's daily sales, stock and minimum as a picture.
    ProposalChartWidget *Chart_Navrh = nullptr;
    // When the stock and sales were last synchronised.
    QLabel *LB_Kalkulacia_Synchronizacia = nullptr;
    QToolButton *BT_IMG_KalkulaciaNacitaj = nullptr;
    QToolButton *BT_IMG_KalkulaciaNaplnObj = nullptr;
    QToolButton *BT_IMG_KalkulaciaNavrat = nullptr;
    QProgressBar *ProgressBarKalkulacia = nullptr;
    QLabel *LB_Kalkulacia_Status = nullptr;
    QLabel *LB_Verzia_Zalozka3 = nullptr;
    QMenu *PopupMenuKalkulacie = nullptr;
    QAction *Menu_UpravitMinimum = nullptr;
    QAction *Menu_UpravitObjRound = nullptr;
    QAction *Menu_VlozenieZKategorieDoPevnejKategorie = nullptr;
    QAction *Menu_PreraditDoInejKategorie = nullptr;
    QMenu *PopupMenuKalkulacieZalozky = nullptr;
    QAction *Menu_PremenovatZalozku = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void buildGrid();
    void buildMenus();
    void wire();

    // Steps 3 and 4 of the entry: one tab per category, the first selected,
    // without a load per removed or added tab.
    void rebuildTabs();
    void resetProgressBar();
    std::optional<ProposalCategory> selectedCategory() const;
    // Loads the selected tab's proposal; a category that no longer has any
    // card is told once and the tabs are rebuilt.
    void loadProposal(bool mayRebuild);
    // Reloads after a change of the card's parameters and stays on its row.
    void reloadKeeping(const QString &kodId);
    void showExplanation();
    void showChart(int row);
    // The age of the figures beside the tabs, from this entry's
    // synchronisation or, without one, from the shop's marks.
    void showSyncAge(const SyncRun &run);
    // Widens columns whose heading does not fit; the name column gives way.
    void fitColumns();
    int currentRow() const;
    void showRowMenu(const QPoint &viewportPos);
    void setBusy(bool busy);
    // An action of the person through the general error handler.
    void guarded(const std::function<void()> &action);

    Services &m_services;
    ProposalModel *m_model = nullptr;
    std::unique_ptr<BarFeedback> m_feedback;
    TForm_KalkulacieZmeny *m_parameterDialog = nullptr;
    ProposalCategories m_tabs;
    std::optional<ProposalCategory> m_loadedCategory;
    bool m_noGoodsShown = false;
    int m_loadedDays = 0;
    // The central database keeps the daily sales the picture draws (found
    // out at each entry of the page).
    bool m_chartSource = true;
    bool m_busy = false;
    // Set by the return: an entry or fill still running does nothing more.
    bool m_left = false;
};

} // namespace zef
