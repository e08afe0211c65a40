/*
 * Drives the main window TForm1 through a ShellHarness, which supplies its services, a temporary
 * folder for the settings file, a test database, recorded dialogs and a recorded shell. The tests
 * check start-up, identification, page switching, command-line jobs, links, banners and tooltips.
 * Each test builds its own harness and may write an identifier or database rows first. It then
 * calls startWindow, which shows the window and waits until the start-up sequence has finished;
 * only after that are buttons clicked. Dialog answers are queued on h.dialogs before the click
 * that asks for them. Afterwards the recorded texts are compared in order, each prefixed with its
 * dialog kind, such as inform, input or error.
 */
#include "ShellHarness.h"

#include "app/widgets/StartPage.h"
#include "app/widgets/TForm1.h"
#include "order/widgets/OrderPage.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/WebImage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

using namespace zef;
using namespace zef::test;

namespace {

const QString kInvalid =
    QStringLiteral("inform: Váš ZEF identifikátor je neplatný. Kontaktujte prosím support.");
const QString kWrongLength = QStringLiteral("inform: Identifikátor bol zadaný nesprávne !");
const QString kProcessed =
    QStringLiteral("inform: Váš identifikátor bol spracovaný, môžete pokračovať v objednávke.");
const QString kQuestion =
    QStringLiteral("input: Prvé spustenie programu | Zadajte prosím Váš ZEF identifikátor:");
// Used both as a typed answer to the identifier question and as the content written to the
// settings file.
const QString kIdentifier = QStringLiteral("1627384950"); // partner 12345, password 67890

void addDemoPartner(ShellHarness &h)
{
    // Adds partner 12345 with password 67890, the pair kIdentifier stands for, so the database
    // check made on the order tile accepts the identifier; tests without this row see the
    // identifier refused.
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("0620001"),
                    QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1, Nitra"),
                    QStringLiteral("501"));
}

