/*
 * Builds the main window's start page on fixed absolute coordinates. It has a gradient header with
 * the title and a website link, a centred row of four tile buttons, a middle strip, a row of four
 * logo links, two hidden web banners and a footer. The middle strip shows either a how-to panel or
 * the two workbook controls of the chain's central account. The constructor runs the build steps,
 * which create child widgets and store them in public fields that the main window connects to, and
 * only then sets the tab order. paintEvent paints the header and footer bands under the children,
 * and a key that starts a scanned code becomes the scannedCodeStarted signal.
 */
#include "app/widgets/StartPage.h"

#include "platform/widgets/Look.h"
#include "platform/widgets/ScanKeys.h"
#include "platform/widgets/WebImage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zef {

namespace {

// The page is laid out on the window's fixed client area, 1018 x 575.
constexpr int kWidth = 1018;
// Height of the gradient band painted in paintEvent; the header's sign, title and subtitle all sit
// within it (the sign spans 18 to 74).
constexpr int kHeaderHeight = 92;
// The footer band starts here: paintEvent draws a one-pixel rule at this y, and the footer label
// fills the 575 − 545 − 1 = 29 pixels below it.
constexpr int kFooterTop = 545;
constexpr int kTileSize = 150;
constexpr int kTileGap = 22;
constexpr int kTileTop = 144;
// Centres the tile row: (1018 − 4·150 − 3·22) / 2 = (1018 − 666) / 2 = 176.
constexpr int kContentLeft = (kWidth - 4 * kTileSize - 3 * kTileGap) / 2; // 176
constexpr int kContentWidth = 4 * kTileSize + 3 * kTileGap;               // 666
// Shared top of the how-to panel and the workbook controls, which swap visibility in the same
// space.
constexpr int kMiddleTop = 322;
// Top of the logo row; its caption sits 22 pixels above, at 430.
constexpr int kLinksTop = 452;

// Creates a styled child label; the parent owns it through Qt's object tree, so it is never
// deleted here.
QLabel *label(const QString &text, const QString &style, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(style);
    return l;
}

} // namespace

