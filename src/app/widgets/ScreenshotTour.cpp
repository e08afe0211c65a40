#include "app/widgets/ScreenshotTour.h"

#include "app/widgets/TForm1.h"
#include "services/Services.h"

#include <QDir>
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
    m_window.close();
}

void ScreenshotTour::save(const QString &name)
{
    m_window.grab().save(QDir(m_folder).filePath(name));
}

} // namespace zef
