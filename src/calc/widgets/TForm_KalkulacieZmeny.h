#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zef {

// The calculation-parameter dialog: minimum, order rounding and category of
// one card. Its actions arrive with the calculation subsystem; the window
// and its controls are here so the main window can create it at start.
class TForm_KalkulacieZmeny : public QDialog {
    Q_OBJECT
public:
    explicit TForm_KalkulacieZmeny(QWidget *parent = nullptr);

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
};

} // namespace zef
