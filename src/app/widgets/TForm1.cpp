/*
 * Builds and runs the application's main window: a tab widget with its tab bar hidden holds five
 * pages, which only code switches between. The window connects the pages' buttons, actions and
 * signals to its own handlers, most of which run their work through runAction, where runGuarded
 * and the dialog service take any error. The start-up sequence runs once, after the first show,
 * may run a command-line job, and closes the window when the job's outcome calls for it. The
 * dialog windows are created after the pages and handed to them, and a timer started at the end of
 * the constructor keeps the central connection alive.
 */
#include "app/widgets/TForm1.h"
#include "app/jobs/CommandLineJobs.h"

#include "app/AppWeb.h"
#include "app/PartnerLogin.h"
#include "app/Startup.h"
#include "app/widgets/DialogWindows.h"
#include "app/widgets/StartPage.h"
#include "calc/CalculationParameters.h"
#include "calc/widgets/CalculationPage.h"
#include "calc/widgets/TForm_KalkulacieZmeny.h"
#include "cards/widgets/CardRegisterPage.h"
#include "exports/widgets/OverviewPage.h"
#include "import/OberonOrderTakeover.h"
#include "import/OrderImport.h"
#include "import/widgets/ImportReportWindow.h"
#include "import/widgets/TFormObjImport.h"
#include "import/widgets/TForm_OberonObj.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPage.h"
#include "platform/widgets/BarFeedback.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/PageBase.h"
#include "platform/widgets/WebImage.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"
#include "shopdb/EuroOfficeOrderTransfer.h"
#include "shopdb/StockCardsForOrder.h"
#include "workbooks/FlyerImport.h"
#include "workbooks/SeasonImport.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace zef {

namespace {

constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 575;
// 3,000,000 ms = 50 minutes; setKeepAliveInterval can change it later.
constexpr int kKeepAliveMs = 3000000; // 50 minutes

// A null box is skipped; otherwise only the Base colour, the background of the entry field, is
// changed on a copy of the box's palette.
void paintInputBlue(QLineEdit *box)
{
    if (!box)
        return;
    QPalette p = box->palette();
    p.setColor(QPalette::Base, look::kInputBlue);
    box->setPalette(p);
}

// The hourglass while a program is being started.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TForm1::TForm1(Services &services, QStringList arguments, QWidget *parent)
    : QWidget(parent), m_services(services), m_arguments(std::move(arguments))
{
    // The arguments are stored in the shared state before any page is built.
    m_services.state.arguments = m_arguments;
    setObjectName(QStringLiteral("Form1"));
    // The main window's own caption; message boxes carry the application's
    // title "ZEF Objednávanie".
    setWindowTitle(QStringLiteral("ZEF-Objednávanie"));
    look::applyToolTipLook();
    setWindowIcon(QIcon(look::picture(QStringLiteral("zef.svg"), QSize(64, 64))));
    // The fixed-size hint and setFixedSize keep the window at 1018 × 575, the size the pages'
    // absolute layouts are drawn for; the flags include no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);

    // The pages come first and the timer before wire(), because wire() connects to the widgets of
    // both.
    buildPages();

    TimerNaOdpajanie = new QTimer(this);
    TimerNaOdpajanie->setObjectName(QStringLiteral("TimerNaOdpajanie"));
    TimerNaOdpajanie->setInterval(kKeepAliveMs);

    wire();
    centreOnScreen();

    // The dialog windows come after the main window and live as long as it.
    m_dialogWindows = std::make_unique<DialogWindows>(this);
    TabSheet2->setDialogs(m_dialogWindows->FormTovarKoder, m_dialogWindows->FormInfoOTovare,
                          m_dialogWindows->FormPoznamka, m_dialogWindows->FormInfoObrazok);
    TabSheet4->setFeedback(m_dialogWindows->FormObjImport);
    // After sending: new stock cards for the ordered goods (also from the
    // order grid's menu; the progress window keeps the window painted) and
    // the order document in EuroOffice.
    TabSheet2->setSendFollowUps(
        [this] {
            StockCardsForOrder(m_services, *m_dialogWindows->FormObjImport)
                .VlozenieSkladovychKarietDoExternalDB();
        },
        [this] { EuroOfficeOrderTransfer(m_services).VlozenieObjednavkyDoExternalDB(); });
    TabSheet3->setParameterDialog(m_dialogWindows->Form_KalkulacieZmeny);

    // The keep-alive timer starts last, once everything its handler uses exists.
    TimerNaOdpajanie->start();
}

TForm1::~TForm1() = default;

void TForm1::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The tab bar is hidden, so pages change only through setCurrentIndex. showPage passes a Page
    // value as the tab index, so the addTab order below must match those values.
    PageControl1->setDocumentMode(true);
    PageControl1->tabBar()->hide();
    PageControl1->setGeometry(0, 0, kClientWidth, kClientHeight);