// The main window as the program shows it, once its start-up has run.
QWidget *visibleToolTip()
{
    // Qt shows a tooltip as a top-level widget of its internal class QTipLabel, so it is found by
    // class name among the top-level widgets, and a hidden leftover label is skipped.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

// The default argument list holds only the program name, so no command-line job runs; tests that
// want a job pass a second argument.
std::unique_ptr<TForm1> startWindow(ShellHarness &h, QStringList arguments = {QStringLiteral("zef")})
{
    auto form = std::make_unique<TForm1>(h.services, std::move(arguments));
    form->show();
    // The start-up sequence runs from the event loop after show, so the checks must wait for it;
    // if it has not finished within qWaitFor's default timeout, qFatal ends the whole run rather
    // than letting the test touch a half-started window.
    if (!QTest::qWaitFor([&] { return form->isStartupFinished(); }))
        qFatal("the start-up sequence did not run");
    return form;
}

void click(QAbstractButton *button)
{
    // A real press and release at the button's centre, so the handlers bound to the click signal
    // run as they would for a person.
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each private slot is one Qt Test function; a slot with the _data suffix supplies the rows its
// partner function is run with, once per row.
class TestTForm1 : public QObject {
    Q_OBJECT

private slots:
    void startWithoutSettingsFile();
    void startWithSettingsFile();
    void firstRunIdentificationThenOrderPage();
    void identifierNoLongerAccepted();
    void chainAdministrationControls_data();
    void chainAdministrationControls();
    void unreachableDatabaseAtStart_data();
    void unreachableDatabaseAtStart();
    void commandLineJobs_data();
    void commandLineJobs();
    void tabInEmptyGoodsBoxOnlyMovesFocus();
    void backButtons();
    void oberonButtonsOfTheOrderPage_data();
    void oberonButtonsOfTheOrderPage();
    void exitButtonLogsAndCloses();
    void keepAliveTimer();
    void startPageLinks();
    void bannersFromTheDatabase();
    void toolTipsAreReadable();
};

void TestTForm1::startWithoutSettingsFile()
{
    ShellHarness h;
    auto form = startWindow(h);

    QCOMPARE(form->windowTitle(), QStringLiteral("ZEF-Objednávanie"));
    // At the very first start the order tile shows the focus; Enter on a
    // focused tile clicks it, as Space does.
    QCOMPARE(form->focusWidget(), form->TabSheet1->BT_IMG_Objednavka);
    // The window opens at exactly this size.
    QCOMPARE(form->size(), QSize(1018, 575));
    QCOMPARE(form->PageControl1->count(), 5);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("1.Uvod"));
    QCOMPARE(form->PageControl1->tabText(4), QStringLiteral("5.CiselnikKariet"));
    // The tab bar stays hidden, so pages change only through the buttons placed on them.
    QVERIFY(!form->PageControl1->tabBar()->isVisible());
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));

    // Without a settings file the partner stays at the string "0", which the command-line jobs
    // below also treat as no identifier.
    QCOMPARE(h.state.Partner, QStringLiteral("0"));
    // Start-up writes exactly one central log row.
    QCOMPARE(h.centralLogTexts(), QStringList{QStringLiteral("Spustenie programu")});
    QVERIFY(h.dialogs.shown.isEmpty());
    // The footer joins the support contact from the settings with the program version, separated
    // by three spaces.
    QCOMPARE(form->TabSheet1->LB_Footer->text(),
             h.settings.supportContact() + QStringLiteral("   Verzia programu: 9.9"));
    QCOMPARE(form->LB_Verzia_Zalozka3->text(), QStringLiteral("9.9"));
    QCOMPARE(form->LB_Verzia_Zalozka4->text(), QStringLiteral("9.9"));
    QCOMPARE(form->TabSheet2->LB_Verzia_Zalozka2->text(), QStringLiteral("9.9"));
    QCOMPARE(form->TabSheet2->EB_Tovar->palette().color(QPalette::Base), look::kInputBlue);
    QVERIFY(form->TimerNaOdpajanie->isActive());
    // The keep-alive timer is already running after start-up, with 3000000 ms, that is 50 minutes.
    QCOMPARE(form->TimerNaOdpajanie->interval(), 3000000);
    // The spy proves that Return on the focused tile emitted the click signal itself, not merely
    // that the page changed.
    QSignalSpy overviews(form->TabSheet1->BT_IMG_Prehlady, &QToolButton::clicked);
    form->TabSheet1->BT_IMG_Prehlady->setFocus();
    QTest::keyClick(form->TabSheet1->BT_IMG_Prehlady, Qt::Key_Return);
    QTRY_COMPARE(overviews.count(), 1);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PagePrehlady));
}

void TestTForm1::startWithSettingsFile()
{
    ShellHarness h;
    h.writeIdentifier(kIdentifier);
    auto form = startWindow(h);

    // Identified from the file, without a check against partneri.
    QCOMPARE(h.state.Partner, QStringLiteral("12345"));
    QCOMPARE(h.state.Heslo, QStringLiteral("67890"));
    // RID_MD is already set here even though no partner row was added, so it does not come from a
    // database lookup.
    QCOMPARE(h.state.RID_MD, QStringLiteral("062000000"));
    QCOMPARE(h.state.ID_Partner, QStringLiteral("0"));
    QCOMPARE(h.centralLogTexts(), QStringList{QStringLiteral("Spustenie programu")});
    QVERIFY(h.dialogs.shown.isEmpty());
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
}

