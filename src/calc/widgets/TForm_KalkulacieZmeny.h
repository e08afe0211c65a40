#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zef {

struct Services;

// The calculation-parameter dialog: minimum, order rounding and category of
// one card, opened from the working order (the card is put into a category)
// or from the proposal (the card is moved out of the category shown).
class TForm_KalkulacieZmeny : public QDialog {
    Q_OBJECT
public:
    explicit TForm_KalkulacieZmeny(QWidget *parent = nullptr);

    // Fill the dialog for a card before it is shown: its name, its current
    // minimum and rounding, the partner's categories. From the working order
    // a minimum of 0 (not in the calculation) is offered as 1.
    void prepareFromWorkingOrder(Services &services, const QString &kodId, const QString &nazov);
    void prepareFromProposal(Services &services, const QString &kodId, const QString &nazov,
                             const QString &kategoria);

    void FormShow();
    void BT_KalkulacieZmeny_MinClick();
    void BT_KalkulacieZmeny_ZaokruhlenieClick();
    void BT_KalkulacieZmeny_KategoriaClick();

    // Set by the caller before the dialog is shown.
    QString KalkulacieZmeny_kod_id;
    QString KalkulacieZmeny_kategoria;

    QLabel *LB_KalkulacieZmeny_Tovar = nullptr;
    QGroupBox *GB_Min_Zaokr = nullptr;
    QLineEdit *EB_KalkulacieZmeny_Min = nullptr;
    QPushButton *BT_KalkulacieZmeny_Min = nullptr;
    QLineEdit *EB_KalkulacieZmeny_Zaokruhlenie = nullptr;
    QPushButton *BT_KalkulacieZmeny_Zaokruhlenie = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *LB_Kategoria_Popis = nullptr;
    QComboBox *Combo_KalkulacieZmeny_Kategoria = nullptr;
    QPushButton *BT_KalkulacieZmeny_Kategoria = nullptr;
    QPushButton *BT_KalkulacieZmeny_Zatvorit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare(Services &services, const QString &kodId, const QString &nazov, const QString &kategoria,
                 bool zeroShownAsOne);
    // A button's action through the general error handler.
    void guarded(const std::function<void()> &action);

    Services *m_services = nullptr;
};

} // namespace zef
