#include "order/widgets/OrderPage.h"

#include "order/InvoicePrefill.h"
#include "order/OrderEntry.h"
#include "order/OrderSending.h"
#include "order/WorkingOrder.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderLook.h"
#include "order/widgets/PictureButton.h"
#include "order/widgets/QuantityKeys.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

namespace zef {

namespace {

constexpr int kGridLeft = 40;

// Left edges of the heading labels with the price columns shown; without
// them the two left headings move 160 pixels right and "Počet Ks" to 856.
constexpr int kZakladnaCenaLeft = 528;
constexpr int kAkcieLeft = 638;
constexpr int kKusovLeft = 696;
constexpr int kKusovLeftWithoutPrices = 856;
constexpr int kCenaKsLeft = 785;
constexpr int kCelkomLeft = 842;
constexpr int kHeadingsTop = 122;

// The chooser as the lookup sees it: the page's dialog over the goods box.
class PageChooser : public GoodsChooser {
public:
    PageChooser(TFormTovarKoder &form, GoodsLookup &lookup, QWidget &goodsBox)
        : m_form(form), m_lookup(lookup), m_goodsBox(goodsBox)
    {
    }
    Result choose(const QString &fulltext) override
    {
        // Placed from the main window's outer corner, frame included, so it
        // lies over the goods box.
        return m_form.choose(m_lookup, fulltext, m_goodsBox.window()->frameGeometry().topLeft(),
                             m_goodsBox.width());
    }

private:
    TFormTovarKoder &m_form;
    GoodsLookup &m_lookup;
    QWidget &m_goodsBox;
};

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

QLineEdit *entryBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(orderlook::tahoma(24, true));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, orderlook::kInputBlue);
    box->setPalette(palette);
    return box;
}

PictureButton *icon(const QString &name, const QString &file, const QString &hint, int size, QWidget *parent)
{
    auto *button = new PictureButton(QStringLiteral(":/order/icons/") + file, QSize(size, size), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

} // namespace

OrderPage::OrderPage(Services &services, QWidget *parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("TabSheet2"));
    orderlook::initIcons();
    buildControls();
    buildGrid();
    buildPopupMenu();
    wire();
    ZobrazCenoveStlpce();
}

OrderPage::~OrderPage() = default;

void OrderPage::buildControls()
{
    LB_NazovPartnera = label(QStringLiteral("LB_NazovPartnera"), QString(), this, true);
    LB_NazovPartnera->setGeometry(kGridLeft, 6, 897, 22);

    LB_Tovar = label(QStringLiteral("LB_Tovar"), QStringLiteral("Tovar:"), this, true);
    LB_Tovar->setGeometry(kGridLeft, 44, 60, 24);
    EB_Tovar = entryBox(QStringLiteral("EB_Tovar"), this);
    EB_Tovar->setGeometry(110, 36, 590, 40);
    LB_Pocet = label(QStringLiteral("LB_Pocet"), QStringLiteral("Počet:"), this, true);
    LB_Pocet->setGeometry(720, 44, 60, 24);
    EB_Pocet = entryBox(QStringLiteral("EB_Pocet"), this);
    EB_Pocet->setGeometry(780, 36, 157, 40);
    EB_Pocet->setEnabled(false);

    LB_Balenie = label(QStringLiteral("LB_Balenie"), QStringLiteral("Balenie:"), this);
    LB_Balenie->setGeometry(110, 82, 180, 20);
    LB_KusovyPredaj = label(QStringLiteral("LB_KusovyPredaj"), QStringLiteral("Kusový predaj:"), this);
    LB_KusovyPredaj->setGeometry(300, 82, 200, 20);
    LB_Skladom = label(QStringLiteral("LB_Skladom"), QStringLiteral("Skladom:"), this);
    LB_Skladom->setGeometry(510, 82, 190, 20);

    LB_Popis2 = label(QStringLiteral("LB_Popis2"), QStringLiteral("Rozpracovaná objednávka"), this, true);
    LB_Popis2->move(kGridLeft, kHeadingsTop);
    LB_ZakladnaCena = label(QStringLiteral("LB_ZakladnaCena"), QStringLiteral("Zákl. Cena"), this, true);
    LB_Akcie = label(QStringLiteral("LB_Akcie"), QStringLiteral("Akcie"), this, true);
    LB_Kusov = label(QStringLiteral("LB_Kusov"), QStringLiteral("Počet Ks"), this, true);
    LB_CenaKs = label(QStringLiteral("LB_CenaKs"), QStringLiteral("Cena/Ks"), this, true);
    LB_Celkom = label(QStringLiteral("LB_Celkom"), QStringLiteral("Cena Celkom"), this, true);
    for (QLabel *heading : {LB_Popis2, LB_ZakladnaCena, LB_Akcie, LB_Kusov, LB_CenaKs, LB_Celkom})
        heading->adjustSize();

    LB_Poloziek = label(QStringLiteral("LB_Poloziek"), QStringLiteral("Počet položiek: 0"), this, true);
    LB_Poloziek->setGeometry(kGridLeft, 462, 897, 20);

    BT_IMG_Navrat = icon(QStringLiteral("BT_IMG_Navrat"), QStringLiteral("navrat.svg"), QString(), 44, this);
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
    BT_IMG_OdoslatObj->setFont(orderlook::tahoma(14, true));
    BT_IMG_OdoslatObj->setFixedSize(220, 50);
    BT_IMG_OdoslatObj->move(kGridLeft + 897 - 220, 492);

    LB_Verzia_Zalozka2 =
        label(QStringLiteral("LB_Verzia_Zalozka2"), m_services.state.VerziaProgramu, this, true);
    QPalette silver = LB_Verzia_Zalozka2->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    LB_Verzia_Zalozka2->setPalette(silver);
    LB_Verzia_Zalozka2->setGeometry(960, 548, 50, 18);
}

