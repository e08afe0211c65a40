/*
 * Builds a fixed-layout page that stands in for content not offered. It has a white background, a
 * back button wired to the page's back request, a heading, a version label and a centred note box.
 * paintEvent then draws a coloured band with a border line across the top.
 */
#include "app/widgets/PlaceholderPage.h"

#include "platform/widgets/Look.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace zef {

namespace {
// Design width of the page. The version label's right edge sits 14 pixels inside it (1018 - 214 +
// 200 = 1004).
constexpr int kWidth = 1018;
// The band holds the 44-pixel back button centred vertically: it starts at y 10, so its middle is
// at 10 + 22 = 32 = 64 / 2.
constexpr int kBandHeight = 64;
} // namespace

PlaceholderPage::PlaceholderPage(const QString &objectName, const QString &heading, const QString &note,
                                 const QString &backButtonName, const QString &versionLabelName,
                                 QWidget *parent)
    : PageBase(parent)
{
    setObjectName(objectName);
    // Auto-fill together with the palette's white Window colour paints the background white under
    // the children.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    backButton = look::backButton(backButtonName, QStringLiteral("Návrat"), this);
    backButton->setGeometry(14, 10, 44, 44);
    connect(backButton, &QToolButton::clicked, this, &PageBase::backRequested);

    auto *title = new QLabel(heading, this);
    title->setStyleSheet(QStringLiteral("color: #1F5FA8; font-size: 22px; font-weight: bold;"));
    title->setGeometry(72, 16, 600, 32);

    QLabel *version = look::versionLabel(versionLabelName, this);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setGeometry(kWidth - 214, 22, 200, 20);
    setVersionLabel(version);

    auto *text = new QLabel(note, this);
    text->setObjectName(QStringLiteral("LB_Pripravuje"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: #5F6B7A; font-size: 15px; background: #F3F8FD;"
                                       " border: 1px solid #D6E2F0; border-radius: 10px; padding: 24px;"));
    // Centred horizontally on the design width: (1018 - 600) / 2 = 209.
    text->setGeometry(209, 200, 600, 120);
}

void PlaceholderPage::paintEvent(QPaintEvent *event)
{
    // The band is painted after the base paint, so it lies over the white fill and spans the
    // current width, not just the design width.
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(0, 0, width(), kBandHeight, look::kPanel);
    painter.setPen(look::kPanelBorder);
    painter.drawLine(0, kBandHeight, width(), kBandHeight);
}

} // namespace zef
