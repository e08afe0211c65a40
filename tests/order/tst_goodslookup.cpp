/*
 * Drives GoodsLookup::NacitajZadanyTovar against an OrderHarness database and checks three things:
 * which card it settles on, the order in which it tries barcode, internal code and full-text
 * words, and what the worker is told. ScriptedChooser stands in for the goods chooser dialog. The
 * lookup calls choose with the full-text pattern, and the scripted chooser fetches rows through
 * the same lookup's chooserRows and picks one with goodsFromRow, so the chooser query really runs.
 * Informational dialogs and local log lines are read back from the harness to check messages and
 * the debug trace. Further cases test fullTextPattern, the chooser's grouping by earlier orders,
 * and carton and ITF-14 codes.
 */
#include "OrderHarness.h"
#include "order/CartonCode.h"
#include "order/GoodsLookup.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// A chooser that answers as told and remembers what it was shown.
class ScriptedChooser : public GoodsChooser {
public:
    // Holds a reference to the lookup, so it must not outlive it. The outcome and row are fixed at
    // construction and give the same answer on every call.
    explicit ScriptedChooser(GoodsLookup &lookup, Outcome outcome = Outcome::Chosen, int row = 0)
        : m_lookup(lookup), m_outcome(outcome), m_row(row)
    {
    }
    Result choose(const QString &fulltext) override
    {
        // Records each pattern it is called with. An empty shownWith therefore means the lookup
        // stopped at the barcode or internal code step and never reached the word search.
        shownWith << fulltext;
        // Runs the real chooser query for the pattern and keeps its rows for inspection; a later
        // call overwrites them.
        rows = m_lookup.chooserRows(fulltext);
        Result result;
        result.outcome = m_outcome;
        // Goods are filled only for Chosen. Escaped, Empty and Closed return default goods, so
        // only the outcome can drive what the lookup does next.
        if (m_outcome == Outcome::Chosen)
            result.goods = m_lookup.goodsFromRow(rows, m_row);
        return result;
    }
    QStringList shownWith;
    SqlRows rows;

private:
    GoodsLookup &m_lookup;
    Outcome m_outcome;
    int m_row;
};

// Collects one named column of every row as text, in row order, so a whole column can be compared
// with one QStringList. No rows give an empty list.
QStringList column(const SqlRows &rows, const char *name)
{
    QStringList values;
    for (int r = 0; r < rows.count(); ++r)
        values << rows.text(r, QLatin1String(name));
    return values;
}

} // namespace

// Finding goods by what was typed: barcode, internal code, then words.
class TestGoodsLookup : public QObject {
    Q_OBJECT

private slots:
    void lookupOrder_data();
    void lookupOrder();
    void oneCharacterIsTooShort();
    void foundGoodsAreDisplayed();
    void fullTextPattern_data();
    void fullTextPattern();
    void chooserOutcomes_data();
    void chooserOutcomes();
    void chooserGroups();
    void typedQuotesAreOnlyData();
    void debugTraceFollowsTheSteps();
    void cartonCodes_data();
    void cartonCodes();
    void cartonCodesOff();
    void discardedGoodsAreNamed_data();
    void discardedGoodsAreNamed();
};