void TestTForm1::firstRunIdentificationThenOrderPage()
{
    ShellHarness h;
    addDemoPartner(h);
    auto form = startWindow(h);
    QAbstractButton *order = form->TabSheet1->BT_IMG_Objednavka;

    // Three answers are queued: two empty ones, after each of which the question is asked again,
    // then a nine-digit one, which is refused for its length. The four recorded texts prove this
    // order.
    h.dialogs.answerInput(QString()).answerInput(QString()).answerInput(QStringLiteral("162738495"));
    click(order);
    QCOMPARE(h.dialogs.shown, (QStringList{kQuestion, kQuestion, kQuestion, kWrongLength}));
    QCOMPARE(h.state.Partner, QStringLiteral("0"));

    h.dialogs.clear();
    // Eleven digits are refused the same way, and nothing is written, so the settings file still
    // does not exist.
    h.dialogs.answerInput(QStringLiteral("16273849501"));
    click(order);
    QCOMPARE(h.dialogs.shown, (QStringList{kQuestion, kWrongLength}));
    QVERIFY(!h.settings.exists());

    h.dialogs.clear();
    // A ten-digit identifier of a partner in the database is stored and confirmed, but this click
    // only identifies the partner and leaves the start page current.
    h.dialogs.answerInput(kIdentifier);
    click(order);
    QCOMPARE(h.dialogs.shown, (QStringList{kQuestion, kProcessed}));
    QCOMPARE(h.settings.identifikator(), kIdentifier);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
    QCOMPARE(h.state.RID_MD, QStringLiteral("062000000"));
    QCOMPARE(h.state.ID_Partner, QStringLiteral("0"));

    h.dialogs.clear();
    // The next click, with the partner now identified, opens the order page without any dialog and
    // logs the visit.
    click(order);
    QVERIFY(h.dialogs.shown.isEmpty());
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));
    // The partner label is built as "(code) name, address" from the partner row added by
    // addDemoPartner.
    QCOMPARE(form->TabSheet2->LB_NazovPartnera->text(),
             QStringLiteral("(501) Potraviny Jana, Hlavná 1, Nitra"));
    QCOMPARE(h.state.Partner_Ext_Id, QStringLiteral("0620001"));
    QCOMPARE(h.centralLogTexts().last(), QStringLiteral("Objednanie tovaru"));
    // At first only the goods box takes input; the count box stays disabled.
    QVERIFY(form->TabSheet2->EB_Tovar->isEnabled());
    QVERIFY(!form->TabSheet2->EB_Pocet->isEnabled());
}

void TestTForm1::identifierNoLongerAccepted()
{
    ShellHarness h;
    h.writeIdentifier(kIdentifier); // partner 12345 is not in partneri
    auto form = startWindow(h);

    click(form->TabSheet1->BT_IMG_Objednavka);
    // The stored identifier is checked against the database only on the click. A missing partner
    // gives one message, resets the stored identifier to "0" and leaves the partner unset.
    QCOMPARE(h.dialogs.shown, QStringList{kInvalid});
    QCOMPARE(h.settings.identifikator(), QStringLiteral("0"));
    QCOMPARE(h.state.Partner, QStringLiteral("0"));
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));

    // The same run asks for an identifier at the next click.
    h.dialogs.clear();
    // Three digits are the wrong length, so the question is followed by the length message.
    h.dialogs.answerInput(QStringLiteral("123"));
    click(form->TabSheet1->BT_IMG_Objednavka);
    QCOMPARE(h.dialogs.shown, (QStringList{kQuestion, kWrongLength}));
}

void TestTForm1::chainAdministrationControls_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("shown");

    // Only the chain's central account sees the administration controls; another partner and an
    // unidentified start do not.
    QTest::newRow("chain's central account 37214") << QStringLiteral("3171211141") << true;
    QTest::newRow("another partner") << kIdentifier << false;
    QTest::newRow("not identified") << QString() << false;
}

void TestTForm1::chainAdministrationControls()
{
    QFETCH(QString, identifier);
    QFETCH(bool, shown);

    ShellHarness h;
    // An empty identifier leaves the folder without a settings file.
    if (!identifier.isEmpty())
        h.writeIdentifier(identifier);
    auto form = startWindow(h);

    const QList<QWidget *> controls = form->TabSheet1->chainAdministrationControls();
    // Exactly six controls are listed, so adding or dropping one changes this count.
    QCOMPARE(controls.size(), 6);
    for (QWidget *control : controls)
        QVERIFY2(control->isVisible() == shown, qPrintable(control->objectName()));
}

