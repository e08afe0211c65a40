#include "app/widgets/ScreenshotTour.h"

#include "app/widgets/TForm1.h"
#include "calc/widgets/CalculationPage.h"
#include "cards/widgets/CardRegisterPage.h"
#include "services/Services.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

namespace zef {

namespace {
// Time for the page to settle (layouts, the grid's first rows).
constexpr int kSettleMs = 400;
} // namespace

ScreenshotTour::ScreenshotTour(TForm1 &window, QString folder)
    : QObject(&window), m_window(window), m_folder(std::move(folder))
{
    QDir().mkpath(m_folder);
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
    cards->EB_EanKeyPress();
    QTimer::singleShot(kSettleMs, this, &ScreenshotTour::cardRegisterPage);
}

void ScreenshotTour::cardRegisterPage()
{
    save(QStringLiteral("card-register-page.png"));
    m_window.close();
}

void ScreenshotTour::save(const QString &name)
{
    m_window.grab().save(QDir(m_folder).filePath(name));
}

} // namespace zef