StartPage::StartPage(QWidget *parent) : PageBase(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    // A white window palette with autofill paints the page's background; paintEvent covers only
    // the header and footer bands.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // Order matters: buildChainAdministration ends by calling setChainAdministrationVisible, which
    // also uses m_howTo, so buildHowToPanel must run first.
    buildHeader();
    buildButtons();
    buildHowToPanel();
    buildChainAdministration();
    buildLinks();
    buildBanners();
    buildFooter();

    // Tab walks the tiles, then the links, in the order the eye reads them.
    QList<QWidget *> order = {BT_IMG_Objednavka, BT_IMG_Prehlady, BT_IMG_CiselnikKariet,
                              BT_IMG_Koniec,     IMG_Avu,         IMG_Kelto,
                              IMG_Sorba,         IMG_AnyDesk,     LB_www_zef};
    // Chains the pairs starting at index 1, so each widget follows the one before it. The header
    // link LB_www_zef comes last although it is drawn at the top, and all nine pointers must
    // already be built.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void StartPage::buildHeader()
{
    auto *sign = new QLabel(this);
    sign->setPixmap(look::picture(QStringLiteral("zef_znak.svg"), QSize(56, 56)));
    sign->setGeometry(26, 18, 56, 56);

    auto *title = label(QStringLiteral("ZEF Objednávanie"),
                        QStringLiteral("color: white; font-size: 28px; font-weight: bold;"), this);
    title->setGeometry(98, 16, 500, 36);
    auto *subtitle = label(QStringLiteral("Elektronické objednávanie tovaru z veľkoobchodu KELTO"),
                           QStringLiteral("color: #D2E8FB; font-size: 14px;"), this);
    subtitle->setGeometry(99, 52, 560, 22);

    LB_www_zef = new ClickableLabel(this);
    LB_www_zef->setObjectName(QStringLiteral("LB_www_zef"));
    LB_www_zef->setText(QStringLiteral("www.zef-objednavanie.sk"));
    LB_www_zef->setToolTip(QStringLiteral("Webová stránka služby ZEF"));
    // Scoped to the label: an unscoped colour would also paint its tooltip white.
    LB_www_zef->setStyleSheet(
        QStringLiteral("#LB_www_zef { color: white; font-size: 13px; font-weight: bold; }"
                       "#LB_www_zef:focus { text-decoration: underline; }"));
    LB_www_zef->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned with a 26-pixel margin: x = 1018 − 26 − 260 = 732.
    LB_www_zef->setGeometry(kWidth - 26 - 260, 36, 260, 22);
}

void StartPage::buildButtons()
{
    auto *welcome = label(QStringLiteral("Vitajte! Vyberte si prosím, s čím chcete pracovať."),
                          QStringLiteral("color: #33475B; font-size: 15px;"), this);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setGeometry(kContentLeft, 106, kContentWidth, 26);

    int x = kContentLeft;
    // Places each tile at x and advances by 150 + 22 = 172, so the tiles start at 176, 348, 520
    // and 692; the last one ends at 842 = 176 + 666.
    auto place = [&](QToolButton *button) {
        button->setGeometry(x, kTileTop, kTileSize, kTileSize);
        x += kTileSize + kTileGap;
        return button;
    };
    BT_IMG_Objednavka =
        place(look::tileButton(QStringLiteral("BT_IMG_Objednavka"), QStringLiteral("objednavka.svg"),
                               QStringLiteral("Objednávka\ntovaru"),
                               QStringLiteral("Rozpracovaná objednávka tovaru z KELTO"), this));
    BT_IMG_Prehlady =
        place(look::tileButton(QStringLiteral("BT_IMG_Prehlady"), QStringLiteral("prehlady.svg"),
                               QStringLiteral("Prehľady\na exporty"),
                               QStringLiteral("Prehľady, štatistiky a exporty údajov"), this));
    BT_IMG_CiselnikKariet = place(look::tileButton(
        QStringLiteral("BT_IMG_CiselnikKariet"), QStringLiteral("ciselnik.svg"),
        QStringLiteral("Číselník\nkariet"), QStringLiteral("Vlastný číselník kariet tovaru"), this));
    BT_IMG_Koniec =
        place(look::tileButton(QStringLiteral("BT_IMG_Koniec"), QStringLiteral("koniec.svg"),
                               QStringLiteral("Koniec\nprogramu"), QStringLiteral("Ukončiť program"), this));
}

void StartPage::buildHowToPanel()
{
    // How an order goes, for the shop's staff; the chain's central account
    // sees its workbook controls in this place instead.
    m_howTo = new QFrame(this);
    m_howTo->setObjectName(QStringLiteral("PanelPostup"));
    m_howTo->setStyleSheet(QStringLiteral("#PanelPostup { background: #F3F8FD; border: 1px solid #D6E2F0;"
                                          " border-radius: 10px; }"));
    // Same width as the tile row, so it lines up under it; a height of 84 holds the 12-pixel
    // margins around the 30-pixel step circles.
    m_howTo->setGeometry(kContentLeft, kMiddleTop, kContentWidth, 84);
    auto *row = new QHBoxLayout(m_howTo);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    const QStringList steps = {
        QStringLiteral("Načítajte čiarový kód alebo napíšte kód či názov tovaru."),
        QStringLiteral("Zadajte počet kusov a potvrďte ho klávesom Enter."),
        QStringLiteral("Skontrolujte objednávku a odošlite ju do KELTO."),
    };
    // Each step is a numbered circle (radius 15 on a 30-pixel square) followed by its text with
    // stretch 1, so the three texts share the width left over.
    for (int i = 0; i < steps.size(); ++i) {
        auto *number = label(QString::number(i + 1),
                             QStringLiteral("background: #1F5FA8; color: white; border-radius: 15px;"
                                            " font-size: 15px; font-weight: bold;"),
                             m_howTo);
        number->setFixedSize(30, 30);
        number->setAlignment(Qt::AlignCenter);
        auto *text =
            label(steps.at(i), QStringLiteral("color: #33475B; font-size: 12px; background: transparent;"),
                  m_howTo);
        text->setWordWrap(true);
        // The extra 14 pixels go only before the second and third circles, separating a step from
        // the previous text and leaving the left edge on the margin.
        if (i > 0)
            row->addSpacing(14);
        row->addWidget(number, 0, Qt::AlignVCenter);
        row->addWidget(text, 1);
    }
}

void StartPage::buildChainAdministration()
{
    // Builds one column: a button, a progress bar and a status label stacked at 326, 366 and 386.
    // The status label therefore ends at 406, the bottom of the how-to panel's 84-pixel box; the
    // references let one lambda fill both sets of fields.
    auto build = [this](int left, const QString &button, const QString &caption, const QString &bar,
                        const QString &status, QPushButton *&buttonOut, QProgressBar *&barOut,
                        QLabel *&statusOut) {
        constexpr int width = 310;
        buttonOut = new QPushButton(caption, this);
        buttonOut->setObjectName(button);
        buttonOut->setCursor(Qt::PointingHandCursor);
        buttonOut->setGeometry(left, kMiddleTop + 4, width, 32);
        buttonOut->setStyleSheet(QStringLiteral(
            "QPushButton { background: #2E7D32; color: white; border: none; border-radius: 6px;"
            " font-size: 13px; font-weight: bold; }"
            "QPushButton:hover { background: #388E3C; } QPushButton:disabled { background: #9E9E9E; }"));
        barOut = new QProgressBar(this);
        barOut->setObjectName(bar);
        barOut->setGeometry(left, kMiddleTop + 44, width, 16);
        barOut->setTextVisible(false);
        barOut->setValue(0);
        statusOut = label(QString(), QStringLiteral("color: #33475B;"), this);
        statusOut->setObjectName(status);
        statusOut->setGeometry(left, kMiddleTop + 64, width, 20);
    };
    // gap = 666 − 620 = 46, so the second column starts at 176 + 310 + 46 = 532 and ends at 842,
    // flush with the right edge of the tiles.
    const int gap = kContentWidth - 2 * 310;
    build(kContentLeft, QStringLiteral("BT_Spracovanie_Sorba_Letaku_XLS"),
          QStringLiteral("Spracovanie Sorba Letaku XLS"),
          QStringLiteral("ProgressBar_SpracovanieSorbaLetakuXLS"),
          QStringLiteral("LB_Status_SpracovanieSorbaLetakuXLS"), BT_Spracovanie_Sorba_Letaku_XLS,
          ProgressBar_SpracovanieSorbaLetakuXLS, LB_Status_SpracovanieSorbaLetakuXLS);
    build(kContentLeft + 310 + gap, QStringLiteral("BT_Spracovanie_Sorba_Sezony_XLS"),
          QStringLiteral("Spracovanie Sorba Sezony XLS"),
          QStringLiteral("ProgressBar_SpracovanieSorbaSezonyXLS"),
          QStringLiteral("LB_Status_SpracovanieSorbaSezonyXLS"), BT_Spracovanie_Sorba_Sezony_XLS,
          ProgressBar_SpracovanieSorbaSezonyXLS, LB_Status_SpracovanieSorbaSezonyXLS);
    // The controls start hidden with the how-to panel shown; the main window chooses later, once
    // it knows the partner.
    setChainAdministrationVisible(false);
}

void StartPage::buildLinks()
{
    auto *caption = label(QStringLiteral("Partneri a podpora"),
                          QStringLiteral("color: #5F6B7A; font-size: 11px; font-weight: bold;"), this);
    caption->setGeometry(kContentLeft + 2, kLinksTop - 22, 200, 16);

    int x = kContentLeft;
    // Each logo gets a style sheet scoped to its own object name through %1, so the border, hover
    // and focus rules apply to that label only. The logos take the same columns as the tiles: 176,
    // 348, 520 and 692.
    auto logo = [&](const QString &name, const QString &picture, const QString &hint) {
        auto *l = new ClickableLabel(this);
        l->setObjectName(name);
        l->setToolTip(hint);
        // The 150 × 50 picture is centred in a 150 × 56 label, leaving room for the border.
        l->setPixmap(look::picture(picture, QSize(150, 50)));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(x, kLinksTop, kTileSize, 56);
        l->setStyleSheet(
            QStringLiteral("#%1 { border: 1px solid #E3EAF2; border-radius: 8px; background: white; }"
                           "#%1:hover { border-color: #8DB3DD; }"
                           "#%1:focus { border: 2px solid #1F5FA8; }")
                .arg(name));
        x += kTileSize + kTileGap;
        return l;
    };
    IMG_Avu =
        logo(QStringLiteral("IMG_Avu"), QStringLiteral("logo_avu.svg"), QStringLiteral("Webová stránka AVU"));
    IMG_Kelto = logo(QStringLiteral("IMG_Kelto"), QStringLiteral("logo_kelto.svg"),
                     QStringLiteral("Webová stránka veľkoobchodu KELTO"));
    IMG_Sorba = logo(QStringLiteral("IMG_Sorba"), QStringLiteral("logo_sorba.svg"),
                     QStringLiteral("Internetový obchod Sorba"));
    IMG_AnyDesk = logo(QStringLiteral("IMG_AnyDesk"), QStringLiteral("vzdialena_podpora_tlacidlo.svg"),
                       QStringLiteral("Spustiť program vzdialenej podpory AnyDesk"));
}

void StartPage::buildBanners()
{
    // The banners fill the margins on either side of the content, from 3 to 153 and from 857 to
    // 1007. They start hidden, and only the main window's banner settings show them.
    auto banner = [this](const QString &name, int x) {
        auto *b = new WebImage(this);
        b->setObjectName(name);
        b->setGeometry(x, 264, 150, 250);
        b->hide();
        return b;
    };
    WebImage01Vlavo = banner(QStringLiteral("WebImage01Vlavo"), 3);
    WebImage01Vpravo = banner(QStringLiteral("WebImage01Vpravo"), 857);
}

void StartPage::buildFooter()
{
    LB_Footer = label(QString(), QStringLiteral("color: #5F6B7A;"), this);
    LB_Footer->setObjectName(QStringLiteral("LB_Footer"));
    LB_Footer->setAlignment(Qt::AlignCenter);
    // Spans the full width from one pixel below the footer rule to the bottom edge, a height of
    // 575 − 545 − 1 = 29.
    LB_Footer->setGeometry(0, kFooterTop + 1, kWidth, 575 - kFooterTop - 1);
}

void StartPage::setDefaultFocus()
{
    // The focus is given with the tab reason, as if the tile had been reached by keyboard.
    BT_IMG_Objednavka->setFocus(Qt::TabFocusReason);
}

void StartPage::keyPressEvent(QKeyEvent *event)
{
    // The tiles and links ignore digits, so a scan's digits end here rather
    // than being lost before its Enter clicks the focused tile.
    if (startsScannedCode(event)) {
        // The key is consumed once the signal is emitted; any other key continues to PageBase's
        // handling.
        emit scannedCodeStarted(event->text());
        return;
    }
    PageBase::keyPressEvent(event);
}

void StartPage::setChainAdministrationVisible(bool visible)
{
    // Both sets share the middle strip, so the how-to panel is always shown opposite the controls.
    for (QWidget *control : chainAdministrationControls())
        control->setVisible(visible);
    m_howTo->setVisible(!visible);
}

QList<QWidget *> StartPage::chainAdministrationControls() const
{
    // The list holds the fields filled by buildChainAdministration, so it has its six widgets only
    // after that step has run.
    return {BT_Spracovanie_Sorba_Letaku_XLS,       ProgressBar_SpracovanieSorbaLetakuXLS,
            LB_Status_SpracovanieSorbaLetakuXLS,   BT_Spracovanie_Sorba_Sezony_XLS,
            ProgressBar_SpracovanieSorbaSezonyXLS, LB_Status_SpracovanieSorbaSezonyXLS};
}

void StartPage::paintEvent(QPaintEvent *event)
{
    // The base painting comes first, then the header gradient and the footer band over it; the
    // child widgets paint on top afterwards.
    QWidget::paintEvent(event);
    QPainter painter(this);
    // A horizontal gradient across the full width, from kBlue at the left to kBlueLight at the
    // right.
    QLinearGradient header(0, 0, width(), 0);
    header.setColorAt(0, look::kBlue);
    header.setColorAt(1, look::kBlueLight);
    painter.fillRect(0, 0, width(), kHeaderHeight, header);
    // The footer band's height comes from height(), not from the 575 constant, so it still reaches
    // the bottom edge if the page is taller.
    painter.fillRect(0, kFooterTop, width(), height() - kFooterTop, QColor(0xF2, 0xF5, 0xF9));
    painter.setPen(look::kPanelBorder);
    painter.drawLine(0, kFooterTop, width(), kFooterTop);
}

} // namespace zef
