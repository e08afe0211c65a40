// The calculation parameters and categories below the widgets: each action
// with its input, the resulting minmax row and its message; refused input
// stores nothing; names with apostrophes are stored as typed.

#include "CalcHarness.h"

#include "calc/CalculationParameters.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The refusal texts are shared by several rows and by the dialog, proposal and category tests.
const QString kBadMinimum = QStringLiteral("Minimum musí byť celé číslo 0 alebo väčšie.");
const QString kBadRounding = QStringLiteral("Zaokrúhlenie musí byť celé číslo 1 alebo väčšie.");
const QString kMinimumTooLarge = QStringLiteral("Minimum je príliš veľké, najviac môže byť 999999.");
const QString kRoundingTooLarge = QStringLiteral("Zaokrúhlenie je príliš veľké, najviac môže byť 999999.");

} // namespace

class TestCalculationParameters : public QObject {
    Q_OBJECT

private slots:
    void readBackAsWholeNumbers();
    void dialogButtons_data();
    void dialogButtons();
    void setCategory_data();
    void setCategory();
    void fromProposal_data();
    void fromProposal();
    void fixedCategory();
    void rename_data();
    void rename();
    void categoryFromWorkingOrder();
};

// read returns strings, which the two setters then accept as typed input.
void TestCalculationParameters::readBackAsWholeNumbers()
{
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.minmax(1, 5, 12);
    CalculationParameters parameters(h.services);
    // The card is passed as its id in text form, here "1".
    const CalculationParameters::CardParameters read = parameters.read(QStringLiteral("1"));
    QCOMPARE(read.minimum, QStringLiteral("5"));
    QCOMPARE(read.zaokruhlenie, QStringLiteral("12"));
    // The value read back passes the check unchanged.
    QVERIFY(parameters.zmenMinimum(QStringLiteral("1"), read.minimum));
    QVERIFY(parameters.zmenZaokruhlenie(QStringLiteral("1"), read.zaokruhlenie));
    // A card new to the calculation.
    const CalculationParameters::CardParameters fresh = parameters.read(QStringLiteral("2"));
    QCOMPARE(fresh.minimum, QStringLiteral("0"));
    QCOMPARE(fresh.zaokruhlenie, QStringLiteral("1"));
}

// Every row starts from the minmax row "1:3:6:Nápoje"; a refused or empty input leaves exactly
// that row.
void TestCalculationParameters::dialogButtons_data()
{
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("message");

    const QString minStored = QStringLiteral(
        "Na tovare bolo zmenené minimálne množstvo pre modul kalkulácií objednávok na hodnotu \"%1\".");
    const QString roundStored =
        QStringLiteral("Na tovare bola zmenená min. objednávacia dávka na hodnotu \"%1\".");
    QTest::newRow("minimum") << false << "8"
                             << "1:8:6:Nápoje" << minStored.arg(8);
    // A minimum of 0 is allowed, while a rounding of 0 further down is refused, since the rounding
    // must be 1 or more.
    QTest::newRow("minimum 0 takes the card out") << false << "0"
                                                  << "1:0:6:Nápoje" << minStored.arg(0);
    QTest::newRow("minimum with a decimal comma") << false << "1,5"
                                                  << "1:3:6:Nápoje" << kBadMinimum;
    QTest::newRow("minimum negative") << false << "-2"
                                      << "1:3:6:Nápoje" << kBadMinimum;
    QTest::newRow("minimum as text") << false << "veľa"
                                     << "1:3:6:Nápoje" << kBadMinimum;
    // Text that is not a whole number is refused before anything is stored, so the minmax table
    // keeps its one row.
    QTest::newRow("minimum as SQL") << false << "1,'x');delete from minmax;--"
                                    << "1:3:6:Nápoje" << kBadMinimum;
    QTest::newRow("minimum too large") << false << "1000000"
                                       << "1:3:6:Nápoje" << kMinimumTooLarge;
    // A number too large for any integer is still reported as too large, not as malformed.
    QTest::newRow("minimum beyond any number") << false << "99999999999999999999999"
                                               << "1:3:6:Nápoje" << kMinimumTooLarge;
    QTest::newRow("minimum largest") << false << "999999"
                                     << "1:999999:6:Nápoje" << minStored.arg(999999);
    // Both confirmations quote the number as stored, not as typed.
    QTest::newRow("minimum with leading zeros") << false << "007"
                                                << "1:7:6:Nápoje" << minStored.arg(7);
    // Input that is only spaces or empty counts as no answer: no message and no change.
    QTest::newRow("minimum empty: silent") << false << "  "
                                           << "1:3:6:Nápoje" << QString();
    QTest::newRow("rounding") << true << "12"
                              << "1:3:12:Nápoje" << roundStored.arg(12);
    QTest::newRow("rounding 0") << true << "0"
                                << "1:3:6:Nápoje" << kBadRounding;
    QTest::newRow("rounding with a decimal comma") << true << "2,5"
                                                   << "1:3:6:Nápoje" << kBadRounding;
    // Spaces and leading zeros are dropped, so " 012" is stored and quoted as 12.
    QTest::newRow("rounding with leading zeros") << true << " 012"
                                                 << "1:3:12:Nápoje" << roundStored.arg(12);
    QTest::newRow("rounding too large") << true << "1000000"
                                        << "1:3:6:Nápoje" << kRoundingTooLarge;
    QTest::newRow("rounding empty: silent") << true << ""
                                            << "1:3:6:Nápoje" << QString();
}