void TestTForm1::unreachableDatabaseAtStart_data()
{
    QTest::addColumn<bool>("withSettingsFile");
    QTest::addColumn<int>("informs");

    QTest::newRow("with settings file") << true << 2;
    QTest::newRow("without settings file") << false << 1;
}

void TestTForm1::unreachableDatabaseAtStart()
{
    QFETCH(bool, withSettingsFile);
    QFETCH(int, informs);

    // The database cannot be reached, so the first statement of the start-up fails.
    ShellHarness h(ShellHarness::Database::Unreachable);
    if (withSettingsFile)
        h.writeIdentifier(QStringLiteral("3171211141"));
    // The synchro argument requests a job, which must then not run.
    auto form = startWindow(h, {QStringLiteral("zef"), QStringLiteral("synchro")});

    // The parameter and log messages, then the session statement's own error
    // through the general error handler; the rest of the start-up (the job,
    // the chain controls) does not run.
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), informs);
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")).size(), 1);
    // Nothing reaches the local log, since the job never started.
    QVERIFY(h.localLogTexts().isEmpty());
    // The short wait gives a queued close the chance to happen, so the visibility check shows that
    // the window really stays open.
    QTest::qWait(20);
    QVERIFY(form->isVisible());
    QVERIFY(form->TabSheet1->BT_Spracovanie_Sorba_Letaku_XLS->isHidden());
    // The job never ran: the scheduler learns it from the exit code.
    QCOMPARE(form->jobOutcome(), JobOutcome::Failed);
    QCOMPARE(form->exitCode(), 1);

    // The start page stays usable; a database action fails the same way.
    h.dialogs.clear();
    // This answer is used only if the click first asks for an identifier.
    h.dialogs.answerInput(kIdentifier);
    click(form->TabSheet1->BT_IMG_Objednavka);
    // Either way the click ends in exactly one error, and the start page stays current.
    QCOMPARE(h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
}

void TestTForm1::commandLineJobs_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("localLog");

    // The chain's central account, so that commandLineJobs can also check that the chain controls
    // appear after the job step.
    const QString identifier = QStringLiteral("3171211141");
    const QString zef = QStringLiteral("zef");
    // The shop link is off: the synchronisation leaves its start, that it had
    // nothing to do, and its end.
    QTest::newRow("synchro") << identifier << QStringList{zef, QStringLiteral("synchro")} << true << 0
                             << QStringList{QStringLiteral("Automat-Synchronizacia-Start"),
                                            QStringLiteral("Automat-Synchronizacia: prepojenie na system "
                                                           "predajne je vypnute (ExternalDB_Use, "
                                                           "ExternalDB_Typ), nic netreba prenasat."),
                                            QStringLiteral("Automat-Synchronizacia-End")};
    // A job that cannot start keeps the window open and sets exit code 1, with one local log line
    // naming the cause.
    QTest::newRow("import without file")
        << identifier << QStringList{zef, QStringLiteral("import")} << false << 1
        << QStringList{QStringLiteral("Uloha import sa nevykonala - chyba jej parameter.")};
    QTest::newRow("import of a missing file")
        << identifier << QStringList{zef, QStringLiteral("import"), QStringLiteral("neexistuje.csv")} << false
        << 1
        << QStringList{
               QStringLiteral("Automat: Import objednavky sa nevykonal - subor neexistuje.csv neexistuje.")};
    // An argument that is not a job name is ignored: the window stays open, the exit code is 0 and
    // nothing is logged.
    QTest::newRow("other argument") << identifier << QStringList{zef, QStringLiteral("sync")} << false << 0
                                    << QStringList{};
    // A fresh folder, or an identifier of "0": the job would run for nobody.
    QTest::newRow("job without identifier")
        << QString() << QStringList{zef, QStringLiteral("synchro")} << false << 1
        << QStringList{
               QStringLiteral("V subore zef.ini nie je nastaveny ZEF identifikator partnera, uloha sa neda "
                              "vykonat.")};
    // An identifier of "0" is handled exactly like a missing one.
    QTest::newRow("job with identifier 0")
        << QStringLiteral("0") << QStringList{zef, QStringLiteral("import"), QStringLiteral("objednavka.csv")}
        << false << 1
        << QStringList{
               QStringLiteral("V subore zef.ini nie je nastaveny ZEF identifikator partnera, uloha sa neda "
                              "vykonat.")};
}