    TabSheet1 = new StartPage(PageControl1);
    // The footer starts with the support contact; FormShow later appends the program version to
    // it.
    TabSheet1->LB_Footer->setText(m_services.settings.supportContact());
    // Each workbook import reports through the progress bar and status label of its own column on
    // the start page.
    m_flyerFeedback = std::make_unique<BarFeedback>(TabSheet1->ProgressBar_SpracovanieSorbaLetakuXLS,
                                                    TabSheet1->LB_Status_SpracovanieSorbaLetakuXLS);
    m_seasonFeedback = std::make_unique<BarFeedback>(TabSheet1->ProgressBar_SpracovanieSorbaSezonyXLS,
                                                     TabSheet1->LB_Status_SpracovanieSorbaSezonyXLS);

    TabSheet2 = new OrderPage(m_services, PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));

    TabSheet3 = new CalculationPage(m_services, PageControl1);
    // The window keeps its own pointers to these page widgets, which stay owned by the pages.
    LB_Verzia_Zalozka3 = TabSheet3->LB_Verzia_Zalozka3;

    TabSheet4 = new exports::OverviewPage(m_services, PageControl1);
    BT_IMG_Navrat_Prehlady = TabSheet4->BT_IMG_Navrat_Prehlady;
    LB_Verzia_Zalozka4 = TabSheet4->LB_Verzia_Zalozka4;

    TabSheet5 = new CardRegisterPage(m_services, PageControl1);
    Image4 = TabSheet5->Image4;

    PageControl1->addTab(TabSheet1, QStringLiteral("1.Uvod"));
    PageControl1->addTab(TabSheet2, QStringLiteral("2.Objednavka"));
    PageControl1->addTab(TabSheet3, QStringLiteral("3.Kalkulacia"));
    PageControl1->addTab(TabSheet4, QStringLiteral("4.Prehlady"));
    PageControl1->addTab(TabSheet5, QStringLiteral("5.CiselnikKariet"));
}

void TForm1::wire()
{
    StartPage *start = TabSheet1;
    connect(start->BT_IMG_Objednavka, &QToolButton::clicked, this, &TForm1::BT_IMG_ObjednavkaClick);
    connect(start->BT_IMG_Prehlady, &QToolButton::clicked, this, &TForm1::BT_IMG_PrehladyClick);
    connect(start->BT_IMG_CiselnikKariet, &QToolButton::clicked, this, &TForm1::BT_IMG_CiselnikKarietClick);
    connect(start->BT_IMG_Koniec, &QToolButton::clicked, this, &TForm1::BT_IMG_KoniecClick);
    connect(start->IMG_Avu, &ClickableLabel::clicked, this, &TForm1::IMG_AvuClick);
    connect(start->LB_www_zef, &ClickableLabel::clicked, this, &TForm1::IMG_ZefClick);
    connect(start->IMG_Kelto, &ClickableLabel::clicked, this, &TForm1::IMG_KeltoClick);
    connect(start->IMG_Sorba, &ClickableLabel::clicked, this, &TForm1::IMG_SorbaClick);
    connect(start->IMG_AnyDesk, &ClickableLabel::clicked, this, &TForm1::IMG_AnyDeskClick);
    // A scan on the start page goes where scans belong: the order page opens
    // (after the identification, as with the order tile) and the code
    // continues in its goods box.
    connect(start, &StartPage::scannedCodeStarted, this, [this](const QString &digits) {
        BT_IMG_ObjednavkaClick();
        // The index check skips the code when identification did not open the order page.
        if (PageControl1->currentIndex() == PageObjednavka)
            TabSheet2->beginScannedCode(digits);
    });
    connect(start->BT_Spracovanie_Sorba_Letaku_XLS, &QPushButton::clicked, this,
            &TForm1::BT_Spracovanie_Sorba_Letaku_XLSClick);
    connect(start->BT_Spracovanie_Sorba_Sezony_XLS, &QPushButton::clicked, this,
            &TForm1::BT_Spracovanie_Sorba_Sezony_XLSClick);

    connect(TabSheet2, &PageBase::backRequested, this, &TForm1::BT_IMG_NavratClick);
    connect(TabSheet2, &OrderPage::calculationRequested, this, &TForm1::BT_IMG_KalkulaciaClick);
    connect(TabSheet2->Menu_KalkulacieUpravitParametre, &QAction::triggered, this,
            &TForm1::Menu_KalkulacieUpravitParametreClick);
    connect(TabSheet2->Menu_KalkulacieVytvoritKategoriu, &QAction::triggered, this,
            &TForm1::Menu_KalkulacieVytvoritKategoriuZObjClick);
    connect(TabSheet2, &OrderPage::importRequested, this, &TForm1::BT_IMG_ImportClick);
    connect(TabSheet2, &OrderPage::oberonOrderRequested, this, &TForm1::BT_IMG_NacitajOberonObjClick);
    connect(TabSheet2, &OrderPage::oberonMarkedRequested, this, &TForm1::BT_IMG_NacitajOberonOznaceneClick);
    // The return from the calculation page shows the working order re-read.
    connect(TabSheet3, &PageBase::backRequested, this, [this] {
        runAction([this] {
            TabSheet2->reloadParameters();
            TabSheet2->RefreshObj();
        });
        showPage(PageObjednavka);
    });
    connect(TabSheet4, &PageBase::backRequested, this, &TForm1::BT_IMG_Navrat_PrehladyClick);
    connect(TabSheet5, &PageBase::backRequested, this, &TForm1::BT_IMG_NavratClick);
    // Closing the card page shows the start page; nothing is saved.
    connect(TabSheet5, &CardRegisterPage::closeRequested, this, [this] { showPage(PageUvod); });

    connect(TimerNaOdpajanie, &QTimer::timeout, this, &TForm1::TimerNaOdpajanieTimer);
}

