#pragma once

#include "cards/CardFields.h"
#include "platform/widgets/PageBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zef {

struct Services;

// The fifth page: look up a code, show and edit the card, save it into the
// partner's register or create it in Oberon.
class CardRegisterPage : public PageBase {
    Q_OBJECT
public:
    explicit CardRegisterPage(Services &services, QWidget *parent = nullptr);

    // The page is opened for the identified partner (its label line).
    void enterForPartner(const QString &nazovLine);
    void setDefaultFocus() override;

    void EB_EanKeyPress();
    void BT_CisKarty_UlozKartuClick();
    void BT_CisKarty_ZalozitSkladovuKartuVOberoneClick();

    CardFields fields() const;
    void setFields(const CardFields &fields);

    QLabel *LB_NazovPartnera2 = nullptr;
    QLineEdit *EB_Ean = nullptr;
    QLabel *LB_CisKarty_PocetKariet = nullptr;
    QCheckBox *CHKBox_CisKarty_Inventura = nullptr;
    QGroupBox *GB_CisKarty = nullptr;
    QLineEdit *EB_CisKarty_Nazov = nullptr;
    QLineEdit *EB_CisKarty_Ean = nullptr;
    QLineEdit *EB_CisKarty_KodPolozky = nullptr;
    QLineEdit *EB_CisKarty_MJ = nullptr;
    QLineEdit *EB_CisKarty_DPH = nullptr;
    // Under the rate: the rate the save will write when it is not the one typed.
    QLabel *LB_CisKarty_SadzbaUlozi = nullptr;
    QLineEdit *EB_CisKarty_Cena = nullptr;
    QLineEdit *EB_CisKarty_JC_MJ = nullptr;
    QLineEdit *EB_CisKarty_JC_Koeficient = nullptr;
    QLineEdit *EB_CisKarty_DodKod = nullptr;
    QLineEdit *EB_CisKarty_Hmotnost = nullptr;
    QLineEdit *EB_CisKarty_Mnozstvo = nullptr;
    QLineEdit *EB_CisKarty_Nakup = nullptr;
    QLabel *LB_CisKarty_ZdrojCiselnika = nullptr;
    // What the last save did (a line, no box).
    QLabel *LB_CisKarty_Status = nullptr;
    QToolButton *BT_CisKarty_UlozKartu = nullptr;
    QToolButton *BT_CisKarty_ZalozitSkladovuKartuVOberone = nullptr;
    QToolButton *BT_CisKarty_Zavriet = nullptr;
    QToolButton *Image4 = nullptr; // back to the start page

signals:
    void closeRequested();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void build();
    QList<QWidget *> tabCycle() const;
    void selectScanTarget();
    void resetPage();
    void showCount();
    // Runs a step; an error reaches the general error handler's box and the page stays.
    template <typename Step> void guarded(Step step);

    Services &m_services;
};

} // namespace zef
