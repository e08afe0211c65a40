#pragma once

#include "app/PartnerLogin.h"
#include "app/jobs/Job.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTabWidget;
class QTimer;
class QToolButton;

namespace zef {

struct Services;
struct DialogWindows;
class BarFeedback;
class CalculationPage;
class CardRegisterPage;
class OrderPage;
namespace exports {
class OverviewPage;
}
class StartPage;

// The main window: five pages with hidden tabs switched by index, the seven
// dialog windows, the start-up sequence, the partner login, the command-line
// jobs and the keep-alive timer. The business operations live in their
// subsystems; this window wires the controls to them, each action through
// the general error handler.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // services and arguments (the program first, as the process got them)
    // come from the program or from a test.
    TForm1(Services &services, QStringList arguments, QWidget *parent = nullptr);
    ~TForm1() override;

    // Tests shorten the keep-alive interval (50 minutes otherwise).
    void setKeepAliveInterval(int milliseconds);
    bool isStartupFinished() const { return m_startupFinished; }
    // How the command-line job of this run ended (NotRun without one).
    JobOutcome jobOutcome() const { return m_jobOutcome; }
    // The program's exit code: not zero when the job did not do its work.
    int exitCode() const { return exitCodeOf(m_jobOutcome); }
    DialogWindows &dialogWindows() { return *m_dialogWindows; }
    Services &services() { return m_services; }

    // The page indexes of PageControl1.
    enum Page {
        PageUvod = 0,
        PageObjednavka = 1,
        PageKalkulacia = 2,
        PagePrehlady = 3,
        PageCiselnikKariet = 4
    };

    QTabWidget *PageControl1 = nullptr;
    StartPage *TabSheet1 = nullptr;
    OrderPage *TabSheet2 = nullptr;
    CalculationPage *TabSheet3 = nullptr;
    exports::OverviewPage *TabSheet4 = nullptr;
    CardRegisterPage *TabSheet5 = nullptr;
    QToolButton *BT_IMG_Navrat_Prehlady = nullptr;
    QToolButton *Image4 = nullptr;
    QLabel *LB_Verzia_Zalozka3 = nullptr;
    QLabel *LB_Verzia_Zalozka4 = nullptr;
    QTimer *TimerNaOdpajanie = nullptr;

    // The start-up sequence; runs once, when the window is first shown.
    void FormShow();

    void BT_IMG_ObjednavkaClick();
    void BT_IMG_PrehladyClick();
    void BT_IMG_CiselnikKarietClick();
    void BT_IMG_NavratClick();
    void BT_IMG_Navrat_PrehladyClick();
    void BT_IMG_KoniecClick();
    void BT_IMG_ImportClick();
    void importOrders();
    void BT_IMG_NacitajOberonObjClick();
    void BT_IMG_NacitajOberonOznaceneClick();
    // The calculation page and the calculation items of the working order's menu.
    void BT_IMG_KalkulaciaClick();
    void Menu_KalkulacieUpravitParametreClick();
    void Menu_KalkulacieVytvoritKategoriuZObjClick();
    void TimerNaOdpajanieTimer();

    // The chain's flyer and season workbooks (start page, chain account only).
    void BT_Spracovanie_Sorba_Letaku_XLSClick();
    void BT_Spracovanie_Sorba_Sezony_XLSClick();

    // Start-page links and banners.
    void IMG_AvuClick();
    void IMG_ZefClick();
    void IMG_KeltoClick();
    void IMG_SorbaClick();
    void IMG_AnyDeskClick();
    void NastavAppWeb();

signals:
    // The start-up sequence has run (to its end or to an error).
    void startupFinished();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    void wire();
    void centreOnScreen();
    // The general error handler around one action.
    void runAction(const std::function<void()> &action);
    void showPage(Page page);
    // Opens a start-page link; says so when nothing could open it.
    void openLink(const QString &address);
    // One workbook import at a time: both buttons are disabled while it runs.
    void runChainWorkbookImport(const std::function<void()> &import);
    // The partner behind the order and card-register buttons: asks for the
    // identifier on the first run (and gives none), else checks the stored one.
    std::optional<PartnerRow> identifiedPartner();

    Services &m_services;
    QStringList m_arguments;
    std::unique_ptr<DialogWindows> m_dialogWindows;
    std::unique_ptr<BarFeedback> m_flyerFeedback;
    std::unique_ptr<BarFeedback> m_seasonFeedback;
    bool m_startupStarted = false;
    bool m_startupFinished = false;
    JobOutcome m_jobOutcome = JobOutcome::NotRun;
};

} // namespace zef