void TestTForm1::commandLineJobs()
{
    QFETCH(QString, identifier);
    QFETCH(QStringList, arguments);
    QFETCH(bool, closes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, localLog);

    ShellHarness h;
    // isNull rather than isEmpty: the QString() row writes no file, while the "0" row writes one
    // containing "0".
    if (!identifier.isNull())
        h.writeIdentifier(identifier);
    auto form = startWindow(h, arguments);

    // A finished job closes the window some time after start-up, so the close is waited for;
    // otherwise the short wait shows that no close follows.
    if (closes)
        QTRY_VERIFY(!form->isVisible());
    else
        QTest::qWait(50);
    QCOMPARE(form->isVisible(), !closes);
    QCOMPARE(form->exitCode(), exitCode);
    QCOMPARE(h.localLogTexts(), localLog);
    // Steps after the job still ran (the chain's account sees its controls).
    QCOMPARE(!form->TabSheet1->BT_Spracovanie_Sorba_Letaku_XLS->isHidden(),
             identifier == QLatin1String("3171211141"));
    // Jobs report only through the local log and the exit code, never through a dialog.
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestTForm1::tabInEmptyGoodsBoxOnlyMovesFocus()
{
    ShellHarness h;
    addDemoPartner(h);
    h.writeIdentifier(kIdentifier);
    auto form = startWindow(h);
    // The window must be active for focus and key events to reach the goods box.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    click(form->TabSheet1->BT_IMG_Objednavka);
    QLineEdit *goods = form->TabSheet2->EB_Tovar;
    QTRY_VERIFY(goods->hasFocus());
    const QStringList rowsBefore = h.centralLogTexts();

    // Tab in the empty goods box must not look up goods: no dialog, no log row and no packaging
    // text follow.
    QTest::keyClick(goods, Qt::Key_Tab);

    QVERIFY(!goods->hasFocus());
    QVERIFY(h.dialogs.shown.isEmpty());
    QCOMPARE(h.centralLogTexts(), rowsBefore);
    QCOMPARE(form->TabSheet2->LB_Balenie->text(), QString());
}

void TestTForm1::oberonButtonsOfTheOrderPage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    // The two buttons show nearly the same message but with different wording, so each row carries
    // its own expected text.
    QTest::newRow("BT_IMG_NacitajOberonObj") << "BT_IMG_NacitajOberonObj"
                                             << "inform: Aplikácia ZEF Objednávanie nie je systémovo "
                                                "prepojená so systémom AVU/Oberon. Kontaktujte "
                                                "prosím ZEF support na nastavenie daného prepojenia.";
    QTest::newRow("BT_IMG_NacitajOberonOznacene") << "BT_IMG_NacitajOberonOznacene"
                                                  << "inform: Aplikácia ZEF Objednávanie nie je systémovo "
                                                     "prepojená so systémom AVU/Oberon. Kontaktujte "
                                                     "prosím support na nastavenie daného prepojenia.";
}

void TestTForm1::oberonButtonsOfTheOrderPage()
{
    QFETCH(QString, button);
    QFETCH(QString, shown);
    ShellHarness h;
    addDemoPartner(h);
    h.writeIdentifier(kIdentifier);
    // The partner's external-database setting is switched off, so both buttons end at the message
    // that the link is not set up.
    h.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("0"), 12345);
    auto form = startWindow(h);
    click(form->TabSheet1->BT_IMG_Objednavka);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));
    h.dialogs.clear();

    // findChild looks the button up by the object name given in the row's tag.
    click(form->TabSheet2->findChild<QAbstractButton *>(button));

    QCOMPARE(h.dialogs.shown, QStringList{shown});
}

