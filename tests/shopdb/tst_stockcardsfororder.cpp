// Stock cards for the goods of the working order: the central database
// embedded, Oberon on the throwaway MariaDB server.

#include "platform/CodePage.h"
#include "platform/sql/DbError.h"
#include "platform/sql/SqlTransaction.h"
#include "shopdb/EanCodeList.h"
#include "shopdb/ShopDb.h"
#include "shopdb/StockCardsForOrder.h"
#include "support/OberonDatabase.h"
#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace zef;
using namespace zef::test;

namespace {

// The Oberon table that every card count and column check reads.
const QString kTable = QStringLiteral("SkladoveKarty00001");
// Order lines are stored under this partner, and the run is pointed at it through state.Partner,
// so the two must match.
constexpr int kPartner = 12345;

// Goods of the wholesaler as the run reads them.
struct Goods {
    // The defaults give one piece barcode and a 20 % rate; a test that adds further goods gives
    // each one its own kodId, intKod and barcode.
    int kodId = 1;
    QString intKod = QStringLiteral("1001");
    QString nazov = QStringLiteral("Mlieko 1l");
    QStringList pieceCodes = {QStringLiteral("8581000000011")}; // ciarove_kody with bal 1
    QStringList moreListCodes{};                                // only in the wholesaler's code list
    QVariant dph = 20;
    QVariant cena = 1.0; // obj.cena
    QVariant hmotnost = 500;
    QString url = QStringLiteral("l/1000");
    QString typT = QStringLiteral("0100");
    // These stay null unless a test sets them, and they are bound as SQL nulls in addGoods.
    QVariant moc{};
    QVariant alkohol{};
    QVariant objem{};
};

} // namespace

// init gives each test a fresh central fixture and a fresh Oberon database with the card counter
// at 100, so the first card a run makes is IDNum 100.
class TestStockCardsForOrder : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;
    // Replaced by missingColumnsAdded with one built with other options, and dropped in cleanup
    // after the fixture.
    std::unique_ptr<OberonDatabase> oberon;
    // Records the progress calls; tests set onStep to act in the middle of a run and read position
    // to know which item it is on.
    RecordingFeedback feedback;
    // Gives the id of the next order line; init sets it back to 0, so each test's lines start at
    // 1.
    int orderLine = 0;

    // The card is added with rate 20 and then updated with g.dph, which may be null or fractional.
    // One order line of quantity 1 at g.cena follows.
    void addGoods(const Goods &g)
    {
        CentralDbFixture::Card card;
        card.kodId = g.kodId;
        card.intKod = g.intKod;
        card.nazov = g.nazov;
        card.dph = 20;
        h->fx.addCard(card);
        h->fx.execNative(
            QStringLiteral("UPDATE kelto.sklad_karta SET dph=?, hmotnost_netto=?, url=?, typ_t=?, "
                           "moc=?, mnozstvo_alkoholu=?, objem_netto=? WHERE id=?"),
            {g.dph, g.hmotnost, g.url, g.typT, g.moc, g.alkohol, g.objem, g.kodId});
        for (const QString &code : g.pieceCodes)
            h->fx.addBarcode(g.kodId, code);
        // These codes go only into b_kod_u with bal 1, so they are in the code list but are not
        // piece barcodes.
        for (const QString &code : g.moreListCodes)
            h->fx.execNative(
                QStringLiteral("INSERT INTO kelto.b_kod_u (kod_id, bal, skratka) VALUES (?,1,?)"),
                {g.kodId, code});
        h->fx.execNative(
            QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena) VALUES (?,?,?,1,?)"),
            {kPartner, ++orderLine, g.kodId, g.cena});
    }

    StockCardsForOrder::Result run()
    {
        // A new StockCardsForOrder for each call, sharing the one feedback recorder, so a nested
        // call from onStep is a second run.
        return StockCardsForOrder(h->services, feedback).VlozenieSkladovychKarietDoExternalDB();
    }
    int cardCount() { return oberon->value(QStringLiteral("select count(*) from ") + kTable).toInt(); }
    QString column(const QString &where, const QString &name)
    {
        // All matching values are joined with commas, and the result is empty when no row matches;
        // where is pasted into the SQL as it is.
        return oberon->texts(QStringLiteral("select %1 from %2 where %3").arg(name, kTable, where))
            .join(u',');
    }
    void addOberonCard(int idnum, const QString &ean, const QString &kp = {}, const QString &katalog = {})
    {
        OberonDatabase::StockCard card;
        card.idnum = idnum;
        card.ean = ean;
        card.kp = kp;
        // Katalog is set only when given, so an empty argument leaves the column at the table's
        // default.
        if (!katalog.isEmpty())
            card.extra.insert(QStringLiteral("Katalog"), katalog);
        oberon->addCard(card);
    }

