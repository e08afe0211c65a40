// Builds the order page's controls, grid, popup menu and their wiring.
#include "order/widgets/OrderPage.h"

#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPageLayout.h"
#include "order/widgets/QuantityKeys.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/PictureButton.h"
#include "services/Services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace zef {

using namespace orderpagelayout;

namespace {

// Gives the label an object name so it can be found by name and matched by "#name" style sheet
// selectors; bold copies the label's current font and changes only the weight, so family and size
// stay as inherited.
QLabel *label(const QString &name, const QString &caption, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

// Both large entry boxes share this look: no frame, centred text in look::tahoma(24, true), and
// black text on look::kInputBlue, set through the palette rather than a style sheet.
QLineEdit *entryBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(look::tahoma(24, true));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, look::kInputBlue);
    box->setPalette(palette);
    return box;
}

// The image comes from the :/order/icons/ resource folder; size is the icon's square edge, and
// PictureButton makes the button itself 6 pixels larger, so a 40 icon gives a 46 x 46 button.
PictureButton *icon(const QString &name, const QString &file, const QString &hint, int size, QWidget *parent)
{
    auto *button = new PictureButton(QStringLiteral(":/order/icons/") + file, QSize(size, size), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

} // namespace

void OrderPage::buildControls()
{
    LB_NazovPartnera = label(QStringLiteral("LB_NazovPartnera"), QString(), this, true);
    // The 897-pixel width matches the grid's, so this label and the totals lines below span
    // exactly the grid's width, from x 40 to 937.
    LB_NazovPartnera->setGeometry(kGridLeft, 6, 897, 22);

    LB_Tovar = label(QStringLiteral("LB_Tovar"), QStringLiteral("Tovar:"), this, true);
    LB_Tovar->setGeometry(kGridLeft, 44, 60, 24);
    EB_Tovar = entryBox(QStringLiteral("EB_Tovar"), this);
    EB_Tovar->setGeometry(110, 36, 590, 40);
    LB_Pocet = label(QStringLiteral("LB_Pocet"), QStringLiteral("Počet:"), this, true);
    LB_Pocet->setGeometry(720, 44, 60, 24);
    EB_Pocet = entryBox(QStringLiteral("EB_Pocet"), this);
    EB_Pocet->setGeometry(780, 36, 157, 40);
    // The quantity box starts disabled, so entry always begins in the goods box.
    EB_Pocet->setEnabled(false);

    LB_Balenie = label(QStringLiteral("LB_Balenie"), QStringLiteral("Balenie:"), this);
    LB_Balenie->setGeometry(110, 82, 180, 20);
    LB_KusovyPredaj = label(QStringLiteral("LB_KusovyPredaj"), QStringLiteral("Kusový predaj:"), this);
    LB_KusovyPredaj->setGeometry(300, 82, 200, 20);
    LB_Skladom = label(QStringLiteral("LB_Skladom"), QStringLiteral("Skladom:"), this);
    LB_Skladom->setGeometry(510, 82, 190, 20);
    // The pieces of a carton's barcode, under the quantity it proposes.
    LB_Karton = label(QStringLiteral("LB_Karton"), QString(), this, true);
    // Right-aligned under the quantity box: 720 + 217 = 937, the same right edge as the quantity
    // box (780 + 157).
    LB_Karton->setGeometry(720, 82, 217, 20);
    LB_Karton->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown only once the goods labels are empty (after the quantity was
    // accepted), so it may take their room.
    LB_Zaokruhlenie = label(QStringLiteral("LB_Zaokruhlenie"), QString(), this, true);
    // Spans from LB_Skladom's left edge to the quantity box's right edge (510 + 427 = 937),
    // covering LB_Skladom and LB_Karton.
    LB_Zaokruhlenie->setGeometry(510, 82, 427, 20);
    LB_Zaokruhlenie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LB_Zaokruhlenie->setStyleSheet(QStringLiteral("#LB_Zaokruhlenie { color: #1F5FA8; }"));

    LB_Popis2 = label(QStringLiteral("LB_Popis2"), QStringLiteral("Rozpracovaná objednávka"), this, true);
    // Only this heading is placed here; the other five get just their size, and their left edges
    // come from the orderpagelayout constants, which differ depending on whether the price columns
    // are shown.
    LB_Popis2->move(kGridLeft, kHeadingsTop);
    LB_ZakladnaCena = label(QStringLiteral("LB_ZakladnaCena"), QStringLiteral("Zákl. Cena"), this, true);
    LB_Akcie = label(QStringLiteral("LB_Akcie"), QStringLiteral("Akcie"), this, true);
    LB_Kusov = label(QStringLiteral("LB_Kusov"), QStringLiteral("Počet Ks"), this, true);
    LB_CenaKs = label(QStringLiteral("LB_CenaKs"), QStringLiteral("Cena/Ks"), this, true);
    LB_Celkom = label(QStringLiteral("LB_Celkom"), QStringLiteral("Cena Celkom"), this, true);
    for (QLabel *heading : {LB_Popis2, LB_ZakladnaCena, LB_Akcie, LB_Kusov, LB_CenaKs, LB_Celkom})
        heading->adjustSize();

    LB_Poloziek = label(QStringLiteral("LB_Poloziek"), QStringLiteral("Počet položiek: 0"), this, true);
    // The grid ends at 140 + 318 = 458, so the item count sits 4 pixels below it, with the
    // thresholds line right under it at 479.
    LB_Poloziek->setGeometry(kGridLeft, 462, 897, 18);
    LB_Hranice = label(QStringLiteral("LB_Hranice"), QString(), this, true);
    LB_Hranice->setGeometry(kGridLeft, 479, 897, 15);
    // The "#LB_Hranice" selector limits the colour to this label alone, not to any child widgets.
    LB_Hranice->setStyleSheet(QStringLiteral("#LB_Hranice { color: #1F5FA8; }"));

    BT_IMG_Navrat = icon(QStringLiteral("BT_IMG_Navrat"), QStringLiteral("navrat.svg"), QString(), 44, this);
    // A 44 icon gives a 50 x 50 button from y 494 to 544, the same bottom edge as the 46-pixel
    // buttons placed at 496 below.
    BT_IMG_Navrat->move(kGridLeft, 494);
    BT_IMG_VymazCelu = icon(QStringLiteral("BT_IMG_VymazCelu"), QStringLiteral("noznicky.svg"),
                            QStringLiteral("Vymazať rozpracovanú objednávku"), 40, this);
    BT_IMG_Kalkulacia = icon(QStringLiteral("BT_IMG_Kalkulacia"), QStringLiteral("kalkulacia.svg"),
                             QStringLiteral("Kalkulácia optimálnej objednávky"), 40, this);
    BT_IMG_Import = icon(QStringLiteral("BT_IMG_Import"), QStringLiteral("import.svg"),
                         QStringLiteral("Import objednávky z CSV súboru"), 40, this);
    BT_IMG_NacitajPolozkyFaktury =
        icon(QStringLiteral("BT_IMG_NacitajPolozkyFaktury"), QStringLiteral("faktura.svg"),
             QStringLiteral("Načítať faktúru firmy KELTO"), 40, this);
    BT_IMG_NacitajOberonObj =
        icon(QStringLiteral("BT_IMG_NacitajOberonObj"), QStringLiteral("oberon_obj.svg"),
             QStringLiteral("Načítať objednávku z Oberonu"), 40, this);
    BT_IMG_NacitajOberonOznacene =
        icon(QStringLiteral("BT_IMG_NacitajOberonOznacene"), QStringLiteral("oberon_oznacene.svg"),
             QStringLiteral("Vytvoriť objednávku z označených tovarov v Oberone"), 40, this);
    // The list order is the on-screen order: each 46-pixel button steps 56 pixels, leaving
    // 10-pixel gaps, so the six stand at x 150, 206, 262, 318, 374 and 430.
    int x = 150;
    for (PictureButton *b : {BT_IMG_VymazCelu, BT_IMG_Kalkulacia, BT_IMG_Import, BT_IMG_NacitajPolozkyFaktury,
                             BT_IMG_NacitajOberonObj, BT_IMG_NacitajOberonOznacene}) {
        b->move(x, 496);
        x += 56;
    }

    BT_IMG_OdoslatObj =
        icon(QStringLiteral("BT_IMG_OdoslatObj"), QStringLiteral("odoslat.svg"), QString(), 40, this);
    BT_IMG_OdoslatObj->setText(QStringLiteral("Odoslať objednávku"));
    BT_IMG_OdoslatObj->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BT_IMG_OdoslatObj->setFont(look::tahoma(14, true));
    // Replaces the icon-plus-6 size PictureButton set, so the caption fits beside the icon.
    BT_IMG_OdoslatObj->setFixedSize(220, 50);
    // Aligns the send button's right edge with the grid's: 40 + 897 - 220 = 717, ending at 937.
    BT_IMG_OdoslatObj->move(kGridLeft + 897 - 220, 492);

    LB_Verzia_Zalozka2 =
        label(QStringLiteral("LB_Verzia_Zalozka2"), m_services.state.VerziaProgramu, this, true);
    // The version text is drawn in silver through the palette's WindowText role.
    QPalette silver = LB_Verzia_Zalozka2->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    LB_Verzia_Zalozka2->setPalette(silver);
    LB_Verzia_Zalozka2->setGeometry(960, 548, 50, 18);
    setVersionLabel(LB_Verzia_Zalozka2);
}

void OrderPage::buildGrid()
{
    // The page is the model's Qt parent, so the model lives exactly as long as the page, and it is
    // built with the services' regional settings.
    m_model = new WorkingOrderModel(m_services.regional, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setGeometry(kGridLeft, 140, 897, 318);
    DBGrid1->setFont(look::tahoma(12, true));
    // The grid is read-only; quantities change only through DBGrid1DblClick, which both a
    // double-click and Menu_ZmenitObjednaneMnozstvo call.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    // Both headers are hidden; the heading labels above the grid serve as the column titles.
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    // At 20 pixels per row, the 318-pixel-tall grid shows about 15 rows.
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A right-click then emits customContextMenuRequested, and wire() routes it to PopupMenuOBJ.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse moves are reported without a button held, and the viewport is the widget that receives
    // them; wire() installs the page's event filter on it.
    DBGrid1->setMouseTracking(true);
    DBGrid1->viewport()->setMouseTracking(true);
    // Only these five columns get fixed starting widths; the others keep the view's default width.
    DBGrid1->setColumnWidth(WorkingOrderModel::OZNACENIE, 15);
    DBGrid1->setColumnWidth(WorkingOrderModel::INT_KOD, 80);
    DBGrid1->setColumnWidth(WorkingOrderModel::C_1, 80);
    DBGrid1->setColumnWidth(WorkingOrderModel::AKCIE, 80);
    DBGrid1->setColumnWidth(WorkingOrderModel::POCET, 80);
}

void OrderPage::buildPopupMenu()
{
    PopupMenuOBJ = new QMenu(this);
    PopupMenuOBJ->setObjectName(QStringLiteral("PopupMenuOBJ"));
    // Each action gets an object name, so it can be found by name like the other controls.
    auto add = [this](const char *name, const QString &caption) {
        QAction *action = PopupMenuOBJ->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    Menu_ZobrazitObrazokTovaru = add("Menu_ZobrazitObrazokTovaru", QStringLiteral("Zobraziť obrázok tovaru"));
    Menu_ZobrazitObrazokTovaru->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Menu_VymazatPolozkuZObjednavky =
        add("Menu_VymazatPolozkuZObjednavky", QStringLiteral("Vymazať položku z objednávky"));
    Menu_VymazatPolozkuZObjednavky->setShortcut(QKeySequence(Qt::Key_Delete));
    Menu_ZmenitObjednaneMnozstvo =
        add("Menu_ZmenitObjednaneMnozstvo", QStringLiteral("Zmeniť objednané množstvo"));
    PopupMenuOBJ->addSeparator();
    Menu_KalkulacieUpravitParametre =
        add("Menu_KalkulacieUpravitParametre", QStringLiteral("Kalkulácie objednávok - upraviť parametre"));
    Menu_KalkulacieVytvoritKategoriu =
        add("Menu_KalkulacieVytvoritKategoriu",
            QStringLiteral("Kalkulácie objednávok - vytvoriť kategóriu z načítaných tovarov"));
    PopupMenuOBJ->addSeparator();
    Menu_AVUZalozitSkladoveKarty = add("Menu_AVUZalozitSkladoveKarty",
                                       QStringLiteral("AVU - Založiť skladové karty z načítaných tovarov"));
    // Ctrl+O acts while the grid has the focus; the Delete key is handled
    // with the grid's other keys.
    Menu_ZobrazitObrazokTovaru->setShortcutContext(Qt::WidgetShortcut);
    Menu_VymazatPolozkuZObjednavky->setShortcutContext(Qt::WidgetShortcut);
    // With Qt::WidgetShortcut, a shortcut fires only from a widget the action has been added to,
    // so adding only this action to DBGrid1 makes Ctrl+O work there, while Delete stays an
    // ordinary key press and shows in the menu only as a hint.
    DBGrid1->addAction(Menu_ZobrazitObrazokTovaru);
}

void OrderPage::wire()
{
    // From here on, key and mouse events of both boxes, the grid and its viewport pass through
    // OrderPage::eventFilter before those widgets see them.
    EB_Tovar->installEventFilter(this);
    EB_Pocet->installEventFilter(this);
    // The validator refuses pasted text that contains any non-digit.
    refuseNonDigitPaste(EB_Pocet);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);

    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // For a scroll area, the reported position is in viewport coordinates, so it is mapped from
    // the viewport, not from DBGrid1, to place the menu under the cursor.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuOBJ->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
    connect(Menu_ZobrazitObrazokTovaru, &QAction::triggered, this,
            [this] { Menu_ZobrazitObrazokTovaruClick(); });
    connect(Menu_VymazatPolozkuZObjednavky, &QAction::triggered, this,
            [this] { VymazaniePolozkyZObjednavky(); });
    connect(Menu_ZmenitObjednaneMnozstvo, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    // Menu_KalkulacieUpravitParametre and Menu_KalkulacieVytvoritKategoriu
    // are wired by the calculation subsystem.
    connect(Menu_AVUZalozitSkladoveKarty, &QAction::triggered, this,
            [this] { Menu_AVUZalozitSkladoveKartyClick(); });

    // The back button is forwarded signal to signal; there is no handler in between.
    connect(BT_IMG_Navrat, &QToolButton::clicked, this, &PageBase::backRequested);
    connect(BT_IMG_Kalkulacia, &QToolButton::clicked, this, &OrderPage::calculationRequested);
    connect(BT_IMG_Import, &QToolButton::clicked, this, &OrderPage::importRequested);
    connect(BT_IMG_VymazCelu, &QToolButton::clicked, this, [this] { BT_IMG_VymazCeluClick(); });
    connect(BT_IMG_OdoslatObj, &QToolButton::clicked, this, [this] { BT_IMG_OdoslatObjClick(); });
    connect(BT_IMG_NacitajPolozkyFaktury, &QToolButton::clicked, this,
            [this] { BT_IMG_NacitajPolozkyFakturyClick(); });
    // These two Oberon icons, like Kalkulacia and Import, only emit the page's signals; the rest
    // are handled on the page.
    connect(BT_IMG_NacitajOberonObj, &QToolButton::clicked, this, &OrderPage::oberonOrderRequested);
    connect(BT_IMG_NacitajOberonOznacene, &QToolButton::clicked, this, &OrderPage::oberonMarkedRequested);
}

} // namespace zef