// Each row gives the typed text, the card filter stored in INI_PodmienkaObjPlatneKarty, the
// expected kod_id and whether the chooser had to be shown. Together the rows pin down the search
// order and the effect of the filter on each step.
void TestGoodsLookup::lookupOrder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<qint64>("found"); // 0 = not found
    QTest::addColumn<bool>("chooser");

    // Card 100 has barcode 8580001000017 and internal code 4711; card 200
    // has internal code 8580001000017's twin 5000 and barcode 4711; card 300
    // (not orderable) owns barcode 8580003000013, whose digits are card 400's code.
    QTest::newRow("barcode") << "8580001000017"
                             << " KARTY.USED=1 " << qint64(100) << false;
    // Card 200 wins because barcodes are tried before internal codes, although 4711 is also card
    // 100's internal code.
    QTest::newRow("barcode beats internal code") << "4711"
                                                 << " KARTY.USED=1 " << qint64(200) << false;
    QTest::newRow("internal code") << "5000"
                                   << " KARTY.USED=1 " << qint64(200) << false;
    // Card 300 has used 0 and fails KARTY.USED=1, so the barcode step finds nothing and the
    // internal code step then matches card 400 with the same digits.
    QTest::newRow("unorderable barcode falls through") << "8580003000013"
                                                       << " KARTY.USED=1 " << qint64(400) << false;
    // The filter " 1=1 " admits every card, so the barcode step already settles on card 300.
    QTest::newRow("any card: unorderable barcode found") << "8580003000013"
                                                         << " 1=1 " << qint64(300) << false;
    // Neither code step matches, so the words go to the chooser, which takes row 0, card 100,
    // found by its name without diacritics.
    QTest::newRow("words") << "horka cokol"
                           << " KARTY.USED=1 " << qint64(100) << true;
    // The expected false for the chooser means a word search with no hits ends with "Tovar
    // nenájdený." and choose is never called.
    QTest::newRow("nothing at all") << "xyz"
                                    << " KARTY.USED=1 " << qint64(0) << false;
}

void TestGoodsLookup::lookupOrder()
{
    QFETCH(QString, typed);
    QFETCH(QString, condition);
    QFETCH(qint64, found);
    QFETCH(bool, chooser);

    // Four cards and three barcodes let each data row stop at a different step. The sixth argument
    // 0 makes card 300 unorderable.
    OrderHarness h;
    h.card(100, QStringLiteral("4711"), QStringLiteral("Horká čokoláda"));
    h.card(200, QStringLiteral("5000"), QStringLiteral("Mlieko"));
    h.card(300, QStringLiteral("6000"), QStringLiteral("Stará káva"), 1, 0, 0);
    h.card(400, QStringLiteral("8580003000013"), QStringLiteral("Kakao"));
    h.fx.addBarcode(100, QStringLiteral("8580001000017"));
    h.fx.addBarcode(200, QStringLiteral("4711"));
    h.fx.addBarcode(300, QStringLiteral("8580003000013"));
    // The filter is set before the lookup is built, and the lookup reads it from the shared state.
    h.state.INI_PodmienkaObjPlatneKarty = condition;

    GoodsLookup lookup(h.services);
    ScriptedChooser scripted(lookup);
    const LookupResult result = lookup.NacitajZadanyTovar(typed, scripted);

    // najdene() must agree with a nonzero kod_id, and a miss leaves goods.kodId at 0.
    QCOMPARE(result.najdene(), found != 0);
    QCOMPARE(result.goods.kodId, found);
    QCOMPARE(!scripted.shownWith.isEmpty(), chooser);
    // A miss shows exactly one inform dialog; a hit shows none.
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             found ? QStringList() : QStringList{QStringLiteral("Tovar nenájdený.")});
}

void TestGoodsLookup::oneCharacterIsTooShort()
{
    OrderHarness h;
    GoodsLookup lookup(h.services);
    ScriptedChooser scripted(lookup);
    // A single character is refused before any search, with status TooShort and a prompt asking
    // for at least 2 characters.
    const LookupResult result = lookup.NacitajZadanyTovar(QStringLiteral("7"), scripted);
    QCOMPARE(result.status, LookupResult::Status::TooShort);
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Zadajte prosím aspoň 2 znaky na vyhľadávanie...")});
}

void TestGoodsLookup::foundGoodsAreDisplayed()
{
    OrderHarness h;
    // findByBarcode is called on its own here. Its display texts come from the card: vb 6 gives
    // "Balenie: 6", predajNaVb 1 gives "Kusový predaj: Nie", and stock 120.5 is shown with the
    // Slovak decimal comma.
    h.fx.addCard(100, QStringLiteral("4711"), QStringLiteral("Minerálka"), 6, 1, 1, 0, 120.5);
    h.fx.addBarcode(100, QStringLiteral("8580001000017"));
    const std::optional<FoundGoods> goods =
        GoodsLookup(h.services).findByBarcode(QStringLiteral("8580001000017"));
    QVERIFY(goods);
    QCOMPARE(goods->tovarText, QStringLiteral("4711 / Minerálka"));
    QCOMPARE(goods->balenie, QStringLiteral("Balenie: 6"));
    QCOMPARE(goods->kusovyPredaj, QStringLiteral("Kusový predaj: Nie"));
    QCOMPARE(goods->skladom, QStringLiteral("Skladom: 120,5"));
}