void TestCalculationParameters::dialogButtons()
{
    QFETCH(bool, rounding);
    QFETCH(QString, typed);
    QFETCH(QString, row);
    QFETCH(QString, message);
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.minmax(1, 3, 6);
    CalculationParameters parameters(h.services);
    const bool stored = rounding ? parameters.zmenZaokruhlenie(QStringLiteral("1"), typed)
                                 : parameters.zmenMinimum(QStringLiteral("1"), typed);
    QCOMPARE(h.minmaxRows(), QStringList{row});
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             message.isEmpty() ? QStringList() : QStringList{message});
    // The return value is true exactly in the cases that show a "Na tovare" confirmation, and so
    // exactly when the row changed.
    QCOMPARE(stored, message.startsWith(QStringLiteral("Na tovare")));
}

void TestCalculationParameters::setCategory_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");

    // An empty current category means insert mode: card 2 gets a new row and card 1's row is kept.
    QTest::newRow("insert mode, a new card")
        << "4"
        << ""
        << "Detské 'hračky'" << QStringList{"1:3:6:Nápoje", "2:4:1:Detské 'hračky'"}
        << "Tovar bol vložený do kategórie \"Detské 'hračky'\".";
    // An empty minimum becomes 1 and a name of only spaces becomes "Nová kategória".
    QTest::newRow("empty minimum and name: 1 into Nová kategória")
        << ""
        << ""
        << "   " << QStringList{"1:3:6:Nápoje", "2:1:1:Nová kategória"}
        << "Tovar bol vložený do kategórie \"Nová kategória\".";
    // A refused minimum stops the whole call, so no row is added for card 2.
    QTest::newRow("refused minimum stores nothing") << "2,5"
                                                    << ""
                                                    << "Pečivo" << QStringList{"1:3:6:Nápoje"} << kBadMinimum;
}

void TestCalculationParameters::setCategory()
{
    QFETCH(QString, minimum);
    QFETCH(QString, current);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.card(2, QStringLiteral("Džús"));
    h.minmax(1, 3, 6);
    // The arguments are card id, minimum text, current category and new name, in that order.
    CalculationParameters(h.services).nastavKategoriu(QStringLiteral("2"), minimum, current, name);
    QCOMPARE(h.minmaxRows(), rows);
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")), QStringList{message});
}

void TestCalculationParameters::fromProposal_data()
{
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("minimum") << false << "9"
                             << "1:9:6:Nápoje" << QStringList();
    // An empty answer counts as cancelled: it is neither stored nor refused, so no message is
    // shown.
    QTest::newRow("minimum cancelled") << false << ""
                                       << "1:3:6:Nápoje" << QStringList();
    QTest::newRow("minimum refused") << false << "3,5"
                                     << "1:3:6:Nápoje" << QStringList{kBadMinimum};
    QTest::newRow("rounding") << true << "24"
                              << "1:3:24:Nápoje" << QStringList();
    QTest::newRow("rounding refused") << true << "-1"
                                      << "1:3:6:Nápoje" << QStringList{kBadRounding};
}

void TestCalculationParameters::fromProposal()
{
    QFETCH(bool, rounding);
    QFETCH(QString, answer);
    QFETCH(QString, row);
    QFETCH(QStringList, messages);
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.minmax(1, 3, 6);
    h.dialogs.answerInput(answer);
    CalculationParameters parameters(h.services);
    const bool stored = rounding ? parameters.zaokruhlenieZNavrhu(QStringLiteral("1"))
                                 : parameters.minimumZNavrhu(QStringLiteral("1"));
    // The call returns true exactly when the row differs from the starting one.
    QCOMPARE(stored, row != QStringLiteral("1:3:6:Nápoje"));
    QCOMPARE(h.minmaxRows(), QStringList{row});
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")), messages);
    // Exactly one prompt in every case, whether it is stored, cancelled or refused.
    QCOMPARE(h.dialogs.texts(QStringLiteral("input")).size(), 1);
}

