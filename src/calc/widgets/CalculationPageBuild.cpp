// Builds the calculation page's controls, grid, menus and their wiring.
#include "calc/widgets/CalculationPage.h"

#include "calc/ProposalModel.h"
#include "calc/widgets/ProposalChartWidget.h"
#include "platform/widgets/BarFeedback.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/PictureButton.h"
#include "services/Services.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace zef {

namespace {

// This is the page's layout width. Right-hand controls end at kWidth - kLeft: the version label
// starts at 1018 - 214 = 804 and is 200 wide, so it ends at 1004.
constexpr int kWidth = 1018;
// The header band is painted from 0 to 64 in paintEvent, behind the back button (10 to 54) and the
// title (16 to 48).
constexpr int kBandHeight = 64;
constexpr int kLeft = 14;
constexpr int kTabWidth = 150;
// With fixed 150-pixel tabs, about four tabs fit in 610 pixels, and the rest are reached with the
// scroll buttons.
constexpr int kTabStripWidth = 610;
// The explanation, the progress bar and the status line end at kLeft + 620 = 634, and the chart
// starts 8 pixels to the right of that.
constexpr int kExplanationWidth = 620;
constexpr int kChartHeight = 100;

PictureButton *icon(const QString &name, const QString &file, const QString &hint, QWidget *parent)
{
    // The picture inside the button is 44 by 44, and the caller sets the button's geometry.
    auto *button = new PictureButton(QStringLiteral(":/order/icons/") + file, QSize(44, 44), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

} // namespace

void CalculationPage::buildControls()
{
    setObjectName(QStringLiteral("TabSheet3"));
    // The white Window colour is painted only because autoFillBackground is on.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    BT_IMG_KalkulaciaNavrat =
        look::backButton(QStringLiteral("BT_IMG_KalkulaciaNavrat"), QStringLiteral("Návrat"), this);
    BT_IMG_KalkulaciaNavrat->setGeometry(kLeft, 10, 44, 44);

    auto *title = new QLabel(QStringLiteral("Kalkulácia optimálnej objednávky"), this);
    title->setStyleSheet(QStringLiteral("color: #1F5FA8; font-size: 22px; font-weight: bold;"));
    title->setGeometry(72, 16, 600, 32);

    LB_Verzia_Zalozka3 = look::versionLabel(QStringLiteral("LB_Verzia_Zalozka3"), this);
    LB_Verzia_Zalozka3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LB_Verzia_Zalozka3->setGeometry(kWidth - 214, 22, 200, 20);
    setVersionLabel(LB_Verzia_Zalozka3);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    TabControl1->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(kTabWidth));
    TabControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    // This placeholder tab shows until the first entry runs rebuildTabs. m_tabs is still empty
    // then, so selectedCategory returns none for it.
    TabControl1->addTab(QStringLiteral("Všetky"));
    TabControl1->setGeometry(kLeft, 72, kTabStripWidth, 26);

    // Beside the tabs: when the stock and sales the proposal computes from
    // were synchronised.
    LB_Kalkulacia_Synchronizacia = new QLabel(this);
    // The object name is needed for the #LB_Kalkulacia_Synchronizacia selector in the style sheets
    // that showSyncAge sets.
    LB_Kalkulacia_Synchronizacia->setObjectName(QStringLiteral("LB_Kalkulacia_Synchronizacia"));
    LB_Kalkulacia_Synchronizacia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label starts at 14 + 610 + 8 = 632 and is 1018 - 28 - 610 - 8 = 372 wide, so it ends at
    // 1004, like the version label.
    LB_Kalkulacia_Synchronizacia->setGeometry(kLeft + kTabStripWidth + 8, 72,
                                              kWidth - 2 * kLeft - kTabStripWidth - 8, 26);

    // The grid sits directly under the tab strip, from 72 + 26 = 98 down to 432, and the
    // explanation starts at 436.
    buildGrid();

    LB_NavrhVysvetlenie = new QLabel(this);
    LB_NavrhVysvetlenie->setObjectName(QStringLiteral("LB_NavrhVysvetlenie"));
    // The text can be selected and copied but not edited.
    LB_NavrhVysvetlenie->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LB_NavrhVysvetlenie->setStyleSheet(
        QStringLiteral("#LB_NavrhVysvetlenie { color: #1B2B3A; background: #F3F8FD;"
                       " border: 1px solid #D6E2F0; padding: 2px 6px; }"));
    LB_NavrhVysvetlenie->setGeometry(kLeft, 436, kExplanationWidth, 40);
    LB_NavrhVysvetlenie->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The explanation line can wrap inside the 40-pixel height, and showExplanation also puts the
    // whole text in the tooltip.
    LB_NavrhVysvetlenie->setWordWrap(true);

    Chart_Navrh = new ProposalChartWidget(this);
    // The chart starts at 642, is 362 wide and 100 tall, so it reaches down to y 536, beside the
    // buttons.
    Chart_Navrh->setGeometry(kLeft + kExplanationWidth + 8, 436, kWidth - 2 * kLeft - kExplanationWidth - 8,
                             kChartHeight);

    BT_IMG_KalkulaciaNacitaj =
        icon(QStringLiteral("BT_IMG_KalkulaciaNacitaj"), QStringLiteral("kalkulacia.svg"),
             QStringLiteral("Načítať návrh objednávky"), this);
    BT_IMG_KalkulaciaNacitaj->setGeometry(kLeft, 484, 48, 48);
    BT_IMG_KalkulaciaNaplnObj = icon(QStringLiteral("BT_IMG_KalkulaciaNaplnObj"), QStringLiteral("ok.svg"),
                                     QStringLiteral("Naplniť rozpracovanú objednávku návrhom"), this);
    BT_IMG_KalkulaciaNaplnObj->setGeometry(kLeft + 60, 484, 48, 48);

    ProgressBarKalkulacia = new QProgressBar(this);
    ProgressBarKalkulacia->setObjectName(QStringLiteral("ProgressBarKalkulacia"));
    ProgressBarKalkulacia->setTextVisible(false);
    ProgressBarKalkulacia->setRange(0, 100);
    ProgressBarKalkulacia->setValue(0);
    // The bar starts at 144 and is 490 wide, so it ends at 634, the same edge as the explanation.
    ProgressBarKalkulacia->setGeometry(kLeft + 130, 490, kExplanationWidth - 130, 14);

    LB_Kalkulacia_Status = new QLabel(this);
    LB_Kalkulacia_Status->setObjectName(QStringLiteral("LB_Kalkulacia_Status"));
    LB_Kalkulacia_Status->setGeometry(kLeft + 130, 508, kExplanationWidth - 130, 20);

    // The feedback writes to both the bar and the status label, so it is created only after both
    // exist.
    m_feedback = std::make_unique<BarFeedback>(ProgressBarKalkulacia, LB_Kalkulacia_Status);
}

void CalculationPage::buildGrid()
{
    // The model belongs to the page, which deletes it.
    m_model = new ProposalModel(m_services.regional, this);
    DBGridNavrh = new QTableView(this);
    DBGridNavrh->setObjectName(QStringLiteral("DBGridNavrh"));
    DBGridNavrh->setModel(m_model);
    DBGridNavrh->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridNavrh->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid has no editing; changes go through the row menu, double-click and Return.
    DBGridNavrh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A custom menu policy makes the view emit customContextMenuRequested, which wire connects to
    // showRowMenu.
    DBGridNavrh->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGridNavrh->verticalHeader()->hide();
    DBGridNavrh->verticalHeader()->setDefaultSectionSize(20);
    DBGridNavrh->setWordWrap(false);
    LB_ZahlavieGridu = DBGridNavrh->horizontalHeader();
    LB_ZahlavieGridu->setObjectName(QStringLiteral("LB_ZahlavieGridu"));
    LB_ZahlavieGridu->setSectionResizeMode(QHeaderView::Interactive);
    LB_ZahlavieGridu->setHighlightSections(false);
    // With stretch off, fitColumns alone decides the name column's width.
    LB_ZahlavieGridu->setStretchLastSection(false);
    for (int column = 0; column < ProposalModel::ColumnCount; ++column)
        DBGridNavrh->setColumnWidth(column, ProposalModel::columnWidth(column));
    // Because KOD_ID is hidden, code that sets the current index uses the INT_KOD column instead.
    DBGridNavrh->setColumnHidden(ProposalModel::KOD_ID, true);
    DBGridNavrh->setGeometry(kLeft, 98, kWidth - 2 * kLeft, 334);
    // fitColumns reads the grid's width, so it runs only after setGeometry.
    fitColumns();
}

void CalculationPage::fitColumns()
{
    // A heading wider than its column gets the room it needs; the name column
    // gives way (down to a floor) so every column stays in the grid's width.
    constexpr int kNameFloor = 220;
    int others = 0;
    for (int column = 0; column < ProposalModel::ColumnCount; ++column) {
        // The name column is sized last from what remains, and hidden columns take no room.
        if (column == ProposalModel::NAZOV || DBGridNavrh->isColumnHidden(column))
            continue;
        const int width =
            std::max(ProposalModel::columnWidth(column), LB_ZahlavieGridu->sectionSizeHint(column));
        DBGridNavrh->setColumnWidth(column, width);
        others += width;
    }
    const int available = DBGridNavrh->width() - 2 * DBGridNavrh->frameWidth() -
                          DBGridNavrh->verticalScrollBar()->sizeHint().width();
    // For example, with 970 pixels available and 700 for the other columns, the name column gets
    // 270. With 800 for the others it would get 170, which is raised to 220, and the grid then
    // scrolls sideways.
    DBGridNavrh->setColumnWidth(ProposalModel::NAZOV, std::max(kNameFloor, available - others));
}

void CalculationPage::buildMenus()
{
    PopupMenuKalkulacie = new QMenu(this);
    PopupMenuKalkulacie->setObjectName(QStringLiteral("PopupMenuKalkulacie"));
    Menu_UpravitMinimum = PopupMenuKalkulacie->addAction(QStringLiteral("Upraviť minimum na tovare"));
    Menu_UpravitMinimum->setObjectName(QStringLiteral("Menu_UpravitMinimum"));
    Menu_UpravitObjRound =
        PopupMenuKalkulacie->addAction(QStringLiteral("Zmeniť zaokrúhľovanie obj.množstva"));
    Menu_UpravitObjRound->setObjectName(QStringLiteral("Menu_UpravitObjRound"));
    Menu_VlozenieZKategorieDoPevnejKategorie =
        PopupMenuKalkulacie->addAction(QStringLiteral("Vložiť do kategórie \"Nová kategória\""));
    Menu_VlozenieZKategorieDoPevnejKategorie->setObjectName(
        QStringLiteral("Menu_VlozenieZKategorieDoPevnejKategorie"));
    PopupMenuKalkulacie->addSeparator();
    Menu_PreraditDoInejKategorie = PopupMenuKalkulacie->addAction(
        QStringLiteral("Preradiť do inej kategórie, alebo zmeniť ostatné vlastnosti"));
    Menu_PreraditDoInejKategorie->setObjectName(QStringLiteral("Menu_PreraditDoInejKategorie"));

    // The tab strip has its own menu, which holds only the rename.
    PopupMenuKalkulacieZalozky = new QMenu(this);
    PopupMenuKalkulacieZalozky->setObjectName(QStringLiteral("PopupMenuKalkulacieZalozky"));
    Menu_PremenovatZalozku = PopupMenuKalkulacieZalozky->addAction(QStringLiteral("Premenovať záložku"));
    Menu_PremenovatZalozku->setObjectName(QStringLiteral("Menu_PremenovatZalozku"));
}

void CalculationPage::wire()
{
    // The return is not wrapped in guarded and does not check m_busy, because it must also work
    // while the page is busy.
    connect(BT_IMG_KalkulaciaNavrat, &QToolButton::clicked, this,
            &CalculationPage::BT_IMG_KalkulaciaNavratClick);
    // Loading through guarded means a failed load is reported by the general handler instead of
    // leaving the slot.
    connect(BT_IMG_KalkulaciaNacitaj, &QToolButton::clicked, this,
            [this] { guarded([this] { BT_IMG_KalkulaciaNacitajClick(); }); });
    // The fill handles its own errors with runGuarded and checks m_busy.
    connect(BT_IMG_KalkulaciaNaplnObj, &QToolButton::clicked, this,
            &CalculationPage::BT_IMG_KalkulaciaNaplnObjClick);
    // This load runs on a left press or when a tab is selected in code. rebuildTabs,
    // TabControl1MouseDown and reloadKeeping block the signal to avoid it.
    connect(TabControl1, &QTabBar::currentChanged, this,
            [this] { guarded([this] { TabControl1Change(); }); });
    // The filter gives the page every mouse press on the strip, including the right press that
    // selects a tab for its menu.
    TabControl1->installEventFilter(this);
    connect(TabControl1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu opens only over a tab, and the rename works on selectedCategory, the tab the
        // right press selected.
        if (TabControl1->tabAt(pos) >= 0)
            PopupMenuKalkulacieZalozky->popup(TabControl1->mapToGlobal(pos));
    });