// The pattern turns blanks into % wildcards, strips diacritics and upper-cases the text. Letters
// the conversion table does not cover are only upper-cased, so ĺŕ becomes ĹŔ.
void TestGoodsLookup::fullTextPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("blank and diacritics") << "čuč ried"
                                          << "CUC%RIED";
    QTest::newRow("upper case letters") << "Žltý ČAJ"
                                        << "ZLTY%CAJ";
    QTest::newRow("letters outside the table stay") << "ĺŕ"
                                                    << "ĹŔ";
}

void TestGoodsLookup::fullTextPattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(GoodsLookup::fullTextPattern(typed), pattern);
}

// Maps each chooser outcome to a lookup status, whether the goods box is cleared, and whether
// "Tovar nenájdený." is shown. Esc clears the box silently. An empty chooser clears it and reports
// not found. Any other close reports not found but leaves the box.
void TestGoodsLookup::chooserOutcomes_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("clearsBox");
    QTest::addColumn<bool>("notFoundMessage");

    QTest::newRow("chosen") << int(GoodsChooser::Outcome::Chosen) << int(LookupResult::Status::Found) << false
                            << false;
    QTest::newRow("Esc") << int(GoodsChooser::Outcome::Escaped) << int(LookupResult::Status::Escaped) << true
                         << false;
    QTest::newRow("taken with no rows")
        << int(GoodsChooser::Outcome::Empty) << int(LookupResult::Status::NotFound) << true << true;
    QTest::newRow("closed otherwise")
        << int(GoodsChooser::Outcome::Closed) << int(LookupResult::Status::NotFound) << false << true;
}

void TestGoodsLookup::chooserOutcomes()
{
    QFETCH(int, outcome);
    QFETCH(int, status);
    QFETCH(bool, clearsBox);
    QFETCH(bool, notFoundMessage);

    OrderHarness h;
    h.card(100, QStringLiteral("4711"), QStringLiteral("Horká čokoláda"));
    GoodsLookup lookup(h.services);
    ScriptedChooser scripted(lookup, GoodsChooser::Outcome(outcome));
    // "čoko" matches no code, so every row reaches the chooser and the scripted outcome alone
    // decides the result.
    const LookupResult result = lookup.NacitajZadanyTovar(QStringLiteral("čoko"), scripted);

    QCOMPARE(int(result.status), status);
    QCOMPARE(result.clearGoodsBox, clearsBox);
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).contains(QStringLiteral("Tovar nenájdený.")),
             notFoundMessage);
}

