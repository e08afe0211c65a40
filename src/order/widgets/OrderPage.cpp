#include "order/widgets/OrderPage.h"

#include "order/InvoicePrefill.h"
#include "order/OrderEntry.h"
#include "order/OrderSending.h"
#include "order/OrderThresholds.h"
#include "order/WorkingOrder.h"
#include "order/WorkingOrderModel.h"
#include "order/widgets/OrderPageLayout.h"
#include "order/widgets/QuantityKeys.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/PictureButton.h"
#include "platform/widgets/ScanKeys.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolTip>

namespace zef {

using namespace orderpagelayout;

namespace {

// How long the grid's hint may stay while the pointer rests on its row.
constexpr int kHintShownMs = 10 * 60 * 1000;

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

} // namespace

OrderPage::OrderPage(Services &services, QWidget *parent) : PageBase(parent), m_services(services)
{
    setObjectName(QStringLiteral("TabSheet2"));
    look::initPictures();
    buildControls();
    buildGrid();
    buildPopupMenu();
    wire();
    ZobrazCenoveStlpce();
}

OrderPage::~OrderPage() = default;

void OrderPage::setDialogs(TFormTovarKoder *tovarKoder, TFormInfoOTovare *infoOTovare,
                           TFormPoznamka *poznamka, TFormInfoObrazok *infoObrazok)
{
    m_tovarKoder = tovarKoder;
    m_infoOTovare = infoOTovare;
    m_poznamka = poznamka;
    m_infoObrazok = infoObrazok;
    // The quantity dialog's own messages go where every message of the run goes.
    m_infoOTovare->setDialogs(&m_services.dialogs);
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
    reloadParameters();
    RefreshObj();
    EB_Tovar->setFocus();
    EB_Tovar->selectAll();
}

void OrderPage::reloadParameters()
{
    m_parameters.read(m_services);
}

void OrderPage::RefreshObj()
{
    if (!m_parameters.isRead())
        m_parameters.read(m_services);
    WorkingOrder::Refreshed order = WorkingOrder(m_services).refresh();
    m_model->setRows(std::move(order.rows));
    look::setFittingText(LB_Poloziek, order.totalsLine);
    // The wholesaler's thresholds, when set: one more line under the totals.
    const OrderThresholds &thresholds = m_parameters.thresholds();
    look::setFittingText(LB_Hranice,
                         thresholds.any() ? thresholds.line(order.value, m_services.regional) : QString());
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
    LB_Karton->clear();
    LB_Zaokruhlenie->clear();
}

void OrderPage::resetEntry()
{
    EB_Tovar->clear();
    EB_Tovar->setToolTip(QString());
    EB_Pocet->clear();
    EB_Tovar->setEnabled(true);
    EB_Pocet->setEnabled(false);
    EB_Tovar->setFocus();
    EB_Tovar->selectAll();
    clearGoodsLabels();
}

void OrderPage::returnToEntry()
{
    QLineEdit *box = EB_Pocet->isEnabled() ? EB_Pocet : EB_Tovar;
    box->setFocus();
    box->selectAll();
}

void OrderPage::beginScannedCode(const QString &digits)
{
    // Goods found but still waiting for their quantity are let go, as Esc
    // in the quantity box lets them go.
    m_najdene = false;
    m_tovar = 0;
    resetEntry();
    EB_Tovar->insert(digits);
}

void OrderPage::showFound(const FoundGoods &goods)
{
    // A name longer than the box is shortened in its middle ("…") with the
    // code before it whole; the box's hint holds the whole name.
    const QString full = goods.tovarText;
    const QFontMetrics metrics(EB_Tovar->font());
    const int room = EB_Tovar->contentsRect().width() - 12;
    QString shown = full;
    if (metrics.horizontalAdvance(full) > room) {
        const qsizetype cut = full.indexOf(QStringLiteral(" / "));
        const QString code = cut >= 0 ? full.left(cut + 3) : QString();
        shown = code + metrics.elidedText(full.mid(code.size()), Qt::ElideMiddle,
                                          room - metrics.horizontalAdvance(code));
    }
    EB_Tovar->setText(shown);
    EB_Tovar->setToolTip(shown == full ? QString() : full);
    // A long name must not push the internal code out of sight.
    EB_Tovar->setCursorPosition(0);
    LB_Balenie->setText(goods.balenie);
    LB_KusovyPredaj->setText(goods.kusovyPredaj);
    LB_Skladom->setText(goods.skladom);
    LB_Karton->setText(goods.karton);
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
        if (!m_parameters.isRead())
            m_parameters.read(m_services);
        lookup.setPageParameters(&m_parameters);
        if (text.size() >= 2) {
            m_najdene = false;
            m_tovar = 0;
            m_facts.reset();
            EB_Tovar->setEnabled(true);
            EB_Pocet->setEnabled(false);
            EB_Tovar->setFocus();
            EB_Tovar->selectAll();
            clearGoodsLabels();
        }
        PageChooser chooser(*m_tovarKoder, lookup, *EB_Tovar);
        const LookupResult result = lookup.NacitajZadanyTovar(text, chooser);
        if (result.status == LookupResult::Status::TooShort) {
            // The scanner types into the box: its next code replaces the
            // leftover character instead of being appended to it.
            EB_Tovar->setFocus();
            EB_Tovar->selectAll();
            return;
        }
        if (result.najdene()) {
            m_najdene = true;
            m_tovar = result.goods.kodId;
            m_facts = result.goods.facts;
            showFound(result.goods);
            EB_Tovar->setEnabled(false);
            EB_Pocet->setEnabled(true);
            // A carton's code proposes its pieces: Enter accepts them,
            // typing replaces them.
            if (!result.goods.proposedQuantity.isEmpty())
                EB_Pocet->setText(result.goods.proposedQuantity);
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
        // A code scanned into the quantity box is replaced by what comes next.
        EB_Pocet->setFocus();
        EB_Pocet->selectAll();
        return;
    }
    bool declined = false;
    QString note;
    const bool done = runGuarded(m_services.dialogs, [&] {
        const std::optional<OrderEntry::Plan> plan =
            OrderEntry(m_services)
                .enterTyped(m_parameters, QString::number(m_tovar), EB_Pocet->text(),
                            m_facts ? &*m_facts : nullptr);
        declined = !plan;
        if (plan) {
            note = OrderEntry::roundingNote(*plan);
            RefreshObj();
        }
    });
    if (declined) {
        // The typo guard's No: the quantity is corrected, nothing was written.
        EB_Pocet->setFocus();
        EB_Pocet->selectAll();
        return;
    }
    if (done) {
        resetEntry();
        LB_Zaokruhlenie->setText(note);
    }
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
        TFormInfoOTovare *dialog = m_infoOTovare;
        bool changed = false;
        QString note;
        dialog->showFor(rows.text(row, QStringLiteral("nazov")), prefill,
                        rows.text(row, QStringLiteral("kod_id")),
                        [&](const QString &kodId, const QString &pocet) {
                            bool entered = false;
                            const bool done = runGuarded(m_services.dialogs, [&] {
                                const std::optional<OrderEntry::Plan> plan =
                                    OrderEntry(m_services).enterTyped(m_parameters, kodId, pocet, nullptr);
                                entered = plan.has_value();
                                if (plan)
                                    note = OrderEntry::roundingNote(*plan);
                            });
                            changed = done && entered;
                            return changed;
                        });
        RefreshObj();
        selectRow(row);
        if (changed) {
            // The next thing a worker does is mostly a scan: the keyboard
            // goes back where codes are typed, away from the grid's Enter.
            returnToEntry();
            LB_Zaokruhlenie->setText(note);
        }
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
    // Eight lines take a while to read: the hint stays while the pointer
    // rests on its row and goes when it leaves the row.
    QRect row = DBGrid1->visualRect(index);
    row.setLeft(0);
    row.setRight(DBGrid1->viewport()->width());
    QToolTip::showText(DBGrid1->viewport()->mapToGlobal(pos), hint, DBGrid1->viewport(), row, kHintShownMs);
}

void OrderPage::Menu_ZobrazitObrazokTovaruClick()
{
    if (m_model->rowCount() == 0)
        return;
    const QString picture = m_model->fieldText(currentRow(), QStringLiteral("urlobrazok"));
    m_infoObrazok->showPicture(QUrl(m_services.settings.pictureBaseUrl() + picture));
}

void OrderPage::BT_IMG_OdoslatObjClick()
{
    guarded([&] {
        SendHooks hooks;
        hooks.showNoteDialog = [this] { m_services.state.PoznamkaKObj = m_poznamka->askNote(); };
        hooks.createStockCards = m_createStockCards;
        hooks.transferToEuroOffice = m_transferToEuroOffice;
        if (OrderSending(m_services).OdoslatObjednavku(hooks) == OrderSending::SendResult::Sent) {
            reloadParameters();
            RefreshObj();
            EB_Tovar->setFocus();
        }
    });
}

void OrderPage::Menu_AVUZalozitSkladoveKartyClick()
{
    // The same run as after sending, on the working order as it stands.
    guarded([&] {
        if (m_createStockCards)
            m_createStockCards();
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
            // Digits have no meaning in the grid: they are a code scanned or
            // typed after a click on a line, and belong in the goods box.
            if (startsScannedCode(key)) {
                beginScannedCode(key->text());
                return true;
            }
            return DBGrid1KeyDown(key->key());
        }
    } else if (event->type() == QEvent::MouseMove && watched == DBGrid1->viewport()) {
        DBGrid1MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (event->type() == QEvent::ToolTip && watched == DBGrid1->viewport()) {
        // The view's own tooltip handling would find no tooltip in the
        // model and hide the hint shown at once by the mouse move.
        DBGrid1MouseMove(static_cast<QHelpEvent *>(event)->pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderPage::keyPressEvent(QKeyEvent *event)
{
    // A digit no control of the page took (the focus on the page itself or
    // on a control that ignores digits) starts a code in the goods box.
    if (startsScannedCode(event)) {
        beginScannedCode(event->text());
        return;
    }
    PageBase::keyPressEvent(event);
}

} // namespace zef