void TestCalculationParameters::fixedCategory()
{
    CalcHarness h;
    h.card(1, QStringLiteral("Voda"));
    h.minmax(1, 3, 6);
    // Only the category changes; the minimum and the rounding of the row are kept.
    CalculationParameters(h.services).doPevnejKategorie(QStringLiteral("1"), 3.0);
    QCOMPARE(h.minmaxRows(), QStringList{QStringLiteral("1:3:6:Nová kategória")});
    // Nothing at all is shown, neither a prompt nor a confirmation.
    QVERIFY(h.dialogs.shown.isEmpty());
}

void TestCalculationParameters::rename_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("rows");

    // minmax(k, m) gives the rounding 1 and "Nápoje"; a null category shows as NULL.
    const QStringList before{"1:3:1:Nápoje", "2:0:1:Nápoje", "3:2:1:Pečivo", "4:1:1:NULL"};
    // Card 2's minimum of 0 is renamed too, so the rename does not skip cards that are out of the
    // calculation.
    QTest::newRow("every card, whatever its minimum")
        << "Nápoje" << false << "Detské 'hračky'" << int(CalculationParameters::Rename::Renamed)
        << QStringList{"1:3:1:Detské 'hračky'", "2:0:1:Detské 'hračky'", "3:2:1:Pečivo", "4:1:1:NULL"};
    QTest::newRow("onto another category: merged")
        << "Nápoje" << false << "Pečivo" << int(CalculationParameters::Rename::Renamed)
        << QStringList{"1:3:1:Pečivo", "2:0:1:Pečivo", "3:2:1:Pečivo", "4:1:1:NULL"};
    // For the unnamed category the rename gives a name to the NULL rows only.
    QTest::newRow("cards without a category get a name")
        << "" << true << "Ostatné" << int(CalculationParameters::Rename::Renamed)
        << QStringList{"1:3:1:Nápoje", "2:0:1:Nápoje", "3:2:1:Pečivo", "4:1:1:Ostatné"};
    QTest::newRow("spaces only: nothing")
        << "Nápoje" << false << "   " << int(CalculationParameters::Rename::Canceled) << before;
    // A category without any minmax row counts as Gone, and the rows are left as they were.
    QTest::newRow("gone meanwhile") << "Mliečne" << false << "Mlieko"
                                    << int(CalculationParameters::Rename::Gone) << before;
}

void TestCalculationParameters::rename()
{
    QFETCH(QString, category);
    QFETCH(bool, unnamed);
    QFETCH(QString, answer);
    QFETCH(int, result);
    QFETCH(QStringList, rows);
    CalcHarness h;
    for (int k = 1; k <= 4; ++k)
        h.card(k, QStringLiteral("Tovar %1").arg(k));
    h.minmax(1, 3);
    h.minmax(2, 0);
    h.minmax(3, 2, 1, QStringLiteral("Pečivo"));
    h.minmax(4, 1, 1, QString());
    h.dialogs.answerInput(answer);
    const auto outcome =
        CalculationParameters(h.services).premenujKategoriu(ProposalCategory{category, unnamed});
    // Compared as int because the data columns hold the enum as a plain int.
    QCOMPARE(int(outcome), result);
    QCOMPARE(h.minmaxRows(), rows);
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             outcome == CalculationParameters::Rename::Gone
                 ? QStringList{QStringLiteral("Kategória \"Mliečne\" už neexistuje.")}
                 : QStringList());
}

void TestCalculationParameters::categoryFromWorkingOrder()
{
    CalcHarness h;
    for (int k = 1; k <= 3; ++k)
        h.card(k, QStringLiteral("Tovar %1").arg(k));
    // Card 2 already has a row, in "Staré" with a rounding of 4.
    h.minmax(2, 9, 4, QStringLiteral("Staré"));
    h.addItem(1, 1, 5);
    h.addItem(2, 2, 12);
    h.addItem(3, 3, 1);
    h.dialogs.answerInput(QStringLiteral("Víkend 'akcia'"));
    CalculationParameters(h.services).kategoriaZObjednavky();
    // Each item's quantity becomes the card's minimum and all three move to the answered category;
    // card 2 keeps its rounding of 4.
    QCOMPARE(h.minmaxRows(),
             (QStringList{"1:5:1:Víkend 'akcia'", "2:12:4:Víkend 'akcia'", "3:1:1:Víkend 'akcia'"}));
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral(
                 "Tovary z rozpracovanej objednávky boli vložené do kategórie: \"Víkend 'akcia'\".")});

    // An empty working order asks nothing.
    CalcHarness empty;
    // With no items in the working order, not even the name prompt is shown.
    CalculationParameters(empty.services).kategoriaZObjednavky();
    QVERIFY(empty.dialogs.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestCalculationParameters)
#include "tst_calculationparameters.moc"