void TForm1::centreOnScreen()
{
    // With no primary screen the window is not moved; otherwise it is centred on the available
    // geometry, the screen's area without reserved parts such as a taskbar.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::setKeepAliveInterval(int milliseconds)
{
    TimerNaOdpajanie->setInterval(milliseconds);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The start-up sequence runs once the window is on the screen, so its
    // messages appear over it.
    if (!m_startupStarted)
        QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::runAction(const std::function<void()> &action)
{
    runGuarded(m_services.dialogs, action);
}

void TForm1::showPage(Page page)
{
    // The index is set before enter and setDefaultFocus, so the focus lands on the page that is
    // now visible.
    PageControl1->setCurrentIndex(page);
    if (auto *shown = qobject_cast<PageBase *>(PageControl1->widget(page))) {
        shown->enter();
        shown->setDefaultFocus();
    }
}

void TForm1::FormShow()
{
    if (m_startupStarted)
        return;
    m_startupStarted = true;

    // A run that asks for a job has failed until the job says otherwise: an
    // error anywhere in the start-up (the central database out of reach, say)
    // leaves it failed, so the scheduler learns of it from the exit code.
    CommandLineJobs jobs = CommandLineJobs::standard();
    m_jobOutcome = jobs.asksForJob(m_arguments) ? JobOutcome::Failed : JobOutcome::NotRun;
    // The lambda captures by reference, including the local jobs object, which it uses after the
    // start page is shown.
    runAction([&] {
        Startup startup(m_services);
        startup.prepareWorkingFolder();
        showPage(PageUvod);
        turnOffWarningBeep();
        // The regional format (short date "dd.MM.yyyy") was set up by the
        // program from zef.ini before the window was created.
        startup.resetRunState();
        paintInputBlue(TabSheet2->EB_Tovar);
        paintInputBlue(TabSheet2->EB_Pocet);

        const QString verzia = m_services.state.VerziaProgramu;
        // Appended to the support contact set in buildPages, with three spaces before the version
        // label.
        TabSheet1->LB_Footer->setText(TabSheet1->LB_Footer->text() + QStringLiteral("   Verzia programu: ") +
                                      verzia);
        // Every page that is a PageBase gets the same version string, for its own version label.
        for (int i = 0; i < PageControl1->count(); ++i)
            if (auto *page = qobject_cast<PageBase *>(PageControl1->widget(i)))
                page->setVersion(verzia);

        startup.readSettingsAndLogStart();
        TabSheet2->ZobrazCenoveStlpce();
        startup.prepareCentralSession();

        // A job that ran to its end closes the window, but only after the
        // rest of the start-up sequence.
        JobContext context{m_services, *m_dialogWindows->FormObjImport};
        // If an error stops the sequence before this line, m_jobOutcome keeps the value set above,
        // Failed for a run that asked for a job.
        m_jobOutcome = jobs.run(context, m_arguments);

        // The workbook controls or the how-to panel are chosen only now, once the partner has been
        // read during start-up.
        TabSheet1->setChainAdministrationVisible(isChainAdministration(m_services.state.Partner));
        NastavAppWeb();
    });

    // startupFinished is emitted even when the sequence stopped partway. The close is deferred
    // with singleShot(0), so it happens after FormShow returns and the signal's receivers have
    // run.
    m_startupFinished = true;
    emit startupFinished();
    // Only Done, FailedAndClosed and PartlyDone close the window; Failed and NotRun leave it open.
    if (m_jobOutcome == JobOutcome::Done || m_jobOutcome == JobOutcome::FailedAndClosed ||
        m_jobOutcome == JobOutcome::PartlyDone)
        QTimer::singleShot(0, this, &QWidget::close);
}

void TForm1::BT_IMG_ImportClick()
{
    runAction([this] { importOrders(); });
}

void TForm1::importOrders()
{
    OrderImport import(m_services, *m_dialogWindows->FormObjImport);
    const auto refreshObj = [this] {
        TabSheet2->reloadParameters();
        TabSheet2->RefreshObj();
    };
    // After a manual run (or the dry run chosen instead) the summary of the
    // shops, instead of hunting through the log.
    const auto showReport = [this, &import](const ImportReport &report) {
        ImportReportWindow window(report, import.lastReportPath(), this);
        window.exec();
    };
    import.BT_IMG_ImportClick(refreshObj, showReport);
}

void TForm1::BT_IMG_NacitajOberonObjClick()
{
    runAction([this] {
        OberonOrderTakeover takeover(m_services, *m_dialogWindows->FormObjImport);
        takeover.BT_IMG_NacitajOberonObjClick(
            [this](const QList<OberonDocument> &documents) {
                return m_dialogWindows->Form_OberonObj->choose(documents);
            },
            [this] { TabSheet2->RefreshObj(); });
    });
}

void TForm1::BT_IMG_NacitajOberonOznaceneClick()
{
    runAction([this] {
        OberonOrderTakeover takeover(m_services, *m_dialogWindows->FormObjImport);
        takeover.BT_IMG_NacitajOberonOznaceneClick([this] { TabSheet2->RefreshObj(); });
    });
}

void TForm1::BT_IMG_KalkulaciaClick()
{
    runAction([this] {
        TabSheet3->BT_IMG_KalkulaciaClick([this] { PageControl1->setCurrentIndex(PageKalkulacia); });
    });
}

void TForm1::Menu_KalkulacieUpravitParametreClick()
{
    runAction([this] {
        const WorkingOrderModel *order = TabSheet2->orderModel();
        // An empty order has no row to edit, so no dialog opens.
        if (order->rowCount() == 0)
            return;
        const QModelIndex current = TabSheet2->DBGrid1->currentIndex();
        // With no current cell in the grid, the first row of the order is used.
        const int row = current.isValid() ? current.row() : 0;
        TForm_KalkulacieZmeny *dialog = m_dialogWindows->Form_KalkulacieZmeny;
        dialog->prepareFromWorkingOrder(m_services, order->fieldText(row, QStringLiteral("kod_id")),
                                        order->fieldText(row, QStringLiteral("nazov")));
        dialog->exec();
        TabSheet2->RefreshObj();
    });
}

void TForm1::Menu_KalkulacieVytvoritKategoriuZObjClick()
{
    runAction([this] { CalculationParameters(m_services).kategoriaZObjednavky(); });
}

std::optional<PartnerRow> TForm1::identifiedPartner()
{
    PartnerLogin login(m_services);
    // An unidentified installation goes through first-run identification and the caller stops; the
    // page opens only on a later click.
    if (!m_services.state.isIdentified()) {
        login.identifyFirstRun();
        return std::nullopt;
    }
    // confirmPartner can return an empty optional, which stops the caller as well.
    return login.confirmPartner();
}

void TForm1::BT_IMG_ObjednavkaClick()
{
    runAction([this] {
        const std::optional<PartnerRow> partner = identifiedPartner();
        if (!partner)
            return;
        m_services.Logovanie(QStringLiteral("Objednanie tovaru"));
        showPage(PageObjednavka);
        paintInputBlue(TabSheet2->EB_Tovar);
        paintInputBlue(TabSheet2->EB_Pocet);
        // The partner's external id is set in the shared state before enterForPartner, so the
        // page's entry can read it.
        m_services.state.Partner_Ext_Id = partner->ext_id;
        TabSheet2->enterForPartner(partner->nazovLine());
    });
}

void TForm1::BT_IMG_PrehladyClick()
{
    runAction([this] {
        m_services.Logovanie(QStringLiteral("Otvorenie modulu Prehlady"));
        // Read before the page is shown: a list that cannot be read leaves
        // the window as it was.
        TabSheet4->refresh();
        showPage(PagePrehlady);
    });
}

void TForm1::BT_IMG_CiselnikKarietClick()
{
    runAction([this] {
        const std::optional<PartnerRow> partner = identifiedPartner();
        if (!partner)
            return;
        m_services.Logovanie(QStringLiteral("Modul Ciselnik Kariet"));
        showPage(PageCiselnikKariet);
        m_services.state.Partner_Ext_Id = partner->ext_id;
        TabSheet5->enterForPartner(partner->nazovLine());
    });
}

void TForm1::BT_IMG_NavratClick()
{
    showPage(PageUvod);
}

void TForm1::BT_IMG_Navrat_PrehladyClick()
{
    showPage(PageUvod);
}

void TForm1::BT_IMG_KoniecClick()
{
    runAction([this] {
        m_services.Logovanie(QStringLiteral("Ukoncenie programu"));
        // Logged before close, so the end of the program appears in the log.
        close();
    });
}

void TForm1::TimerNaOdpajanieTimer()
{
    runAction([this] { keepCentralConnectionAlive(m_services); });
}

void TForm1::openLink(const QString &address)
{
    // Without a browser the click would do nothing visible at all.
    if (!m_services.shell.open(address))
        m_services.dialogs.inform(QStringLiteral("Nepodarilo sa otvoriť adresu %1. Skontrolujte prosím, či "
                                                 "máte nainštalovaný internetový prehliadač.")
                                      .arg(address));
}

void TForm1::IMG_AvuClick()
{
    openLink(m_services.settings.webAvu());
}

void TForm1::IMG_ZefClick()
{
    openLink(m_services.settings.webZef());
}

void TForm1::IMG_KeltoClick()
{
    openLink(m_services.settings.webKelto());
}

void TForm1::IMG_SorbaClick()
{
    openLink(m_services.settings.webSorba());
}

void TForm1::IMG_AnyDeskClick()
{
    // Looked for beside the program (a shortcut may start it from any
    // folder), started without waiting; a program that cannot be started is
    // named, so the person knows what is missing.
    QString program = m_services.settings.remoteSupportProgram();
    // A relative program path is resolved against the settings folder, so "x.exe" becomes that
    // folder's x.exe whatever the current folder is.
    if (QDir::isRelativePath(program))
        program = QDir(m_services.settings.folder()).absoluteFilePath(program);
    bool started = false;
    {
        // Scoped to the start alone, so the hourglass is gone before any message box appears.
        const WaitCursor wait;
        started = m_services.shell.startProgram(program);
    }
    if (!started)
        m_services.dialogs.inform(QStringLiteral("Nepodarilo sa spustiť program vzdialenej podpory %1.")
                                      .arg(QDir::toNativeSeparators(program)));
}

void TForm1::NastavAppWeb()
{
    const AppWebBanners banners = NacitajAppWeb(m_services.db, m_services.state.Partner);
    auto apply = [](WebImage *banner, const BannerSetting &setting) {
        // An unconfigured banner keeps the hidden state StartPage gave it.
        if (!setting.configured)
            return;
        banner->setVisible(setting.visible);
        if (setting.handCursor)
            banner->setCursor(Qt::PointingHandCursor);
        banner->setPictureUrl(QUrl(setting.pictureUrl));
    };
    apply(TabSheet1->WebImage01Vlavo, banners.left);
    apply(TabSheet1->WebImage01Vpravo, banners.right);
}

void TForm1::BT_Spracovanie_Sorba_Letaku_XLSClick()
{
    runChainWorkbookImport([this] { FlyerImport(m_services, *m_flyerFeedback).NacitajSorbaLetakXLS(); });
}

void TForm1::BT_Spracovanie_Sorba_Sezony_XLSClick()
{
    runChainWorkbookImport([this] { SeasonImport(m_services, *m_seasonFeedback).NacitajSorbaSezonuXLS(); });
}

void TForm1::runChainWorkbookImport(const std::function<void()> &import)
{
    // The window processes events while an import runs: a second click, on
    // either button, must not start another import over the first.
    const QList<QPushButton *> buttons = {TabSheet1->BT_Spracovanie_Sorba_Letaku_XLS,
                                          TabSheet1->BT_Spracovanie_Sorba_Sezony_XLS};
    // Both buttons are disabled together and re-enabled together after the import call returns.
    for (QPushButton *button : buttons)
        button->setEnabled(false);
    runAction(import);
    for (QPushButton *button : buttons)
        button->setEnabled(true);
}

} // namespace zef