void TestTForm1::backButtons()
{
    ShellHarness h;
    addDemoPartner(h);
    h.writeIdentifier(kIdentifier);
    auto form = startWindow(h);

    // Each start-page button opens its page, and that page's back control returns to the start
    // page.
    click(form->TabSheet1->BT_IMG_Objednavka);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageObjednavka));
    click(form->TabSheet2->BT_IMG_Navrat);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));

    click(form->TabSheet1->BT_IMG_Prehlady);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PagePrehlady));
    // Opening a module writes its own central log row.
    QCOMPARE(h.centralLogTexts().last(), QStringLiteral("Otvorenie modulu Prehlady"));
    click(form->BT_IMG_Navrat_Prehlady);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));

    click(form->TabSheet1->BT_IMG_CiselnikKariet);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageCiselnikKariet));
    QCOMPARE(h.centralLogTexts().last(), QStringLiteral("Modul Ciselnik Kariet"));
    click(form->Image4);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestTForm1::exitButtonLogsAndCloses()
{
    ShellHarness h;
    auto form = startWindow(h);
    click(form->TabSheet1->BT_IMG_Koniec);
    // The window is already hidden right after the click, and the exit writes a last central log
    // row.
    QVERIFY(!form->isVisible());
    QCOMPARE(h.centralLogTexts().last(), QStringLiteral("Ukoncenie programu"));
}