private slots:
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        oberon = std::make_unique<OberonDatabase>();
        // These columns are made VARCHAR so that the exact decimal text the run writes reads back
        // unchanged (1.5, not a padded decimal).
        for (const char *name : {"CenaPredajSDPH1", "CenaObstar", "MJ_PorovnanieCenyKoeficient"})
            oberon->setColumnType(kTable, QString::fromLatin1(name), QStringLiteral("VARCHAR(50)"));
        oberon->writeShopParams(h->fx);
        oberon->setNewIDSkladKarty(100);
        h->state.Partner = QString::number(kPartner);
        // Only the program name, with no job argument, so the run shows dialogs; goodsWithoutVat
        // adds CreateNewSK for the unattended case.
        h->state.arguments = QStringList{QStringLiteral("zef")};
        // feedback is a member rather than a pointer, so it is reset by hand between tests.
        feedback = RecordingFeedback();
        orderLine = 0;
    }
    void cleanup()
    {
        h.reset();
        oberon.reset();
    }

    void codeList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("emptyCode");
        // Each code sits between bars, so two codes meet as '||'.
        QTest::newRow("two codes") << "|8581000000011||8581000000028|"
                                   << QStringList{"8581000000011", "8581000000028"} << false;
        QTest::newRow("in-house code") << "|1001|" << QStringList{"1001"} << false;
        QTest::newRow("empty list") << "" << QStringList{} << false;
        // The last code has no closing bar: only the whole code is kept, and the walk reports an
        // empty code.
        QTest::newRow("no closing bar") << "|8581000000011||85810" << QStringList{"8581000000011"} << true;
        QString cut;
        for (int i = 0; i < 150; ++i)
            cut += QStringLiteral("|85810000%1|").arg(i, 5, 10, QLatin1Char('0'));
        // 2250 characters: the rest kept to 2000 cuts the last code it reaches.
        QTest::newRow("list longer than 2000") << cut << QStringList{} << true;
    }
    void codeList()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, codes);
        QFETCH(bool, emptyCode);
        const EanCodeWalk walk = walkEanCodes(list);
        // Only a range is checked for the long list: 2000 kept characters hold 133 whole entries
        // of 15 characters (2000 / 15 = 133.3), which is between 100 and 150.
        if (QTest::currentDataTag() == QLatin1String("list longer than 2000")) {
            QVERIFY(walk.codes.size() > 100);
            QVERIFY(walk.codes.size() < 150);
        } else {
            QCOMPARE(walk.codes, codes);
        }
        QCOMPARE(walk.emptyCode, emptyCode);
    }

    // What the run finds in Oberon decides between a new card, an updated
    // code list and nothing.
    void lookup_data()
    {
        QTest::addColumn<QStringList>("existing"); // idnum;ean;kp;katalog
        QTest::addColumn<bool>("inHouseCode");
        QTest::addColumn<int>("created");
        QTest::addColumn<QString>("ean5"); // EAN of card 5 afterwards
        QTest::addColumn<bool>("updated");

        const QString both = QStringLiteral("|8581000000011||8581000000028|");
        // No card has the code, KP 1001 or Katalog 1001, so card 100 is made from the counter.
        QTest::newRow("nothing found: a new card") << QStringList{} << false << 1 << "" << false;
        // Card 5 holds only the first code while the goods also list 8581000000028, so card 5's
        // list is replaced by both codes and no card is made.
        QTest::newRow("one code matched: list replaced")
            << QStringList{"5;|8581000000011|;;"} << false << 0 << both << true;
        // Each code is already on a card, so neither list is changed.
        QTest::newRow("each code matched once: nothing")
            << QStringList{"5;|8581000000011|;;", "6;|8581000000028|;;"} << false << 0 << "|8581000000011|"
            << false;
        // A card with the wholesaler's code 1001 in KP, or in Katalog in the next row, counts as
        // found even with no barcode.
        QTest::newRow("found by KP only") << QStringList{"5;;1001;"} << false << 0 << "" << false;
        QTest::newRow("found by Katalog only") << QStringList{"5;;;1001"} << false << 0 << "" << false;
        // A piece code of five digits makes the run look for the intKod between bars, so card 5
        // with |1001| matches.
        QTest::newRow("5-character code found whole")
            << QStringList{"5;|1001|;;"} << true << 0 << "|1001|" << false;
        // |10012| holds 1001 but not between bars, so it is no match: card 100 is made with |1001|
        // and card 5 keeps its list.
        QTest::newRow("5-character code inside a longer code counts not")
            << QStringList{"5;|10012|;;"} << true << 1 << "|10012|" << false;
    }
    void lookup()
    {
        QFETCH(QStringList, existing);
        QFETCH(bool, inHouseCode);
        QFETCH(int, created);
        QFETCH(QString, ean5);
        QFETCH(bool, updated);
        for (const QString &card : existing) {
            // Each entry is idnum;ean;kp;katalog, and an empty field leaves that column unset.
            const QStringList f = card.split(u';');
            addOberonCard(f.at(0).toInt(), f.at(1), f.at(2), f.at(3));
        }
        Goods g;
        // The five-digit code replaces the default barcode; otherwise a second code is added to
        // the code list only.
        if (inHouseCode) {
            g.pieceCodes = {QStringLiteral("12345")};
        } else {
            g.moreListCodes = {QStringLiteral("8581000000028")};
        }
        addGoods(g);

        const int before = cardCount();
        const StockCardsForOrder::Result result = run();

        QCOMPARE(result.created, created);
        QCOMPARE(cardCount(), before + created);
        if (!existing.isEmpty())
            QCOMPARE(column(QStringLiteral("idnum=5"), QStringLiteral("EAN")), ean5);
        const QStringList log = h->localLogTexts();
        // The completion line is logged only when a card's list was rewritten.
        QCOMPARE(log.contains(QStringLiteral("Aktualizovanie EAN kodov dokoncene.")), updated);
        if (created == 1) {
            QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("EAN")),
                     inHouseCode ? QStringLiteral("|1001|")
                                 : QStringLiteral("|8581000000011||8581000000028|"));
            QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("MJ_PorovnanieCeny")),
                     inHouseCode ? QStringLiteral("kg") : QStringLiteral("l"));
            // Only the last dialog is checked; it reports the count of new cards.
            QCOMPARE(h->dialogs.shown.constLast(),
                     QStringLiteral(
                         "inform: Do Vášho informačného systému sa vložilo spolu kariet: 1\n\rProsím "
                         "skontrolujte si všetky parametre najnovšie vložených kariet a definujte si na "
                         "nich Vaše maloobchodné predajné ceny."));
        } else {
            // When nothing is created, the only dialog is the one saying that all goods are
            // already known.
            QCOMPARE(h->dialogs.shown,
                     QStringList{QStringLiteral(
                         "inform: Všetky tovary v obsahu objednávky už máte obsiahnuté vo Vašom "
                         "číselníku skladových kariet.")});
        }
    }

    void logLines()
    {
        // Card 5 has the first code, and the goods add a second code to the list, so the log shows
        // one update and no new card.
        addOberonCard(5, OberonDatabase::eanList({"8581000000011"}));
        Goods g;
        g.moreListCodes = {QStringLiteral("8581000000028")};
        addGoods(g);
        run();
        const QStringList log = h->localLogTexts();
        const QStringList expected = {
            "Start: Cyklus kontroly tovarov v objednávke",
            "Počet spárovaných tovarov cez EANY v objednávke:1",
            "", // the time stamp's line, then the item's own line
            "1001 - Mlieko 1l",
            "Zoznam EAN kodov:|8581000000011||8581000000028|",
            "Pocet najdenych kariet s ean kodom: 8581000000011 v MySQL:1",
            "Cislo karty IDNUM s ean kodom: 8581000000011 v MSSQL:5",
            "Pocet najdenych kariet s ean kodom: 8581000000028 v MySQL:1",
            "Ide sa aktualizovat zoznam EAN kodov: |8581000000011||8581000000028| na karte v MSSQL:5",
            "Aktualizovanie EAN kodov dokoncene.",
            "Kontrolovaná položka ean:8581000000011, nájdená v IS Oberon podľa eanu:1, nájdená v IS Oberon "
            "podľa "
            "KP:0, nájdená v IS Oberon podľa katalog:0 (Položka int.kód a názov:1001,Mlieko 1l)",
            "Koniec: Cyklus kontroly tovarov v objednávke",
            "Result: Vložených tovarov: 0"};
        // The lines before the cycle's start are not compared, so the comparison begins at the
        // cycle's first line.
        const int start = log.indexOf(expected.first());
        QVERIFY2(start >= 0, qPrintable(log.join(u'\n')));
        QCOMPARE(log.mid(start), expected);
        QFile file(h->logPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read through the ANSI code page; there the item's line carries the Polozka
        // prefix after a CRLF.
        QVERIFY(CodePage::fromAnsi(file.readAll())
                    .contains(QStringLiteral(": \r\nPolozka: 1001 - Mlieko 1l\r\n")));
        QVERIFY(h->centralLogTexts().contains(
            QStringLiteral("Po pripojeni na MySQL sa idem pozriet, ci su v skladovych kartach stlpce Katalog "
                           "a NazovDodavatel")));
    }

    // Sale price from the purchase price, margin and VAT in exact decimals;
    // tobacco at its fixed price; the shop's VAT status.
    void prices_data()
    {
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("neplatca");
        QTest::addColumn<QVariant>("cena");
        QTest::addColumn<QVariant>("dph");
        QTest::addColumn<QString>("typT");
        QTest::addColumn<QVariant>("moc");
        QTest::addColumn<QString>("expected"); // CenaPredajSDPH1|CenaObstar|SadzbaDPH
        QTest::addColumn<QString>("logLine");

        // 1 × 1.25 × 1.20 = 1.5; the log writes its decimals with a comma.
        QTest::newRow("margin 25 on 1.00 at 20 %")
            << "25"
            << "0" << QVariant(1.0) << QVariant(20) << "0100" << QVariant() << "1.5|1|20.00"
            << "Nastavujem predajnú cenu: 1,5 (Nákup: 1, marža: 25)";
        // 0.5 × 1.10 × 1.10 = 0.605, which goes to the even cent 0.60 and is stored as 0.6.
        QTest::newRow("a half cent goes to the even cent")
            << "10"
            << "0" << QVariant(0.5) << QVariant(10) << "0100" << QVariant() << "0.6|0.5|10.00"
            << "Nastavujem predajnú cenu: 0,6 (Nákup: 0,5, marža: 10)";
        // A non-payer gets rate 0, and the purchase price is stored with VAT (1.0 × 1.20 = 1.2);
        // the sale price is still 1.5.
        QTest::newRow("not a VAT payer")
            << "25"
            << "1" << QVariant(1.0) << QVariant(20) << "0100" << QVariant() << "1.5|1.2|0.00"
            << "Neplatca DPH, nastavujem sadzbu DPH na novej karte na 0 %";
        // Status 2 puts rate 5 on the card, and the prices stay as they are for a payer.
        QTest::newRow("reduced rate for the disabled")
            << "25"
            << "2" << QVariant(1.0) << QVariant(20) << "0100" << QVariant() << "1.5|1|5.00"
            << "Platca DPH so zvyhodnenim (telesne postihnuti), nastavujem sadzbu DPH na novej karte na 5 %";
        // A margin of 0 stores 0.00 as the sale price, not the purchase price.
        QTest::newRow("margin 0") << "0"
                                  << "0" << QVariant(3.3) << QVariant(20) << "0100" << QVariant()
                                  << "0.00|3.3|20.00"
                                  << "Nastavujem predajnú cenu: 0.00";
        // With this typ_t the sale price is moc (4.2), whatever the margin.
        QTest::newRow("tobacco at its fixed price")
            << "25"
            << "0" << QVariant(3.0) << QVariant(20) << "0800123" << QVariant(4.2) << "4.2|3|20.00"
            << "Nastavujem pevnú predajnú cenu (TABAK): 4,2 (MOC: 4,2)";
        // A null obj.cena counts as 0 for both prices.
        QTest::newRow("order without online prices")
            << "25"
            << "0" << QVariant() << QVariant(20) << "0100" << QVariant() << "0|0|20.00"
            << "Nastavujem predajnú cenu: 0 (Nákup: 0, marža: 25)";
    }
    void prices()
    {
        QFETCH(QString, margin);
        QFETCH(QString, neplatca);
        QFETCH(QVariant, cena);
        QFETCH(QVariant, dph);
        QFETCH(QString, typT);
        QFETCH(QVariant, moc);
        QFETCH(QString, logLine);
        h->fx.setIni(QStringLiteral("ExternalDB_GetCenaMO"), margin);
        h->fx.setIni(QStringLiteral("NeplatcaDPH"), neplatca);
        Goods g;
        g.cena = cena;
        g.dph = dph;
        g.typT = typT;
        g.moc = moc;
        addGoods(g);

        QCOMPARE(run().created, 1);

        QTEST(QStringList({column(QStringLiteral("idnum=100"), QStringLiteral("CenaPredajSDPH1")),
                           column(QStringLiteral("idnum=100"), QStringLiteral("CenaObstar")),
                           column(QStringLiteral("idnum=100"), QStringLiteral("SadzbaDPH"))})
                  .join(u'|'),
              "expected");
        // hmotnost_netto 500 against the 1000 in url l/1000 gives 500 / 1000 = 0.5.
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("MJ_PorovnanieCenyKoeficient")),
                 QStringLiteral("0.5"));
        QVERIFY2(h->localLogTexts().contains(logLine), qPrintable(h->localLogTexts().join(u'\n')));
    }

    void cardValues()
    {
        Goods g;
        g.nazov = QStringLiteral("Víno 'Frankovka' modrá, suché, akostné, ročník 2021, 0,75 l");
        g.alkohol = 12.5;
        g.objem = 0.75;
        addGoods(g);
        h->fx.execNative(QStringLiteral("UPDATE karty SET kod_id_obalu=2 WHERE kod_id=1"));
        h->fx.addCard(2, QStringLiteral("900"), QStringLiteral("Fľaša zálohovaná"));
        OberonDatabase::StockCard bottle;
        bottle.idnum = 7;
        bottle.typKarty = 9;
        bottle.kp = QStringLiteral("900");
        bottle.cislo = QStringLiteral("OB900");
        oberon->addCard(bottle);

        QCOMPARE(run().created, 1);
        const QString n = QStringLiteral("idnum=100");
        // Quotes become * and the name is cut to 50 characters.
        QCOMPARE(column(n, QStringLiteral("Nazov")), g.nazov.replace(u'\'', u'*').left(50));
        QCOMPARE(column(n, QStringLiteral("KP")), QStringLiteral("1001"));
        QCOMPARE(column(n, QStringLiteral("Katalog")), QStringLiteral("1001"));
        // MJVaha comes from hmotnost_netto 500, padded to four decimals.
        QCOMPARE(column(n, QStringLiteral("MJVaha")), QStringLiteral("500.0000"));
        QCOMPARE(column(n, QStringLiteral("LiehOznamenie")), QStringLiteral("1"));
        // kod_id_obalu points to central card 2 with intKod 900, and the Oberon card with KP 900
        // supplies its Cislo OB900.
        QCOMPARE(column(n, QStringLiteral("NumberLinkedItem")), QStringLiteral("OB900"));
        // The new IDNum 100, padded with zeros to eight digits.
        QCOMPARE(column(n, QStringLiteral("PokladnaKodPolozky")), QStringLiteral("00000100"));
    }

    // The margin enters every price: a margin that is no whole number stops
    // the run before any card, with one message.
    void marginNotWhole()
    {
        h->fx.setIni(QStringLiteral("ExternalDB_GetCenaMO"), QStringLiteral("12,5"));
        addGoods(Goods());
        QCOMPARE(run().created, 0);
        QCOMPARE(cardCount(), 0);
        QCOMPARE(h->dialogs.shown, QStringList{QStringLiteral(
                                       "inform: Marža pre predajnú cenu nových kariet (ExternalDB_GetCenaMO) "
                                       "musí byť celé číslo: 12,5. Žiadna skladová karta sa nezaložila.")});
    }

    // Goods without a VAT rate, or with one that is not a whole number, are
    // passed over and named at the end, each kind by what is wrong; the rest
    // get their cards. An unattended job only logs the lists.
    void goodsWithoutVat_data()
    {
        QTest::addColumn<bool>("job");
        QTest::newRow("in the window") << false;
        QTest::newRow("unattended job") << true;
    }
    void goodsWithoutVat()
    {
        QFETCH(bool, job);
        // The CreateNewSK argument makes this an unattended job.
        if (job)
            h->state.arguments << QStringLiteral("CreateNewSK");
        Goods noVat;
        // A null rate; the fractional case follows with 10.5.
        noVat.dph = QVariant();
        addGoods(noVat);
        Goods other;
        other.kodId = 2;
        other.intKod = QStringLiteral("1002");
        other.nazov = QStringLiteral("Chlieb");
        other.pieceCodes = {QStringLiteral("8581000000035")};
        addGoods(other);
        Goods fractional;
        fractional.kodId = 3;
        fractional.intKod = QStringLiteral("1003");
        fractional.nazov = QStringLiteral("Syr");
        fractional.pieceCodes = {QStringLiteral("8581000000042")};
        fractional.dph = 10.5;
        addGoods(fractional);

        const StockCardsForOrder::Result result = run();
        QCOMPARE(result.created, 1);
        QCOMPARE(result.withoutVat, QStringList{QStringLiteral("1001 - Mlieko 1l")});
        QCOMPARE(result.fractionalVat, QStringList{QStringLiteral("1003 - Syr (sadzba 10,5)")});
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("KP")), QStringLiteral("1002"));
        const QStringList messages{
            QStringLiteral(
                "Tieto tovary nemajú sadzbu DPH, skladové karty sa im nezaložili: 1001 - Mlieko 1l"),
            QStringLiteral("Tieto tovary majú sadzbu DPH, ktorá nie je celé číslo, skladové karty sa im "
                           "nezaložili: 1003 - Syr (sadzba 10,5)")};
        for (const QString &message : messages) {
            // Each list is either shown as a dialog in the window or only logged in the job, never
            // both.
            QCOMPARE(h->dialogs.shown.contains(QStringLiteral("inform: ") + message), !job);
            QCOMPARE(h->localLogTexts().contains(message), job);
        }
        // The closing message only without program arguments.
        QCOMPARE(h->dialogs.shown.size(), job ? 0 : 3);
    }

    // A list cut short leaves an empty code: two messages, the item is left
    // alone, the next one is still served.
    void emptyCodeSkipsTheItem()
    {
        Goods longList;
        // Each code with its bars is 15 characters, so 150 codes go past the 2000 that are kept
        // and the walk meets a cut code.
        for (int i = 0; i < 150; ++i)
            longList.moreListCodes << QStringLiteral("85820000%1").arg(i, 5, 10, QLatin1Char('0'));
        addGoods(longList);
        Goods other;
        other.kodId = 2;
        other.intKod = QStringLiteral("1002");
        other.nazov = QStringLiteral("Chlieb");
        other.pieceCodes = {QStringLiteral("8581000000035")};
        addGoods(other);
        // The support address is read from the settings into the second message.
        h->settings.file().writeString(QStringLiteral("Nastavenia"), QStringLiteral("SupportEmail"),
                                       QStringLiteral("podpora@example.sk"));

        QCOMPARE(run().created, 1);
        QCOMPARE(cardCount(), 1);
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("KP")), QStringLiteral("1002"));
        // Only the first two dialogs are checked; the closing dialog follows them.
        QCOMPARE(h->dialogs.shown.mid(0, 2),
                 QStringList(
                     {QStringLiteral("inform: Položka: 1001 - Mlieko 1l"),
                      QStringLiteral("inform: Nastala chyba v dátach. Pri kontrole EAN kódov zo zoznamu bol "
                                     "vyextrahovaný prázdny ean kód. Zrejme je zoznam ean kódov veľmi dlhý. "
                                     "Oznámte nám to prosím na email podpora@example.sk.")}));
    }

    // Goods listed twice by the union (two piece barcodes) and a run
    // repeated: each card is committed before the next item is looked up.
    void noSecondCard()
    {
        Goods twoCodes;
        // Two piece barcodes make the union list the goods twice, so the second pass must find the
        // card that was just committed.
        twoCodes.pieceCodes = {QStringLiteral("8581000000011"), QStringLiteral("8581000000028")};
        addGoods(twoCodes);
        Goods other;
        other.kodId = 2;
        other.intKod = QStringLiteral("1002");
        other.nazov = QStringLiteral("Chlieb");
        other.pieceCodes = {QStringLiteral("8581000000035")};
        addGoods(other);

        QCOMPARE(run().created, 2);
        QCOMPARE(cardCount(), 2);
        h->dialogs.shown.clear();
        // A repeated run finds every card and makes none.
        QCOMPARE(run().created, 0);
        QCOMPARE(cardCount(), 2);
        // 100 plus two cards gives 102, and the second run leaves it there.
        QCOMPARE(oberon->value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt(), 102);
        QCOMPARE(h->dialogs.shown,
                 QStringList{
                     QStringLiteral("inform: Všetky tovary v obsahu objednávky už máte obsiahnuté vo Vašom "
                                    "číselníku skladových kariet.")});
    }

    // A card the till (or another workstation) makes while the run goes on
    // is found for the items after it.
    void cardMadeMeanwhileIsFound()
    {
        Goods first;
        addGoods(first);
        Goods second;
        second.kodId = 2;
        second.intKod = QStringLiteral("1002");
        second.nazov = QStringLiteral("Chlieb");
        second.pieceCodes = {QStringLiteral("8581000000035")};
        addGoods(second);
        // After the first item, a card with the second item's barcode appears as if from another
        // station; the run must look it up afresh.
        feedback.onStep = [this] {
            if (feedback.position == 1)
                addOberonCard(500, QStringLiteral("|8581000000035|"));
        };
        QCOMPARE(run().created, 1);
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("KP")), QStringLiteral("1001"));
        // Card 100 from the run and card 500 from the hook.
        QCOMPARE(cardCount(), 2);
    }

    // Oberon goes away at the second item: the first card is complete, the
    // second absent, and the message names the item with the driver's words.
    void connectionKilledAtTheSecondItem()
    {
        for (int i = 1; i <= 3; ++i) {
            Goods g;
            g.kodId = i;
            g.intKod = QString::number(1000 + i);
            g.nazov = QStringLiteral("Tovar %1").arg(i);
            g.pieceCodes = {QStringLiteral("858100000001%1").arg(i)};
            addGoods(g);
        }
        feedback.onStep = [this] {
            // At position 1 the first card is already committed, so only the second item meets the
            // killed session.
            if (feedback.position != 1)
                return;
            const QString id =
                h->shopDb.DB_Connect_External.value(QStringLiteral("select connection_id()")).toString();
            oberon->exec(QStringLiteral("KILL CONNECTION ") + id);
        };

        try {
            run();
            QFAIL("the run went on without Oberon");
        } catch (const StockCardsStopped &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral(
                         "Zakladanie skladových kariet sa zastavilo pri položke: 1002 - Tovar 2.")),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("Chyba: ")), qPrintable(e.message()));
        }
        QCOMPARE(cardCount(), 1);
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("KP")), QStringLiteral("1001"));
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("RND")), QStringLiteral("0"));
        // The counter moved once, for the committed first card.
        QCOMPARE(oberon->value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt(), 101);
        QVERIFY(h->localLogTexts().constLast().startsWith(
            QStringLiteral("Zakladanie skladových kariet sa zastavilo pri položke: 1002 - Tovar 2.")));
    }

    // Older Oberon databases lack Katalog and NazovDodavatel: the run adds
    // them before the first card (ALTER TABLE would commit a card half-way).
    void missingColumnsAdded()
    {
        // The old database is dropped before a new one without Katalog and NazovDodavatel is built
        // for the same test.
        oberon.reset();
        OberonDatabase::Options options;
        options.katalog = false;
        options.nazovDodavatel = false;
        oberon = std::make_unique<OberonDatabase>(options);
        oberon->writeShopParams(h->fx);
        oberon->setNewIDSkladKarty(100);
        addGoods(Goods());
        QCOMPARE(run().created, 1);
        // The added column is filled on the new card.
        QCOMPARE(column(QStringLiteral("idnum=100"), QStringLiteral("NazovDodavatel")),
                 QStringLiteral("ZEF Objednávanie - Automat"));
    }

    void progressShown()
    {
        addGoods(Goods());
        run();
        // Shown once and hidden at the end, with one step for one item, named by intKod and name.
        QCOMPARE(feedback.shown, 1);
        QVERIFY(!feedback.visible);
        QCOMPARE(feedback.maximum, 1);
        QCOMPARE(feedback.position, 1);
        QCOMPARE(feedback.firstLines, QStringList{QStringLiteral("1001 - Mlieko 1l")});
    }

    // The window stays live during the run: the menu clicked again meanwhile
    // starts no second run over the first.
    void clickedAgainWhileRunning()
    {
        addGoods(Goods());
        int inner = -1;
        // The nested run starts while the outer one is in progress; it must return 0 and make no
        // card.
        feedback.onStep = [this, &inner] { inner = run().created; };
        QCOMPARE(run().created, 1);
        QCOMPARE(inner, 0);
        QCOMPARE(cardCount(), 1);
    }

    void notAnOberonShop()
    {
        // Any other external type makes the run create nothing and show nothing.
        h->fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("mysql"));
        addGoods(Goods());
        QCOMPARE(run().created, 0);
        QCOMPARE(cardCount(), 0);
        QVERIFY(h->dialogs.shown.isEmpty());
    }

    // Two workstations create the card of the same goods at once. The other
    // one has taken the card counter's lock and written its card but not yet
    // committed it when this run looks the goods up: the look-up misses it.
    // This run then waits for the counter; once the other commits, the
    // look-up repeated under the lock finds its card, and no second card is
    // made.
    void twoWorkstationsSameGoodsOneCard()
    {
        addGoods(Goods{});
        const ShopLogin login = oberon->login();
        std::atomic<bool> otherWritten{false};
        std::atomic<bool> otherFailed{false};
        std::thread other([&] {
            try {
                // A second connection under its own name stands for the other workstation.
                ShopConnection shop(QStringLiteral("DruhaStanica"));
                if (!shop.open(login))
                    throw Error(shop.lastError());
                {
                    ConnectionTransactions host(shop.database());
                    SqlTransaction unit(host);
                    // for update takes the counter row's lock, and the lock is held until commit.
                    shop.value(QStringLiteral("select NewIDSkladKarty from SkladMain for update"));
                    shop.exec(QStringLiteral("insert into SkladoveKarty00001 (idnum, id, EAN, Nazov, KP, "
                                             "Katalog) values (100, 100, '|8581000000011|', 'Mlieko 1l', "
                                             "'1001', '1001')"));
                    shop.exec(QStringLiteral("update SkladMain set NewIDSkladKarty=101"));
                    // Tells the main thread to start while the lock and the uncommitted card are
                    // still held.
                    otherWritten = true;
                    // Committed once this run has had time to ask for the counter.
                    QThread::msleep(1500);
                    unit.commit();
                }
            } catch (const Error &) {
                otherFailed = true;
            }
        });
        // The other workstation's card is written before this run starts.
        QDeadlineTimer written(10000);
        // Waits at most 10 s; a failure in the other thread also ends the wait.
        while (!otherWritten && !otherFailed && !written.hasExpired())
            QThread::msleep(10);

        QElapsedTimer waited;
        waited.start();
        const StockCardsForOrder::Result result = run();
        other.join();

        QVERIFY(!otherFailed);
        // This run waited for the other's counter lock.
        QVERIFY(waited.elapsed() >= 1000);
        QCOMPARE(result.created, 0);
        QCOMPARE(cardCount(), 1);
        // The counter stays at the other station's 101, because this run took no number.
        QCOMPARE(oberon->value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt(), 101);
    }
};

QTEST_GUILESS_MAIN(TestStockCardsForOrder)
#include "tst_stockcardsfororder.moc"