void OrderPage::buildGrid()
{
    m_model = new WorkingOrderModel(m_services.regional, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setGeometry(kGridLeft, 140, 897, 318);
    DBGrid1->setFont(orderlook::tahoma(12, true));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->setMouseTracking(true);
    DBGrid1->viewport()->setMouseTracking(true);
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
    Menu_ZalozitSkladoveKarty =
        add("Menu_ZalozitSkladoveKarty", QStringLiteral("AVU - Založiť skladové karty z načítaných tovarov"));
    // Ctrl+O acts while the grid has the focus; the Delete key is handled
    // with the grid's other keys.
    Menu_ZobrazitObrazokTovaru->setShortcutContext(Qt::WidgetShortcut);
    Menu_VymazatPolozkuZObjednavky->setShortcutContext(Qt::WidgetShortcut);
    DBGrid1->addAction(Menu_ZobrazitObrazokTovaru);
}

void OrderPage::wire()
{
    EB_Tovar->installEventFilter(this);
    EB_Pocet->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    DBGrid1->viewport()->installEventFilter(this);

    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuOBJ->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
    connect(Menu_ZobrazitObrazokTovaru, &QAction::triggered, this,
            [this] { Menu_ZobrazitObrazokTovaruClick(); });
    connect(Menu_VymazatPolozkuZObjednavky, &QAction::triggered, this,
            [this] { VymazaniePolozkyZObjednavky(); });
    connect(Menu_ZmenitObjednaneMnozstvo, &QAction::triggered, this, [this] { DBGrid1DblClick(); });
    // Menu_KalkulacieUpravitParametre, Menu_KalkulacieVytvoritKategoriu and
    // Menu_ZalozitSkladoveKarty are wired by the calculation and shop subsystems.

    connect(BT_IMG_Navrat, &QToolButton::clicked, this, &OrderPage::backRequested);
    connect(BT_IMG_Kalkulacia, &QToolButton::clicked, this, &OrderPage::calculationRequested);
    connect(BT_IMG_Import, &QToolButton::clicked, this, &OrderPage::importRequested);
    connect(BT_IMG_VymazCelu, &QToolButton::clicked, this, [this] { BT_IMG_VymazCeluClick(); });
    connect(BT_IMG_OdoslatObj, &QToolButton::clicked, this, [this] { BT_IMG_OdoslatObjClick(); });
    connect(BT_IMG_NacitajPolozkyFaktury, &QToolButton::clicked, this,
            [this] { BT_IMG_NacitajPolozkyFakturyClick(); });
    // BT_IMG_NacitajOberonObj and BT_IMG_NacitajOberonOznacene belong to the
    // Oberon takeovers, wired when they arrive.
}

void OrderPage::setDialogs(TFormTovarKoder *tovarKoder, TFormInfoOTovare *infoOTovare,
                           TFormPoznamka *poznamka, TFormInfoObrazok *infoObrazok)
{
    m_tovarKoder = tovarKoder;
    m_infoOTovare = infoOTovare;
    m_poznamka = poznamka;
    m_infoObrazok = infoObrazok;
}

TFormTovarKoder *OrderPage::formTovarKoder()
{
    if (!m_tovarKoder)
        m_tovarKoder = new TFormTovarKoder(this);
    return m_tovarKoder;
}

TFormInfoOTovare *OrderPage::formInfoOTovare()
{
    if (!m_infoOTovare)
        m_infoOTovare = new TFormInfoOTovare(this);
    return m_infoOTovare;
}

TFormPoznamka *OrderPage::formPoznamka()
{
    if (!m_poznamka)
        m_poznamka = new TFormPoznamka(this);
    return m_poznamka;
}

TFormInfoObrazok *OrderPage::formInfoObrazok()
{
    if (!m_infoObrazok)
        m_infoObrazok = new TFormInfoObrazok(this);
    return m_infoObrazok;
}

void OrderPage::setSendFollowUps(std::function<void()> createStockCards,
                                 std::function<void()> transferToEuroOffice)
{
    m_createStockCards = std::move(createStockCards);
    m_transferToEuroOffice = std::move(transferToEuroOffice);
}

void OrderPage::guarded(const std::function<void()> &action)
{
    runGuarded(m_services.dialogs, action);
}

// ---- Entering a partner's order -------------------------------------------

void OrderPage::enterForPartner(const QString &nazovLine)
{
    LB_NazovPartnera->setText(nazovLine);
    LB_Verzia_Zalozka2->setText(m_services.state.VerziaProgramu);
    EB_Tovar->clear();
    EB_Pocet->clear();
    EB_Tovar->setEnabled(true);
    EB_Pocet->setEnabled(false);
    clearGoodsLabels();
    m_najdene = false;
    m_tovar = 0;
    ZobrazCenoveStlpce();
    RefreshObj();
    EB_Tovar->setFocus();
    EB_Tovar->selectAll();
}

void OrderPage::RefreshObj()
{
    WorkingOrder order(m_services);
    m_model->setRows(order.rows());
    LB_Poloziek->setText(order.totalsLine());
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, WorkingOrderModel::INT_KOD));
}