void TestTForm1::keepAliveTimer()
{
    ShellHarness h;
    h.writeIdentifier(kIdentifier);
    auto form = startWindow(h);
    // A 10 ms interval makes the timer fire within the QTRY wait; each firing logs a row naming
    // the partner.
    form->setKeepAliveInterval(10);
    QTRY_VERIFY(h.centralLogTexts().contains(QStringLiteral("Partner: 12345-nastal timer...")));
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestTForm1::startPageLinks()
{
    ShellHarness h;
    auto form = startWindow(h);
    StartPage *page = form->TabSheet1;
    // Each link label shows a pointing hand and opens its address through the recorded shell, in
    // this order.
    for (QLabel *link : {static_cast<QLabel *>(page->IMG_Avu), static_cast<QLabel *>(page->LB_www_zef),
                         static_cast<QLabel *>(page->IMG_Kelto), static_cast<QLabel *>(page->IMG_Sorba)}) {
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(link, Qt::LeftButton);
    }
    QCOMPARE(h.shell.opened, (QStringList{h.settings.webAvu(), h.settings.webZef(), h.settings.webKelto(),
                                          h.settings.webSorba()}));

    // The remote-support program lies beside the program, whatever folder
    // the program was started from.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // The current folder is changed for this one click only and restored at once, so later code
    // keeps the original folder.
    QDir::setCurrent(elsewhere.path());
    QTest::mouseClick(page->IMG_AnyDesk, Qt::LeftButton);
    QDir::setCurrent(before);
    // The program path is resolved against the harness folder, not the current folder.
    QCOMPARE(h.shell.started,
             QStringList{QDir(h.dir.path()).absoluteFilePath(QStringLiteral("AnyDesk_ZEF.exe"))});
    // Cleared so that the next comparison sees only the start made after the shell begins to fail.
    h.shell.started.clear();
    QVERIFY(h.dialogs.shown.isEmpty());

    // Without a browser or the program nothing would happen at all: a
    // message names what could not be opened.
    h.shell.result = false;
    QTest::mouseClick(page->IMG_Kelto, Qt::LeftButton);
    QTest::mouseClick(page->IMG_AnyDesk, Qt::LeftButton);
    const QString program = QDir(h.dir.path()).absoluteFilePath(QStringLiteral("AnyDesk_ZEF.exe"));
    // The start is still attempted once.
    QCOMPARE(h.shell.started, QStringList{program});
    // Each failure gives one inform: the web link names its address, and the program names its
    // path with native separators.
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             (QStringList{QStringLiteral("Nepodarilo sa otvoriť adresu %1. Skontrolujte prosím, či máte "
                                         "nainštalovaný internetový prehliadač.")
                              .arg(h.settings.webKelto()),
                          QStringLiteral("Nepodarilo sa spustiť program vzdialenej podpory %1.")
                              .arg(QDir::toNativeSeparators(program))}));
    // No busy cursor is left set after the failed attempts.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestTForm1::bannersFromTheDatabase()
{
    ShellHarness h;
    h.writeIdentifier(kIdentifier);
    // Nothing listens on this port: the download fails at once.
    const QString unreachable = QStringLiteral("https://127.0.0.1:9/banner.png");
    const QString insert = QStringLiteral(
        "INSERT INTO app_web (partner, objekt, viditelny, url_img, url_odkaz) VALUES (?,?,?,?,?)");
    // Three rows for two images. For the left image, the row with partner -1 makes it visible, but
    // the later row for partner 12345 sets it hidden. The right image has only a -1 row, with a
    // link target.
    h.fx.execNative(insert, {-1, QStringLiteral("WebImage01Vlavo"), 1, unreachable, QString()});
    h.fx.execNative(insert, {12345, QStringLiteral("WebImage01Vlavo"), 0, unreachable, QString()});
    h.fx.execNative(insert,
                    {-1, QStringLiteral("WebImage01Vpravo"), 1, unreachable, QStringLiteral("https://a")});
    auto form = startWindow(h);

    WebImage *left = form->TabSheet1->WebImage01Vlavo;
    WebImage *right = form->TabSheet1->WebImage01Vpravo;
    // The partner's own row wins over the general -1 row.
    QVERIFY(left->isHidden());
    QVERIFY(right->isVisible());
    // An image with a link target shows the pointing hand.
    QCOMPARE(right->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(right->pictureUrl(), QUrl(unreachable));
    // A failed download ends loading without a picture but leaves the image visible.
    QTRY_VERIFY(!right->isLoading());
    QVERIFY(right->pixmap().isNull());
    QVERIFY(right->isVisible());
}

void TestTForm1::toolTipsAreReadable()
{
    ShellHarness h;
    auto form = startWindow(h);
    StartPage *page = form->TabSheet1;
    // Every tooltip has the one look of the program: dark text on a light
    // ground, also over the white link on the blue header.
    for (QWidget *widget :
         std::initializer_list<QWidget *>{page->LB_www_zef, page->IMG_Avu, page->BT_IMG_Objednavka}) {
        // showText opens the tooltip at the widget's centre at once, without the hover delay.
        QToolTip::showText(widget->mapToGlobal(widget->rect().center()), widget->toolTip(), widget);
        QWidget *tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()) != nullptr);
        const QImage image = tip->grab().toImage();
        QHash<QRgb, int> colours;
        int dark = 0;
        // A three-pixel margin is left out, so the tooltip's frame is not counted.
        for (int y = 3; y < image.height() - 3; ++y)
            for (int x = 3; x < image.width() - 3; ++x) {
                const QColor c = image.pixelColor(x, y);
                ++colours[c.rgb()];
                // A pixel with lightness below 110 is counted as text.
                if (c.lightness() < 110)
                    ++dark;
            }
        // ground starts at black, and a colour replaces it only when it occurs more often, so the
        // result is the most frequent colour, taken as the background.
        QRgb ground = 0;
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            if (it.value() > colours.value(ground))
                ground = it.key();
        // A background lighter than 200 together with more than 20 dark pixels means dark text on
        // a light ground.
        QVERIFY2(QColor(ground).lightness() > 200, qPrintable(widget->objectName()));
        QVERIFY2(dark > 20, qPrintable(widget->objectName()));
        QToolTip::hideText();
        // Waiting until the tip is gone keeps the next widget's check from finding this one.
        QTRY_VERIFY(!visibleToolTip());
    }
}

QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
