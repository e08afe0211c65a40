// The calculation-parameter dialog offscreen: what it shows when opened from
// the working order and from the proposal, and its three buttons.

#include "CalcHarness.h"

#include "calc/widgets/TForm_KalkulacieZmeny.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The hint the category label shows while the category box takes a new name or one picked from the
// list; both openedFromTheWorkingOrder and moveThenInsert expect the dialog to return to it.
const QString kInsertHint =
    QStringLiteral("Zadajte do políčka novú kategóriu, alebo vyberte názov zo zoznamu existujúcich...");

// As the tests read the values back, minmax takes the card's id, minimum and rounding, with an
// optional category. Card 1 has no category here, yet its row is read back later under Nápoje.
// Card 2 stores a minimum of 0.
void addCards(CalcHarness &h)
{
    h.card(1, QStringLiteral("Voda"));
    h.card(2, QStringLiteral("Džús"));
    h.minmax(1, 5, 12);
    h.minmax(2, 0, 1, QStringLiteral("Bez minima"));
    h.card(3, QStringLiteral("Rožok"));
    h.minmax(3, 2, 1, QStringLiteral("Pečivo"));
}

// Collects the item texts in the combo's own order, so one QCOMPARE checks both which categories
// are offered and their order.
QStringList listed(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestKalkulacieZmeny : public QObject {
    Q_OBJECT

private slots:
    void openedFromTheWorkingOrder_data();
    void openedFromTheWorkingOrder();
    void openedFromTheProposal();
    void buttons();
    void moveThenInsert();
};

// Each row gives a card id and the minimum and rounding texts the dialog must show for it when
// opened from the working order.
void TestKalkulacieZmeny::openedFromTheWorkingOrder_data()
{
    QTest::addColumn<QString>("kodId");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("rounding");
    QTest::newRow("in the calculation") << "1"
                                        << "5"
                                        << "12";
    // Card 2 stores a minimum of 0, but this way of opening offers 1. openedFromTheProposal shows
    // a stored 0 unchanged.
    QTest::newRow("minimum 0 is offered as 1") << "2"
                                               << "1"
                                               << "1";
    QTest::newRow("new to the calculation") << "3"
                                            << "2"
                                            << "1";
}

void TestKalkulacieZmeny::openedFromTheWorkingOrder()
{
    QFETCH(QString, kodId);
    QFETCH(QString, minimum);
    QFETCH(QString, rounding);
    CalcHarness h;
    addCards(h);
    TForm_KalkulacieZmeny dialog;
    // Text typed before prepareFromWorkingOrder. The empty currentText expected later shows that
    // prepare clears a leftover entry.
    dialog.Combo_KalkulacieZmeny_Kategoria->setEditText(QStringLiteral("zvyšok"));
    dialog.prepareFromWorkingOrder(h.services, kodId, QStringLiteral("Tovar"));
    dialog.show();
    QCOMPARE(dialog.EB_KalkulacieZmeny_Min->text(), minimum);
    QCOMPARE(dialog.EB_KalkulacieZmeny_Zaokruhlenie->text(), rounding);
    QCOMPARE(dialog.LB_KalkulacieZmeny_Tovar->text(), QStringLiteral("Tovar"));
    // Only Nápoje and Pečivo are offered. The Bez minima category given to card 2 in addCards is
    // not in the list.
    QCOMPARE(listed(dialog.Combo_KalkulacieZmeny_Kategoria),
             (QStringList{QStringLiteral("Nápoje"), QStringLiteral("Pečivo")}));
    QCOMPARE(dialog.Combo_KalkulacieZmeny_Kategoria->currentText(), QString());
    QCOMPARE(dialog.LB_Kategoria_Popis->text(), kInsertHint);
}

void TestKalkulacieZmeny::openedFromTheProposal()
{
    CalcHarness h;
    addCards(h);
    // Card 4 stores a minimum of 0 and passes no rounding or category.
    h.minmax(4, 0); // a stored minimum of 0 is shown as stored
    h.card(4, QStringLiteral("Sóda"));
    TForm_KalkulacieZmeny dialog;
    // The last argument is the card's current category, and the label's text names it as the
    // category the card moves from.
    dialog.prepareFromProposal(h.services, QStringLiteral("4"), QStringLiteral("Sóda"),
                               QStringLiteral("Nápoje"));
    dialog.show();
    QCOMPARE(dialog.EB_KalkulacieZmeny_Min->text(), QStringLiteral("0"));
    QCOMPARE(dialog.LB_Kategoria_Popis->text(),
             QStringLiteral("Preradenie tovaru z kategórie Nápoje do kategórie..."));
}

void TestKalkulacieZmeny::buttons()
{
    CalcHarness h;
    addCards(h);
    TForm_KalkulacieZmeny dialog;
    dialog.prepareFromWorkingOrder(h.services, QStringLiteral("1"), QStringLiteral("Voda"));
    dialog.show();

    // "1,5" is not a whole number, so the first press only gives the first inform message. The
    // second press, with 9, is stored.
    dialog.EB_KalkulacieZmeny_Min->setText(QStringLiteral("1,5"));
    dialog.BT_KalkulacieZmeny_Min->click();
    dialog.EB_KalkulacieZmeny_Min->setText(QStringLiteral("9"));
    dialog.BT_KalkulacieZmeny_Min->click();
    dialog.EB_KalkulacieZmeny_Zaokruhlenie->setText(QStringLiteral("6"));
    dialog.BT_KalkulacieZmeny_Zaokruhlenie->click();
    // The row reads kodId:minimum:rounding:category. The rejected "1,5" left no trace, and each
    // button stored only its own field.
    QCOMPARE(h.minmaxRows().first(), QStringLiteral("1:9:6:Nápoje"));
    QCOMPARE(
        h.dialogs.texts(QStringLiteral("inform")),
        (QStringList{QStringLiteral("Minimum musí byť celé číslo 0 alebo väčšie."),
                     QStringLiteral("Na tovare bolo zmenené minimálne množstvo pre modul kalkulácií "
                                    "objednávok na hodnotu \"9\"."),
                     QStringLiteral("Na tovare bola zmenená min. objednávacia dávka na hodnotu \"6\".")}));
    // None of the three buttons closes the dialog.
    QVERIFY(dialog.isVisible());
}

// A move, then a second press in the same opening puts the card into the
// chosen category as a new one.
void TestKalkulacieZmeny::moveThenInsert()
{
    CalcHarness h;
    addCards(h);
    TForm_KalkulacieZmeny dialog;
    dialog.prepareFromProposal(h.services, QStringLiteral("1"), QStringLiteral("Voda"),
                               QStringLiteral("Nápoje"));
    dialog.show();
    // The apostrophes in the name must reach the inform message exactly as typed.
    dialog.Combo_KalkulacieZmeny_Kategoria->setEditText(QStringLiteral("Detské 'hračky'"));
    dialog.BT_KalkulacieZmeny_Kategoria->click();
    QCOMPARE(dialog.LB_Kategoria_Popis->text(),
             QStringLiteral("Preradenie tovaru z kategórie Nápoje do kategorie:"));
    // After the move the dialog's category member is empty, and that makes the next press an
    // insert rather than a second move.
    QVERIFY(dialog.KalkulacieZmeny_kategoria.isEmpty());
    // With the box now empty, the second press puts the card into "Nová kategória" and the label
    // goes back to the insert hint.
    dialog.Combo_KalkulacieZmeny_Kategoria->setEditText(QString());
    dialog.BT_KalkulacieZmeny_Kategoria->click();
    QCOMPARE(dialog.LB_Kategoria_Popis->text(), kInsertHint);
    // Minimum 5 and rounding 12 from addCards are kept; only the category changed.
    QCOMPARE(h.minmaxRows().first(), QStringLiteral("1:5:12:Nová kategória"));
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             (QStringList{QStringLiteral(
                              "Tovar bol preradený z kategórie \"Nápoje\" do kategórie \"Detské 'hračky'\"."),
                          QStringLiteral("Tovar bol vložený do kategórie \"Nová kategória\".")}));
}

// QTEST_MAIN creates the application object the dialog's widgets need. The sync tests below use
// the GUI-less variant.
QTEST_MAIN(TestKalkulacieZmeny)
#include "tst_kalkulaciezmeny.moc"
