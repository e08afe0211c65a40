/*
 * Photographs the main window's pages and several of their dialogs into a folder as PNG files,
 * once the window signals that its start-up has finished. Each step saves a picture, drives the
 * window to the next page through the window's own click handlers, checks that the page really
 * changed, and schedules the next step after a settle delay. A failed check closes the window, and
 * so does the last step. Modal dialogs are caught by arming a timer before the call that opens
 * them, because that call blocks in the dialog's own loop until the dialog is left.
 */
#include "app/widgets/ScreenshotTour.h"

#include "app/widgets/DialogWindows.h"
#include "app/widgets/TForm1.h"
#include "calc/widgets/CalculationPage.h"
#include "cards/widgets/CardRegisterPage.h"
#include "import/OrderImport.h"
#include "import/widgets/ImportReportWindow.h"
#include "import/widgets/TFormObjImport.h"
#include "order/widgets/OrderPage.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"
#include "services/Services.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace zef {

namespace {
// Time for the page to settle (layouts, the grid's first rows).
constexpr int kSettleMs = 400;

// Sends only a key press, with no release, straight to the widget, so the widget's key handling
// runs synchronously as if the key had been typed there.
void pressKey(QWidget *widget, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}
} // namespace

ScreenshotTour::ScreenshotTour(TForm1 &window, QString folder)
    : QObject(&window), m_window(window), m_folder(std::move(folder))
{
    // mkpath also creates any missing parent folders and succeeds if the folder already exists; a
    // folder that cannot be made shows only as pictures that fail to save.
    QDir().mkpath(m_folder);
    // The tour waits for startupFinished plus kSettleMs, so the start page is laid out before the
    // first picture; the QObject parent ties the tour's lifetime to the window.
    connect(&m_window, &TForm1::startupFinished, this,
            [this] { QTimer::singleShot(kSettleMs, this, &ScreenshotTour::startPage); });
}

void ScreenshotTour::startPage()
{
    save(QStringLiteral("start-page.png"));
    // Without a stored identifier the order button would ask for one.
    if (!m_window.services().state.isIdentified()) {
        m_window.close();
        return;
    }
    // The handler can return without switching pages (identification refused or failed), so the
    // current index is checked afterwards, and the tour ends by closing the window.
    m_window.BT_IMG_ObjednavkaClick();
    if (m_window.PageControl1->currentIndex() != TForm1::PageObjednavka) {
        m_window.close();
        return;
    }
    QTimer::singleShot(kSettleMs, this, &ScreenshotTour::orderPage);
}

void ScreenshotTour::orderPage()
{
    save(QStringLiteral("order-page.png"));
    OrderPage *page = m_window.TabSheet2;

    // The goods chooser of a text lookup, left with Esc.
    whenModal(QStringLiteral("goods-chooser.png"), [this](QWidget *) {
        pressKey(m_window.dialogWindows().FormTovarKoder->DBGrid1, Qt::Key_Escape);
    });
    page->EB_Tovar->setText(QStringLiteral("mlieko"));
    page->EB_Tovar->setFocus();
    pressKey(page->EB_Tovar, Qt::Key_Return);

    // The note dialog of sending, left with Esc.
    whenModal(QStringLiteral("note-dialog.png"), [this](QWidget *) {
        pressKey(m_window.dialogWindows().FormPoznamka->MemoPoznamka, Qt::Key_Escape);
    });
    // askNote blocks in the dialog's loop until the Esc sent by the armed timer leaves it.
    m_window.dialogWindows().FormPoznamka->askNote();

    // A save dialog as the exports show it, cancelled.
    whenModal(QStringLiteral("save-dialog.png"), [](QWidget *dialog) {
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    });
    // The chosen name is discarded; the call is made only so that the armed timer can photograph
    // the dialog and reject it.
    m_window.services().dialogs.saveFileName(QStringLiteral("Uložiť export"),
                                             QStringLiteral("Textový súbor|*.txt;*.csv;*.log;*.ini"),
                                             QStringLiteral("export.csv"));

    dryRunSummary();

    m_window.BT_IMG_KalkulaciaClick();
    if (m_window.PageControl1->currentIndex() != TForm1::PageKalkulacia) {
        m_window.close();
        return;
    }
    QTimer::singleShot(kSettleMs, this, &ScreenshotTour::calculationPage);
}

