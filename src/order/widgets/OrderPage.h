#pragma once

#include "order/GoodsLookup.h"
#include "order/OrderPageParameters.h"

#include "platform/widgets/PageBase.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QTableView;

namespace zef {

struct Services;
class PictureButton;
class WorkingOrderModel;
class TFormTovarKoder;
class TFormInfoOTovare;
class TFormPoznamka;
class TFormInfoObrazok;

// Page index 1 "2.Objednavka": goods entry, quantity entry, the working
// order grid with its totals line, and the order's icons.
class OrderPage : public PageBase {
    Q_OBJECT
public:
    OrderPage(Services &services, QWidget *parent = nullptr);
    ~OrderPage() override;

    // Called by the main window after a successful order-button login (identified partner):
    // empties/sets the boxes and labels as the order-button steps say, sets LB_NazovPartnera to nazovLine,
    // RefreshObj, focus EB_Tovar.
    void enterForPartner(const QString &nazovLine);
    void RefreshObj();
    // Reads the page's server parameters again (after an import or the
    // calculation page, which may have changed them).
    void reloadParameters();
    // Shows or hides the price columns according to CenyOnline.
    void ZobrazCenoveStlpce();
    // A scanner's code begins outside the goods box (in the grid, on the
    // start page): it starts afresh in the goods box with these digits, and
    // the scanner's Enter there looks it up.
    void beginScannedCode(const QString &digits);

    // The dialogs the main window created at start; set before the page is used.
    void setDialogs(TFormTovarKoder *tovarKoder, TFormInfoOTovare *infoOTovare, TFormPoznamka *poznamka,
                    TFormInfoObrazok *infoObrazok);

    // The follow-ups of sending in the shop's own system (wired by their
    // subsystem). createStockCards also serves Menu_AVUZalozitSkladoveKarty.
    void setSendFollowUps(std::function<void()> createStockCards, std::function<void()> transferToEuroOffice);

    // The goods found last (najdene, tovar).
    bool najdene() const { return m_najdene; }
    qint64 tovar() const { return m_tovar; }
    WorkingOrderModel *orderModel() const { return m_model; }

    // Controls of the page (names as in the window's design).
    QLabel *LB_NazovPartnera = nullptr;
    QLineEdit *EB_Tovar = nullptr;
    QLineEdit *EB_Pocet = nullptr;
    QLabel *LB_Tovar = nullptr;
    QLabel *LB_Pocet = nullptr;
    QLabel *LB_Balenie = nullptr;
    QLabel *LB_KusovyPredaj = nullptr;
    QLabel *LB_Skladom = nullptr;
    // "Kartón: 24 ks" when a carton's barcode was scanned.
    QLabel *LB_Karton = nullptr;
    // After a quantity was accepted: what it was rounded to, if anything.
    QLabel *LB_Zaokruhlenie = nullptr;
    QLabel *LB_Popis2 = nullptr;
    QLabel *LB_ZakladnaCena = nullptr;
    QLabel *LB_Akcie = nullptr;
    QLabel *LB_Kusov = nullptr;
    QLabel *LB_CenaKs = nullptr;
    QLabel *LB_Celkom = nullptr;
    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenuOBJ = nullptr;
    QAction *Menu_ZobrazitObrazokTovaru = nullptr;
    QAction *Menu_VymazatPolozkuZObjednavky = nullptr;
    QAction *Menu_ZmenitObjednaneMnozstvo = nullptr;
    QAction *Menu_KalkulacieUpravitParametre = nullptr;
    QAction *Menu_KalkulacieVytvoritKategoriu = nullptr;
    QAction *Menu_AVUZalozitSkladoveKarty = nullptr;
    QLabel *LB_Poloziek = nullptr;
    // Under the totals: the order's value against the wholesaler's thresholds.
    QLabel *LB_Hranice = nullptr;
    PictureButton *BT_IMG_OdoslatObj = nullptr;
    PictureButton *BT_IMG_VymazCelu = nullptr;
    PictureButton *BT_IMG_Kalkulacia = nullptr;
    PictureButton *BT_IMG_Import = nullptr;
    PictureButton *BT_IMG_NacitajPolozkyFaktury = nullptr;
    PictureButton *BT_IMG_NacitajOberonObj = nullptr;
    PictureButton *BT_IMG_NacitajOberonOznacene = nullptr;
    PictureButton *BT_IMG_Navrat = nullptr;
    QLabel *LB_Verzia_Zalozka2 = nullptr;

signals:
    void calculationRequested();  // BT_IMG_Kalkulacia (calculation page comes later; emit only)
    void importRequested();       // BT_IMG_Import (the import helper wires it)
    void oberonOrderRequested();  // BT_IMG_NacitajOberonObj (the Oberon takeovers)
    void oberonMarkedRequested(); // BT_IMG_NacitajOberonOznacene

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void buildGrid();
    void buildPopupMenu();
    void wire();

    // Goods box and quantity box.
    void EB_TovarKeyPress();
    void NacitajZadanyTovar(const QString &text);
    void resetEntry();
    // Back to the box the worker types into next: the quantity box while
    // found goods wait for their quantity, else the goods box.
    void returnToEntry();
    void EB_PocetEnter();
    void showFound(const FoundGoods &goods);
    void clearGoodsLabels();

    // The grid.
    bool DBGrid1KeyDown(int key);
    void DBGrid1DblClick();
    void DBGrid1MouseMove(const QPoint &pos);
    void OznaceniePolozkyVObjednavke();
    void VymazaniePolozkyZObjednavky();
    void BT_IMG_VymazCeluClick();
    void Menu_ZobrazitObrazokTovaruClick();
    void BT_IMG_OdoslatObjClick();
    void BT_IMG_NacitajPolozkyFakturyClick();
    void Menu_AVUZalozitSkladoveKartyClick();
    int currentRow() const;
    void selectRow(int row);
    // Runs an action; an error it throws is shown and ends the action.
    void guarded(const std::function<void()> &action);

    Services &m_services;
    WorkingOrderModel *m_model = nullptr;
    bool m_najdene = false;
    qint64 m_tovar = 0;
    std::optional<EntryFacts> m_facts; // of m_tovar, read by its lookup
    OrderPageParameters m_parameters;
    TFormTovarKoder *m_tovarKoder = nullptr;
    TFormInfoOTovare *m_infoOTovare = nullptr;
    TFormPoznamka *m_poznamka = nullptr;
    TFormInfoObrazok *m_infoObrazok = nullptr;
    std::function<void()> m_createStockCards;
    std::function<void()> m_transferToEuroOffice;
};

} // namespace zef
