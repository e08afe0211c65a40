/*
 * Builds a fixed-size modal dialog for one card's minimum, order rounding and category, each with
 * its own button. A caller fills it through prepareFromWorkingOrder or prepareFromProposal before
 * showing it; these store the Services pointer, the card code and the current category. Every show
 * resets the category box and its description through FormShow. Each button runs one
 * CalculationParameters call through the general error handler and leaves the dialog open; only
 * the close button accepts it.
 */
#include "calc/widgets/TForm_KalkulacieZmeny.h"

#include "calc/CalculationParameters.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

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
    // Only a title and a close button are shown, and the fixed-size hint matches the layout's
    // SetFixedSize constraint below.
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
    // Editable, so a category name not in the list can be typed and used as a new category.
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

    // The dialog takes the size its layout needs and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BT_KalkulacieZmeny_Min, &QPushButton::clicked, this,
            &TForm_KalkulacieZmeny::BT_KalkulacieZmeny_MinClick);
    connect(BT_KalkulacieZmeny_Zaokruhlenie, &QPushButton::clicked, this,
            &TForm_KalkulacieZmeny::BT_KalkulacieZmeny_ZaokruhlenieClick);
    connect(BT_KalkulacieZmeny_Kategoria, &QPushButton::clicked, this,
            &TForm_KalkulacieZmeny::BT_KalkulacieZmeny_KategoriaClick);
}

void TForm_KalkulacieZmeny::prepareFromWorkingOrder(Services &services, const QString &kodId,
                                                    const QString &nazov)
{
    // An empty category makes FormShow ask for a new category rather than a move out of one.
    prepare(services, kodId, nazov, QString(), true);
}

void TForm_KalkulacieZmeny::prepareFromProposal(Services &services, const QString &kodId,
                                                const QString &nazov, const QString &kategoria)
{
    prepare(services, kodId, nazov, kategoria, false);
}

// Reads the card's stored parameters and the category names once, when the dialog is filled; the
// buttons later read the boxes, not these values.
void TForm_KalkulacieZmeny::prepare(Services &services, const QString &kodId, const QString &nazov,
                                    const QString &kategoria, bool zeroShownAsOne)
{
    m_services = &services;
    LB_KalkulacieZmeny_Tovar->setText(nazov);
    KalkulacieZmeny_kod_id = kodId;
    KalkulacieZmeny_kategoria = kategoria;
    CalculationParameters parameters(services);
    const CalculationParameters::CardParameters current = parameters.read(kodId);
    // Only on the working-order path, and only for the exact text "0"; any other minimum, such as
    // "0.0", is shown as stored.
    EB_KalkulacieZmeny_Min->setText(
        zeroShownAsOne && current.minimum == QLatin1String("0") ? QStringLiteral("1") : current.minimum);
    EB_KalkulacieZmeny_Zaokruhlenie->setText(current.zaokruhlenie);
    // Clearing first keeps repeated preparations of the same dialog from piling up duplicate
    // category names.
    Combo_KalkulacieZmeny_Kategoria->clear();
    Combo_KalkulacieZmeny_Kategoria->addItems(parameters.categoryNames());
}

void TForm_KalkulacieZmeny::showEvent(QShowEvent *event)
{
    // FormShow runs after the base handling on every show, so reopening the dialog always starts
    // with an empty category box.
    QDialog::showEvent(event);
    FormShow();
}

void TForm_KalkulacieZmeny::FormShow()
{
    Combo_KalkulacieZmeny_Kategoria->setEditText(QString());
    LB_Kategoria_Popis->setText(
        KalkulacieZmeny_kategoria.isEmpty()
            ? QStringLiteral(
                  "Zadajte do políčka novú kategóriu, alebo vyberte názov zo zoznamu existujúcich...")
            : QStringLiteral("Preradenie tovaru z kategórie ") + KalkulacieZmeny_kategoria +
                  QStringLiteral(" do kategórie..."));
}

// Before prepare has run m_services is null, and then a press does nothing instead of calling into
// missing services.
void TForm_KalkulacieZmeny::guarded(const std::function<void()> &action)
{
    if (m_services)
        runGuarded(m_services->dialogs, action);
}

void TForm_KalkulacieZmeny::BT_KalkulacieZmeny_MinClick()
{
    guarded([this] {
        CalculationParameters(*m_services)
            .zmenMinimum(KalkulacieZmeny_kod_id, EB_KalkulacieZmeny_Min->text());
    });
}

void TForm_KalkulacieZmeny::BT_KalkulacieZmeny_ZaokruhlenieClick()
{
    guarded([this] {
        CalculationParameters(*m_services)
            .zmenZaokruhlenie(KalkulacieZmeny_kod_id, EB_KalkulacieZmeny_Zaokruhlenie->text());
    });
}

void TForm_KalkulacieZmeny::BT_KalkulacieZmeny_KategoriaClick()
{
    guarded([this] {
        // Taken before the call, so the description and the stored move both use the category as
        // it was when the button was pressed.
        const QString current = KalkulacieZmeny_kategoria;
        LB_Kategoria_Popis->setText(
            current.isEmpty()
                ? QStringLiteral(
                      "Zadajte do políčka novú kategóriu, alebo vyberte názov zo zoznamu existujúcich...")
                : QStringLiteral("Preradenie tovaru z kategórie ") + current +
                      QStringLiteral(" do kategorie:"));
        // The minimum box's text goes along with the old and the chosen category; the boolean
        // result alone decides whether the remembered category is dropped.
        const bool stored = CalculationParameters(*m_services)
                                .nastavKategoriu(KalkulacieZmeny_kod_id, EB_KalkulacieZmeny_Min->text(),
                                                 current, Combo_KalkulacieZmeny_Kategoria->currentText());
        // A second press in the same opening puts the card into the chosen
        // category as a new one.
        if (stored)
            KalkulacieZmeny_kategoria.clear();
    });
}

} // namespace zef