void OrderPage::ZobrazCenoveStlpce()
{
    const bool prices = m_services.state.CenyOnline;
    DBGrid1->setColumnHidden(WorkingOrderModel::CENA, !prices);
    DBGrid1->setColumnHidden(WorkingOrderModel::CELKOM, !prices);
    DBGrid1->setColumnWidth(WorkingOrderModel::CENA, 80);
    DBGrid1->setColumnWidth(WorkingOrderModel::CELKOM, 80);
    DBGrid1->setColumnWidth(WorkingOrderModel::NAZOV, prices ? 370 : 530);
    LB_CenaKs->setVisible(prices);
    LB_Celkom->setVisible(prices);
    const int shift = prices ? 0 : 160;
    LB_ZakladnaCena->move(kZakladnaCenaLeft + shift, kHeadingsTop);
    LB_Akcie->move(kAkcieLeft + shift, kHeadingsTop);
    LB_Kusov->move(prices ? kKusovLeft : kKusovLeftWithoutPrices, kHeadingsTop);
    LB_CenaKs->move(kCenaKsLeft, kHeadingsTop);
    LB_Celkom->move(kCelkomLeft, kHeadingsTop);
}

// ---- Goods box and quantity box -------------------------------------------

void OrderPage::clearGoodsLabels()
{
    LB_Balenie->clear();
    LB_KusovyPredaj->clear();
    LB_Skladom->clear();
}