void ScreenshotTour::calculationPage()
{
    save(QStringLiteral("calculation-page.png"));
    // Leaves the calculation page through its own return handler, as a person would, before the
    // overviews are opened.
    m_window.TabSheet3->BT_IMG_KalkulaciaNavratClick();
    m_window.BT_IMG_PrehladyClick();
    if (m_window.PageControl1->currentIndex() != TForm1::PagePrehlady) {
        m_window.close();
        return;
    }
    QTimer::singleShot(kSettleMs, this, &ScreenshotTour::overviewPage);
}

void ScreenshotTour::overviewPage()
{
    save(QStringLiteral("overview-page.png"));
    m_window.BT_IMG_CiselnikKarietClick();
    if (m_window.PageControl1->currentIndex() != TForm1::PageCiselnikKariet) {
        m_window.close();
        return;
    }
    // A card of the demo partner's own register (a till item code), so the
    // page shows its fields filled.
    CardRegisterPage *cards = m_window.TabSheet5;
    cards->EB_Ean->setText(QStringLiteral("101"));
    // Calling the key-press handler directly, after setting the text, runs the card lookup without
    // a real key event.
    cards->EB_EanKeyPress();
    QTimer::singleShot(kSettleMs, this, &ScreenshotTour::cardRegisterPage);
}

void ScreenshotTour::cardRegisterPage()
{
    save(QStringLiteral("card-register-page.png"));
    m_window.close();
}

// Writes up to three catalogue codes with quantity 2 plus the unknown code 999999, so for codes A,
// B and C the file is "A;2", "B;2", "C;2", "999999;1" joined by CRLF. It then runs the import's
// dry run on the file, photographs the report window and deletes the file.
void ScreenshotTour::dryRunSummary()
{
    // A small order file beside the program: three goods of the catalogue
    // and a code nobody knows, tried without sending.
    const SqlRows codes = m_window.services().db.query(
        QStringLiteral("select int_kod from karty where used=1 and vb=1 order by kod_id"));
    QStringList lines;
    // std::min caps the file at three codes; with an empty catalogue the file holds only the
    // unknown line.
    for (int r = 0; r < std::min(3, codes.count()); ++r)
        lines << codes.text(r, 0) + QStringLiteral(";2");
    lines << QStringLiteral("999999;1");
    const QString file = QDir::current().filePath(QStringLiteral("skuska-objednavky.csv"));
    QFile out(file);
    // If the file cannot be written, the summary picture is skipped and the tour goes on.
    if (!out.open(QIODevice::WriteOnly))
        return;
    // The lines are joined with CRLF and there is no trailing line break; toLatin1 turns any
    // character outside Latin-1 into '?'.
    out.write(lines.join(QStringLiteral("\r\n")).toLatin1());
    out.close();
    OrderImport import(m_window.services(), *m_window.dialogWindows().FormObjImport);
    const ImportReport report = import.SkuskaImportu(file);
    ImportReportWindow window(report, import.lastReportPath(), &m_window);
    window.show();
    // The report window is shown without a loop of its own, so processEvents gives it one chance
    // to lay out and paint before grab.
    QApplication::processEvents();
    window.grab().save(QDir(m_folder).filePath(QStringLiteral("dry-run-summary.png")));
    window.close();
    QFile::remove(file);
}

void ScreenshotTour::whenModal(const QString &name, const std::function<void(QWidget *)> &leave)
{
    // The dialog runs its own loop: the photograph is taken from inside it.
    QTimer::singleShot(kSettleMs, this, [this, name, leave] {
        // If no modal dialog is up when the timer fires, nothing is photographed and the leave
        // action never runs.
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // The dialog is photographed first and only then left, because leaving it ends the
        // blocking call that opened it.
        dialog->grab().save(QDir(m_folder).filePath(name));
        leave(dialog);
    });
}

void ScreenshotTour::save(const QString &name)
{
    // grab renders the window widget itself rather than the screen, so other windows lying over it
    // do not appear in the picture.
    m_window.grab().save(QDir(m_folder).filePath(name));
}

} // namespace zef