void TestGoodsLookup::chooserGroups()
{
    OrderHarness h;
    // Card 100 is built through the Card struct so that both price columns get known values.
    CentralDbFixture::Card card;
    card.kodId = 100;
    card.intKod = QStringLiteral("4711");
    card.nazov = QStringLiteral("Mlieko polotučné");
    card.c1 = 0.79;
    card.cena = 0.6512;
    h.fx.addCard(card);
    h.card(200, QStringLiteral("4712"), QStringLiteral("Čerstvé mlieko"));
    h.card(300, QStringLiteral("4713"), QStringLiteral("Mliečna čokoláda"));
    h.card(400, QStringLiteral("4714"), QStringLiteral("Acidko mlieko"));
    h.card(500, QStringLiteral("4715"), QStringLiteral("Mlieko staré"), 1, 0, /*used*/ 0);
    h.card(600, QStringLiteral("4716"), QStringLiteral("Chlieb"));
    // Earlier orders of the partner (and of another partner).
    h.fx.execNative(
        QStringLiteral("INSERT INTO obj_l (id, partner) VALUES (1, 12345), (2, 12345), (3, 99999)"));
    // Orders 1 and 2 belong to partner 12345 and both hold card 400; order 2 also holds card 500.
    // Order 3 belongs to partner 99999 and holds card 200.
    h.fx.execNative(QStringLiteral("INSERT INTO obj_o (id, id_r, kod_id, pocet) VALUES "
                                   "(1, 1, 400, 1), (2, 1, 400, 2), (2, 2, 500, 1), (3, 1, 200, 5)"));
    // The chooser keeps to orderable goods whatever the goods condition says.
    h.state.INI_PodmienkaObjPlatneKarty = QStringLiteral(" 1=1 ");

    // Calls chooserRows directly with the pattern for "mliek", so no code step runs first.
    const SqlRows rows =
        GoodsLookup(h.services).chooserRows(GoodsLookup::fullTextPattern(QStringLiteral("mliek")));

    // Expected rows: group 1 is the goods from this partner's earlier orders, with card 400 listed
    // once although it was in two orders. Group 2 is Mlieko polotučné, and group 3 holds the other
    // name matches. Acidko mlieko therefore appears in both group 1 and group 3.
    QCOMPARE(column(rows, "zotr"), (QStringList{"1", "2", "3", "3"}));
    // Only group 1 carries "OBJ." in popis; every other row has four blanks.
    QCOMPARE(column(rows, "popis"), (QStringList{"OBJ.", "    ", "    ", "    "}));
    // Card 500 is left out of group 1 although it was ordered earlier, because it has used 0. Card
    // 200, ordered only by partner 99999, appears only in group 3. Mliečna čokoláda does not
    // contain the pattern.
    QCOMPARE(column(rows, "nazov"),
             (QStringList{"Acidko mlieko", "Mlieko polotučné", "Acidko mlieko", "Čerstvé mlieko"}));
    // Prices come back as text with four decimals, so c_1 0.79 reads "0.7900". Row 1 is card 100.
    QCOMPARE(column(rows, "cena").at(1), QStringLiteral("0.6512"));
    QCOMPARE(column(rows, "c_1").at(1), QStringLiteral("0.7900"));
}

void TestGoodsLookup::typedQuotesAreOnlyData()
{
    OrderHarness h;
    h.card(100, QStringLiteral("4711"), QStringLiteral("Rock'n'roll cukríky"));
    h.card(200, QStringLiteral("4712"), QStringLiteral("Iné"));
    GoodsLookup lookup(h.services);
    // Quote and comment characters in the typed text must reach the query as data. "n'r" matches
    // the one card whose name contains it. The other two inputs match nothing, never reach the
    // chooser, and no order item is written.
    for (const QString &typed :
         {QStringLiteral("n'r"), QStringLiteral("' or 1=1 --"), QStringLiteral("x\" ; drop")}) {
        ScriptedChooser scripted(lookup);
        const LookupResult result = lookup.NacitajZadanyTovar(typed, scripted);
        if (typed == QLatin1String("n'r")) {
            QVERIFY(result.najdene());
            QCOMPARE(scripted.rows.count(), 1);
        } else {
            QVERIFY(!result.najdene());
            QVERIFY(scripted.shownWith.isEmpty());
        }
    }
    QCOMPARE(h.items(), QStringList());
}