void OrderPage::resetEntry()
{
    EB_Tovar->clear();
    EB_Pocet->clear();
    EB_Tovar->setEnabled(true);
    EB_Pocet->setEnabled(false);
    EB_Tovar->setFocus();
    EB_Tovar->selectAll();
    clearGoodsLabels();
}

void OrderPage::showFound(const FoundGoods &goods)
{
    EB_Tovar->setText(goods.tovarText);
    LB_Balenie->setText(goods.balenie);
    LB_KusovyPredaj->setText(goods.kusovyPredaj);
    LB_Skladom->setText(goods.skladom);
}

void OrderPage::EB_TovarKeyPress()
{
    if (EB_Tovar->text().trimmed().isEmpty())
        return;
    QString text = EB_Tovar->text();
    text.remove(u'\'');
    EB_Tovar->setText(text);
    GoodsLookup lookup(m_services);
    lookup.trace(QStringLiteral("Start nacitania/detekcie tovaru"));
    NacitajZadanyTovar(text);
    lookup.trace(QStringLiteral("Koniec nacitania/detekcie tovaru"));
}

void OrderPage::NacitajZadanyTovar(const QString &text)
{
    guarded([&] {
        GoodsLookup lookup(m_services);
        if (text.size() >= 2) {
            m_najdene = false;
            m_tovar = 0;
            EB_Tovar->setEnabled(true);
            EB_Pocet->setEnabled(false);
            EB_Tovar->setFocus();
            EB_Tovar->selectAll();
            clearGoodsLabels();
        }
        PageChooser chooser(*formTovarKoder(), lookup, *EB_Tovar);
        const LookupResult result = lookup.NacitajZadanyTovar(text, chooser);
        if (result.status == LookupResult::Status::TooShort)
            return;
        if (result.najdene()) {
            m_najdene = true;
            m_tovar = result.goods.kodId;
            showFound(result.goods);
            EB_Tovar->setEnabled(false);
            EB_Pocet->setEnabled(true);
            EB_Pocet->setFocus();
            EB_Pocet->selectAll();
            return;
        }
        if (result.clearGoodsBox)
            EB_Tovar->clear();
        EB_Tovar->setFocus();
        EB_Tovar->selectAll();
        clearGoodsLabels();
    });
}

void OrderPage::EB_PocetEnter()
{
    if (EB_Pocet->text().isEmpty())
        return;
    if (OrderEntry::isQuantityTooLong(EB_Pocet->text())) {
        m_services.dialogs.inform(OrderEntry::correctQuantityMessage());
        return;
    }
    const bool done = runGuarded(m_services.dialogs, [&] {
        OrderEntry(m_services).VlozTovarDoObj(QString::number(m_tovar), EB_Pocet->text());
        RefreshObj();
    });
    if (done)
        resetEntry();
}

// ---- The grid ---------------------------------------------------------------

int OrderPage::currentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : (m_model->rowCount() > 0 ? 0 : -1);
}

void OrderPage::selectRow(int row)
{
    if (m_model->rowCount() == 0)
        return;
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    DBGrid1->setCurrentIndex(m_model->index(row, WorkingOrderModel::INT_KOD));
}

bool OrderPage::DBGrid1KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        VymazaniePolozkyZObjednavky();
        break;
    case Qt::Key_Escape:
        EB_Tovar->setFocus();
        break;
    case Qt::Key_Up:
        if (currentRow() <= 0) {
            EB_Tovar->setFocus();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        DBGrid1DblClick();
        break;
    case Qt::Key_Space:
    case Qt::Key_Insert:
        OznaceniePolozkyVObjednavke();
        break;
    default:
        break;
    }
    return false;
}

void OrderPage::OznaceniePolozkyVObjednavke()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = currentRow();
    guarded([&] {
        WorkingOrder(m_services)
            .OznaceniePolozkyVObjednavke(m_model->fieldText(row, QStringLiteral("id")),
                                         m_model->fieldText(row, QStringLiteral("oznacenie")) ==
                                             QLatin1String("*"));
        RefreshObj();
        selectRow(row);
    });
}