    connect(DBGridNavrh, &QTableView::doubleClicked, this, [this] { Menu_UpravitMinimumClick(); });
    // For a scroll area this position is in viewport coordinates, which is why showRowMenu maps it
    // from the viewport.
    connect(DBGridNavrh, &QWidget::customContextMenuRequested, this, &CalculationPage::showRowMenu);
    // The filter receives the grid's Return, Enter and menu keys before the view handles them.
    DBGridNavrh->installEventFilter(this);
    connect(DBGridNavrh->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CalculationPage::showExplanation);
    // A reload or a clear resets the model, so the explanation and the chart are rebuilt for the
    // new current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CalculationPage::showExplanation);

    connect(Menu_UpravitMinimum, &QAction::triggered, this, &CalculationPage::Menu_UpravitMinimumClick);
    connect(Menu_UpravitObjRound, &QAction::triggered, this, &CalculationPage::Menu_UpravitObjRoundClick);
    connect(Menu_VlozenieZKategorieDoPevnejKategorie, &QAction::triggered, this,
            &CalculationPage::Menu_VlozenieZKategorieDoPevnejKategorieClick);
    connect(Menu_PreraditDoInejKategorie, &QAction::triggered, this,
            &CalculationPage::Menu_PreraditDoInejKategorieClick);
    connect(Menu_PremenovatZalozku, &QAction::triggered, this, &CalculationPage::Menu_PremenovatZalozkuClick);

    // Esc goes back to the order page, as the back button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc works only while the focus is inside the page, so other pages keep their own Esc.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CalculationPage::BT_IMG_KalkulaciaNavratClick);
}

void CalculationPage::paintEvent(QPaintEvent *event)
{
    PageBase::paintEvent(event);
    QPainter painter(this);
    // The band covers the top 64 pixels, and the line below it sits 8 pixels above the tab strip
    // at 72.
    painter.fillRect(0, 0, width(), kBandHeight, look::kPanel);
    painter.setPen(look::kPanelBorder);
    painter.drawLine(0, kBandHeight, width(), kBandHeight);
}

} // namespace zef