// The trace goes to the local log only while state.Debug_mod is set.
void TestGoodsLookup::debugTraceFollowsTheSteps()
{
    OrderHarness h;
    h.card(100, QStringLiteral("4711"), QStringLiteral("Horká čokoláda"));
    GoodsLookup lookup(h.services);
    ScriptedChooser scripted(lookup);

    // 4711 is card 100's internal code and debug mode is still off, so this successful lookup must
    // log nothing.
    lookup.NacitajZadanyTovar(QStringLiteral("4711"), scripted);
    QVERIFY(h.localLogTexts().isEmpty()); // only in debug mode

    h.state.Debug_mod = true;
    // 12345 matches no code or words, so every step logs. That gives nine lines, ending with the
    // not-found line.
    lookup.NacitajZadanyTovar(QStringLiteral("12345"), scripted);
    QStringList texts = h.localLogTexts();
    QCOMPARE(texts.size(), 9);
    QCOMPARE(texts.at(0), QStringLiteral("Vkladanie tovaru - Zistovanie na ciarovy kod - Start"));
    // Only the barcode step logs its SQL, and only the prefix of that line is checked.
    QVERIFY(
        texts.at(1).startsWith(QStringLiteral("Vkladanie tovaru - Zistovanie na ciarovy kod - SQL:select ")));
    QCOMPARE(texts.mid(2),
             (QStringList{
                 "Vkladanie tovaru - Zistovanie na ciarovy kod - After open select",
                 "Vkladanie tovaru - Zistovanie na interny kod - Start",
                 "Vkladanie tovaru - Zistovanie na interny kod - After open select",
                 "Vkladanie tovaru - Zistovanie na FULL Text - Start",
                 "Vkladanie tovaru - Zistovanie na FULL Text - After diakrtitika a zmeny medzery na percento",
                 "Vkladanie tovaru - Zistovanie na FULL Text - After open select",
                 "Vkladanie tovaru - Nenaslo sa ani podla ean, ani int_kod, ani fulltext, zobrazujem "
                 "Tovar Nenajdeny",
             }));
}

// karton is the label shown for a multi-piece code, and proposed is the quantity put forward. With
// PocetKsZadanimVB 1, a 24-piece carton of goods sold in packages of 6 is proposed as 24 / 6 = 4
// packages.
void TestGoodsLookup::cartonCodes_data()
{
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<qint64>("found"); // 0 = not found
    QTest::addColumn<QString>("karton");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("packagesParameter"); // PocetKsZadanimVB

    // Beer (card 500) sold by packages of 6: its single code, a carton code
    // of 24 pieces, and ITF-14 codes that wrap its EAN-13; water (card 600)
    // has an ITF-14 code of its own in the table, standing for 12 pieces.
    QTest::newRow("single code") << "8580005000011" << qint64(500) << ""
                                 << ""
                                 << "0";
    // The barcode row registered with 24 pieces makes this a carton code, and it proposes the 24
    // pieces themselves.
    QTest::newRow("carton code") << "8580005000028" << qint64(500) << "Kartón: 24 ks"
                                 << "24"
                                 << "0";
    QTest::newRow("carton code, packages typed") << "8580005000028" << qint64(500) << "Kartón: 24 ks"
                                                 << "4"
                                                 << "1";
    // This code is not in the barcode table. The lookup unwraps it to card 500's single code and
    // proposes one package, its vb of 6.
    QTest::newRow("ITF-14, indicator 1") << "18580005000018" << qint64(500) << "Kartón: 6 ks"
                                         << "6"
                                         << "0";
    QTest::newRow("ITF-14, indicator 8") << "88580005000017" << qint64(500) << "Kartón: 6 ks"
                                         << "6"
                                         << "0";
    // A bad check digit is not unwrapped, so the code matches nothing and the worker is told it
    // was not found.
    QTest::newRow("ITF-14, wrong check digit") << "18580005000015" << qint64(0) << ""
                                               << ""
                                               << "0";
    // A 14-digit code found directly in the table uses the piece count stored with it, 12, not the
    // card's vb of 6.
    QTest::newRow("GTIN-14 in the table") << "38580006000011" << qint64(600) << "Kartón: 12 ks"
                                          << "12"
                                          << "0";
}