void OrderPage::VymazaniePolozkyZObjednavky()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = currentRow();
    guarded([&] {
        if (WorkingOrder(m_services)
                .VymazaniePolozkyZObjednavky(m_model->fieldText(row, QStringLiteral("id")))) {
            RefreshObj();
            selectRow(row);
        }
    });
}

void OrderPage::BT_IMG_VymazCeluClick()
{
    guarded([&] {
        if (WorkingOrder(m_services).BT_IMG_VymazCeluClick())
            RefreshObj();
    });
}

void OrderPage::DBGrid1DblClick()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = currentRow();
    guarded([&] {
        const SqlRows &rows = m_model->sqlRows();
        const QString prefill = WorkingOrder(m_services).quantityPrefill(rows, row);
        TFormInfoOTovare *dialog = formInfoOTovare();
        dialog->setDialogs(&m_services.dialogs);
        dialog->showFor(rows.text(row, QStringLiteral("nazov")), prefill,
                        rows.text(row, QStringLiteral("kod_id")),
                        [this](const QString &kodId, const QString &pocet) {
                            return runGuarded(m_services.dialogs,
                                              [&] { OrderEntry(m_services).VlozTovarDoObj(kodId, pocet); });
                        });
        RefreshObj();
        selectRow(row);
    });
}

void OrderPage::DBGrid1MouseMove(const QPoint &pos)
{
    // An emptied order must not keep showing the hint of an item it no
    // longer holds.
    if (m_model->rowCount() == 0) {
        DBGrid1->setToolTip(QString());
        return;
    }
    const QModelIndex index = DBGrid1->indexAt(pos);
    if (!index.isValid())
        return;
    const QString hint = WorkingOrder(m_services).hintHtml(m_model->sqlRows(), index.row());
    DBGrid1->setToolTip(hint);
    QToolTip::showText(DBGrid1->viewport()->mapToGlobal(pos), hint, DBGrid1);
}

void OrderPage::Menu_ZobrazitObrazokTovaruClick()
{
    if (m_model->rowCount() == 0)
        return;
    const QString picture = m_model->fieldText(currentRow(), QStringLiteral("urlobrazok"));
    formInfoObrazok()->showPicture(QUrl(m_services.settings.pictureBaseUrl() + picture));
}

void OrderPage::BT_IMG_OdoslatObjClick()
{
    guarded([&] {
        SendHooks hooks;
        hooks.showNoteDialog = [this] { m_services.state.PoznamkaKObj = formPoznamka()->askNote(); };
        hooks.createStockCards = m_createStockCards;
        hooks.transferToEuroOffice = m_transferToEuroOffice;
        if (OrderSending(m_services).OdoslatObjednavku(hooks) == OrderSending::SendResult::Sent) {
            RefreshObj();
            EB_Tovar->setFocus();
        }
    });
}

void OrderPage::BT_IMG_NacitajPolozkyFakturyClick()
{
    guarded([&] {
        if (InvoicePrefill(m_services).BT_IMG_NacitajPolozkyFakturyClick())
            RefreshObj();
    });
}

// ---- Keys -------------------------------------------------------------------

bool OrderPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == EB_Tovar) {
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier &&
                !EB_Tovar->text().isEmpty()) {
                // The lookup runs on the text as typed (it reaches the
                // database only as a bound value); then the focus moves on,
                // unless the lookup has already moved it to the quantity box.
                NacitajZadanyTovar(EB_Tovar->text());
                return EB_Tovar->hasFocus() ? false : true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EB_TovarKeyPress();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                if (m_model->rowCount() > 0)
                    selectRow(0);
                DBGrid1->setFocus();
                return true;
            }
        } else if (watched == EB_Pocet) {
            if (key->key() == Qt::Key_Escape) {
                resetEntry();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EB_PocetEnter();
                return true;
            }
            if (isRefusedQuantityKey(key))
                return true;
        } else if (watched == DBGrid1) {
            return DBGrid1KeyDown(key->key());
        }
    } else if (event->type() == QEvent::MouseMove && watched == DBGrid1->viewport()) {
        DBGrid1MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zef
