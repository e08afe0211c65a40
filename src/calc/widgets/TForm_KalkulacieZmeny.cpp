#include "calc/widgets/TForm_KalkulacieZmeny.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zef {

TForm_KalkulacieZmeny::TForm_KalkulacieZmeny(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_KalkulacieZmeny"));
    setWindowTitle(QStringLiteral("Zmena parametrov kalkulácie objednávok"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);

    auto *goods = new QHBoxLayout;
    goods->addWidget(new QLabel(QStringLiteral("Tovar:"), this));
    LB_KalkulacieZmeny_Tovar = new QLabel(this);
    LB_KalkulacieZmeny_Tovar->setObjectName(QStringLiteral("LB_KalkulacieZmeny_Tovar"));
    LB_KalkulacieZmeny_Tovar->setStyleSheet(QStringLiteral("font-weight: bold;"));
    goods->addWidget(LB_KalkulacieZmeny_Tovar, 1);
    layout->addLayout(goods);

    GB_Min_Zaokr = new QGroupBox(QStringLiteral(" Kalkulácie objednávok - Zmeny "), this);
    GB_Min_Zaokr->setObjectName(QStringLiteral("GB_Min_Zaokr"));
    auto *grid = new QGridLayout(GB_Min_Zaokr);
    EB_KalkulacieZmeny_Min = new QLineEdit(GB_Min_Zaokr);
    EB_KalkulacieZmeny_Min->setObjectName(QStringLiteral("EB_KalkulacieZmeny_Min"));
    BT_KalkulacieZmeny_Min = new QPushButton(QStringLiteral("Zmeniť Minimum"), GB_Min_Zaokr);
    BT_KalkulacieZmeny_Min->setObjectName(QStringLiteral("BT_KalkulacieZmeny_Min"));
    EB_KalkulacieZmeny_Zaokruhlenie = new QLineEdit(GB_Min_Zaokr);
    EB_KalkulacieZmeny_Zaokruhlenie->setObjectName(QStringLiteral("EB_KalkulacieZmeny_Zaokruhlenie"));
    BT_KalkulacieZmeny_Zaokruhlenie =
        new QPushButton(QStringLiteral("Zmeniť zaokr.obj.množstva"), GB_Min_Zaokr);
    BT_KalkulacieZmeny_Zaokruhlenie->setObjectName(QStringLiteral("BT_KalkulacieZmeny_Zaokruhlenie"));
    grid->addWidget(new QLabel(QStringLiteral("Minimum pre kalkulácie:"), GB_Min_Zaokr), 0, 0);
    grid->addWidget(EB_KalkulacieZmeny_Min, 0, 1);
    grid->addWidget(BT_KalkulacieZmeny_Min, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zaokrúhlenie obj. množstva:"), GB_Min_Zaokr), 1, 0);
    grid->addWidget(EB_KalkulacieZmeny_Zaokruhlenie, 1, 1);
    grid->addWidget(BT_KalkulacieZmeny_Zaokruhlenie, 1, 2);
    layout->addWidget(GB_Min_Zaokr);

    GroupBox1 = new QGroupBox(QStringLiteral(" Kategória tovaru "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *category = new QVBoxLayout(GroupBox1);
    LB_Kategoria_Popis = new QLabel(GroupBox1);
    LB_Kategoria_Popis->setObjectName(QStringLiteral("LB_Kategoria_Popis"));
    LB_Kategoria_Popis->setWordWrap(true);
    category->addWidget(LB_Kategoria_Popis);
    auto *categoryRow = new QHBoxLayout;
    Combo_KalkulacieZmeny_Kategoria = new QComboBox(GroupBox1);
    Combo_KalkulacieZmeny_Kategoria->setObjectName(QStringLiteral("Combo_KalkulacieZmeny_Kategoria"));
    Combo_KalkulacieZmeny_Kategoria->setEditable(true);
    BT_KalkulacieZmeny_Kategoria = new QPushButton(QStringLiteral("Nastaviť kategóriu"), GroupBox1);
    BT_KalkulacieZmeny_Kategoria->setObjectName(QStringLiteral("BT_KalkulacieZmeny_Kategoria"));
    categoryRow->addWidget(Combo_KalkulacieZmeny_Kategoria, 1);
    categoryRow->addWidget(BT_KalkulacieZmeny_Kategoria);
    category->addLayout(categoryRow);
    layout->addWidget(GroupBox1);

    BT_KalkulacieZmeny_Zatvorit = new QPushButton(QStringLiteral("Zatvoriť"), this);
    BT_KalkulacieZmeny_Zatvorit->setObjectName(QStringLiteral("BT_KalkulacieZmeny_Zatvorit"));
    connect(BT_KalkulacieZmeny_Zatvorit, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(BT_KalkulacieZmeny_Zatvorit, 0, Qt::AlignRight);

    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace zef