void TestGoodsLookup::cartonCodes()
{
    QFETCH(QString, scanned);
    QFETCH(qint64, found);
    QFETCH(QString, karton);
    QFETCH(QString, proposed);
    QFETCH(QString, packagesParameter);
    OrderHarness h;
    // Both cards are sold by packages of 6, with predajNaVb 1. The parameter is set per row
    // because it changes the proposed quantity.
    h.card(500, QStringLiteral("5001"), QStringLiteral("Pivo svetlé 0,5 l"), 6, 1);
    h.card(600, QStringLiteral("6001"), QStringLiteral("Voda 1,5 l"), 6, 1);
    h.fx.addBarcode(500, QStringLiteral("8580005000011"));
    h.fx.addBarcode(500, QStringLiteral("8580005000028"), 24);
    h.fx.addBarcode(600, QStringLiteral("8580006000010"));
    h.fx.addBarcode(600, QStringLiteral("38580006000011"), 12);
    h.fx.setIni(QStringLiteral("PocetKsZadanimVB"), packagesParameter);
    GoodsLookup lookup(h.services);
    ScriptedChooser chooser(lookup);
    const LookupResult result = lookup.NacitajZadanyTovar(scanned, chooser);
    // On a miss goods.kodId is not compared; 0 stands for not found.
    QCOMPARE(result.najdene() ? result.goods.kodId : 0, found);
    QCOMPARE(result.goods.karton, karton);
    QCOMPARE(result.goods.proposedQuantity, proposed);
    // Every scanned code is settled by the code steps, so the chooser is never called.
    QVERIFY(chooser.shownWith.isEmpty());
    if (!found)
        QCOMPARE(h.dialogs.texts(QStringLiteral("inform")), QStringList{QStringLiteral("Tovar nenájdený.")});
}

void TestGoodsLookup::cartonCodesOff()
{
    OrderHarness h;
    h.card(500, QStringLiteral("5001"), QStringLiteral("Pivo svetlé 0,5 l"), 6, 1);
    h.fx.addBarcode(500, QStringLiteral("8580005000011"));
    h.fx.addBarcode(500, QStringLiteral("8580005000028"), 24);
    // With ObjKartonoveKody 0, a carton code still finds its goods but carries no carton label,
    // and an ITF-14 code is no longer unwrapped.
    h.fx.setIni(QStringLiteral("ObjKartonoveKody"), QStringLiteral("0"));
    GoodsLookup lookup(h.services);
    ScriptedChooser chooser(lookup);
    QCOMPARE(lookup.NacitajZadanyTovar(QStringLiteral("8580005000028"), chooser).goods.karton, QString());
    QVERIFY(!lookup.NacitajZadanyTovar(QStringLiteral("18580005000018"), chooser).najdene());
    // wrappedEan13 itself still unwraps regardless of the parameter. Indicator 1 gives card 500's
    // EAN-13.
    QCOMPARE(wrappedEan13(QStringLiteral("18580005000018")),
             std::optional<QString>(QStringLiteral("8580005000011")));
    // Indicator 9 yields no EAN-13.
    QCOMPARE(wrappedEan13(QStringLiteral("98580005000014")), std::nullopt);
}

// The barcode or internal code of a used 0 card names that card as discarded. An unknown code, or
// words matching only the discarded card, give the plain not-found message, because the word
// search leaves that card out.
void TestGoodsLookup::discardedGoodsAreNamed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const QString discarded = QStringLiteral(
        "Tovar 6000 / Stará káva je vyradený (karta nie je platná), nie je možné ho objednať.");
    QTest::newRow("barcode of a discarded card") << "8580003000013" << discarded;
    QTest::newRow("internal code of a discarded card") << "6000" << discarded;
    QTest::newRow("code of no card") << "8589999999999" << QStringLiteral("Tovar nenájdený.");
    QTest::newRow("words of a discarded card") << "stara kava" << QStringLiteral("Tovar nenájdený.");
}

// A scanned code of goods taken off the list is not "not found": the
// worker learns the goods are discarded, as the import's report says.
void TestGoodsLookup::discardedGoodsAreNamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    OrderHarness h;
    // Card 300 is the only card and has used 0, so every row misses and only the message differs.
    h.card(300, QStringLiteral("6000"), QStringLiteral("Stará káva"), 1, 0, 0);
    h.fx.addBarcode(300, QStringLiteral("8580003000013"));
    GoodsLookup lookup(h.services);
    ScriptedChooser scripted(lookup);
    const LookupResult result = lookup.NacitajZadanyTovar(typed, scripted);
    QVERIFY(!result.najdene());
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")), QStringList{shown});
}

QTEST_GUILESS_MAIN(TestGoodsLookup)
#include "tst_goodslookup.moc"
