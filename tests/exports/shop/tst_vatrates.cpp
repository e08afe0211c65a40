/*
 * Tests the VAT job of type "8" on Oberon stock cards. A card's rate comes from its customs-tariff
 * field, then from the central goods register matched by barcode, then from the karty_dph list; 20
 * ends as 23 and 10 as 5. Each changed card also gets a matching purchase rate, rounding to two
 * places and a price without VAT recomputed from the rounded price with VAT. vatCard, goodsRate
 * and listRate set up the shop card and its central sources. Each test runs the fixture once or
 * twice and reads card fields, dialogs, logs and the change report.
 */
#include "PriceJobFixture.h"

#include <QTest>

#include <algorithm>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

// The cards' move to the VAT rates 23, 19 and 5 and their prices without VAT.
class TestVatRates : public QObject {
    Q_OBJECT
private slots:
    void rateOfOneCard_data();
    void rateOfOneCard();
    void wholeBarcodesOnly();
    void purchaseRateFollowsUnchangedCards();
    void messagesLogsAndReport();
    void emptyCentralListsGoOn();
    void lostConnectionUndoesRatesAndRerunFinishes();
    void reportThatCannotBeWrittenRunsWithout_data();
    void reportThatCannotBeWrittenRunsWithout();
};

namespace {

// Closing inform of every finished run; it is the last one in emptyCentralListsGoOn and the one
// just before the report notice when no report can be written.
const QString kFinal = QStringLiteral(
    "Nastavenie sadzieb DPH je ukončené. Sadzby DPH sa na kartách nastavili z Vami zadefinovaných údajov v "
    "políčku podľa manuálu a z číselníkov našich ZEF-Cloud databáz.Vo vlastnom záujme si skontrolujte "
    "nastavenia sadzieb DPH na kartách v programe AVU-Oberon, prípadne ich dodatočne zmeňte.");

int vatCard(PriceJobFixture &f, const QString &ean, const QVariant &rate, const QVariant &tariff,
            const QString &priceWithVat = QStringLiteral("2.456"),
            const QString &nazov = QStringLiteral("Tovar"))
{
    OberonDatabase::StockCard card;
    card.ean = ean;
    card.nazov = nazov;
    card.sadzbaDPH = rate;
    card.customsTariffCode = tariff;
    card.cenaPredajSDPH1 = priceWithVat;
    card.cenaPredajna1 = QStringLiteral("1.1111");
    card.extra = {{QStringLiteral("SadzbaDPHNakup"), rate}, {QStringLiteral("ZaokruhlenieCP"), 4}};
    return f.shop.addCard(card);
}

// Shared by all tests in the process; goodsRate increments it first, so goods get codes 101, 102,
// … and never repeat, even across fixtures.
int g_kodId = 100;

// Registers goods with rate dph in the central register and links them to ean, given without the
// bars the shop cards use.
void goodsRate(PriceJobFixture &f, const QString &ean, double dph)
{
    CentralDbFixture::Card card;
    card.kodId = ++g_kodId;
    card.intKod = QString::number(card.kodId);
    card.nazov = QStringLiteral("Tovar ") + ean;
    card.dph = dph;
    f.x.h.fx.addCard(card);
    f.x.h.fx.addBarcode(card.kodId, ean);
}

// Adds an entry marked used = 1 to karty_dph; in rateOfOneCard its rate beats the register's.
void listRate(PriceJobFixture &f, const QString &ean, double dph)
{
    f.x.h.fx.exec(QStringLiteral("insert into karty_dph (nazov, ean, dph, used) values (:n, :e, :d, 1)"),
                  {{QStringLiteral("n"), QStringLiteral("Zoznam ") + ean},
                   {QStringLiteral("e"), ean},
                   {QStringLiteral("d"), dph}});
}

} // namespace

void TestVatRates::rateOfOneCard_data()
{
    QTest::addColumn<QVariant>("rate");
    QTest::addColumn<QVariant>("tariff");
    QTest::addColumn<double>("goods"); // 0: not in the goods register
    QTest::addColumn<double>("list");  // 0: not in karty_dph
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("withoutVat");
    // Tariff 19 alone: 2.456 rounds to 2.46 and 2.46 / 1.19 = 2.0672 without VAT.
    QTest::newRow("tariff 19") << QVariant(20) << QVariant("19") << 0.0 << 0.0 << "19.00"
                               << "2.0672";
    // The register comes after the tariff: tariff 19 is replaced by the register's 20, which then
    // ends as 23, and 2.46 / 1.23 = 2.0000.
    QTest::newRow("tariff 19, register 20 moves on to 23")
        << QVariant(20) << QVariant("19") << 20.0 << 0.0 << "23.00"
        << "2.0000";
    // 10 ends as 5 with no tariff or central entry: 2.46 / 1.05 = 2.3429.
    QTest::newRow("10 without a source") << QVariant(10) << QVariant() << 0.0 << 0.0 << "5.00"
                                         << "2.3429";
    QTest::newRow("20 without a source") << QVariant(20) << QVariant() << 0.0 << 0.0 << "23.00"
                                         << "2.0000";
    // At rate 0 the tariff 23 is not used and the price without VAT stays 1.1111, while the price
    // with VAT is still rounded to 2.46.
    QTest::newRow("rate 0 ignores the tariff") << QVariant(0) << QVariant("23") << 0.0 << 0.0 << "0.00"
                                               << "1.1111";
    // The list still applies to a rate-0 card: 19 gives 2.46 / 1.19 = 2.0672.
    QTest::newRow("rate 0, list sets 19") << QVariant(0) << QVariant("23") << 0.0 << 19.0 << "19.00"
                                          << "2.0672";
    // Register 19, then list 10, which ends as 5: the list is applied last.
    QTest::newRow("list overrides register") << QVariant(20) << QVariant() << 19.0 << 10.0 << "5.00"
                                             << "2.3429";
}

void TestVatRates::rateOfOneCard()
{
    QFETCH(QVariant, rate);
    QFETCH(QVariant, tariff);
    QFETCH(double, goods);
    QFETCH(double, list);
    QFETCH(QString, expected);
    QFETCH(QString, withoutVat);
    PriceJobFixture f(QStringLiteral("8"));
    // The card stores the barcode between bars; the central entries use it bare, so matching must
    // strip the bars.
    const int id = vatCard(f, QStringLiteral("|8580000000017|"), rate, tariff);
    if (goods != 0)
        goodsRate(f, QStringLiteral("8580000000017"), goods);
    if (list != 0)
        listRate(f, QStringLiteral("8580000000017"), list);
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(id, QStringLiteral("SadzbaDPH")), expected);
    QCOMPARE(f.cardText(id, QStringLiteral("SadzbaDPHNakup")), expected);
    // Every row expects rounding 2 and 2.456 rounded to 2.4600, whatever rate results.
    QCOMPARE(f.cardText(id, QStringLiteral("ZaokruhlenieCP")), QStringLiteral("2"));
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH1")), QStringLiteral("2.4600"));
    QCOMPARE(f.cardText(id, QStringLiteral("cenapredajna1")), withoutVat);
}

// Central code 12345678 must match a card only as a whole barcode: one of several barred codes or
// the bare field, but not inside the longer 4012345678901. The apostrophe card checks that a quote
// in a barcode matches its list entry.
void TestVatRates::wholeBarcodesOnly()
{
    PriceJobFixture f(QStringLiteral("8"));
    const int longer = vatCard(f, QStringLiteral("|4012345678901|"), 0, QVariant());
    const int listed = vatCard(f, QStringLiteral("|4000000000001||12345678|"), 0, QVariant());
    const int bare = vatCard(f, QStringLiteral("12345678"), 0, QVariant());
    const int apostrophe = vatCard(f, QStringLiteral("|1234'678|"), 0, QVariant());
    goodsRate(f, QStringLiteral("12345678"), 19);
    listRate(f, QStringLiteral("1234'678"), 5);
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(longer, QStringLiteral("SadzbaDPH")), QStringLiteral("0.00"));
    QCOMPARE(f.cardText(listed, QStringLiteral("SadzbaDPH")), QStringLiteral("19.00"));
    QCOMPARE(f.cardText(bare, QStringLiteral("SadzbaDPH")), QStringLiteral("19.00"));
    QCOMPARE(f.cardText(apostrophe, QStringLiteral("SadzbaDPH")), QStringLiteral("5.00"));
}

// The purchase rate follows the sale rate on every card, also on cards whose
// sale rate no step changes.
void TestVatRates::purchaseRateFollowsUnchangedCards()
{
    PriceJobFixture f(QStringLiteral("8"));
    OberonDatabase::StockCard unchanged;
    unchanged.ean = QStringLiteral("|85800005|");
    unchanged.sadzbaDPH = 23;
    unchanged.cenaPredajSDPH1 = QStringLiteral("2.46");
    unchanged.cenaPredajna1 = QStringLiteral("2");
    unchanged.extra = {{QStringLiteral("SadzbaDPHNakup"), 10}, {QStringLiteral("ZaokruhlenieCP"), 2}};
    const int a = f.shop.addCard(unchanged);
    OberonDatabase::StockCard noVat = unchanged;
    noVat.ean = QStringLiteral("|85800006|");
    noVat.sadzbaDPH = 0;
    noVat.cenaPredajna1 = QStringLiteral("2.46");
    noVat.extra = {{QStringLiteral("SadzbaDPHNakup"), 20}, {QStringLiteral("ZaokruhlenieCP"), 2}};
    // Card a keeps sale 23 but purchase 10 becomes 23; card b keeps 0 and purchase 20 becomes 0.
    const int b = f.shop.addCard(noVat);
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(a, QStringLiteral("SadzbaDPH")), QStringLiteral("23.00"));
    QCOMPARE(f.cardText(a, QStringLiteral("SadzbaDPHNakup")), QStringLiteral("23.00"));
    QCOMPARE(f.cardText(b, QStringLiteral("SadzbaDPH")), QStringLiteral("0.00"));
    QCOMPARE(f.cardText(b, QStringLiteral("SadzbaDPHNakup")), QStringLiteral("0.00"));
}

// Two cards carry a tariff (23 and 19), which the first inform counts. A third card is already in
// the final state, and the central entries are for barcode 85800009, which no card carries.
void TestVatRates::messagesLogsAndReport()
{
    PriceJobFixture f(QStringLiteral("8"));
    vatCard(f, QStringLiteral("|85800001|"), 20, QStringLiteral("23"), QStringLiteral("2.46"),
            QStringLiteral("Čaj"));
    vatCard(f, QStringLiteral("|85800002|"), 20, QStringLiteral("19"));
    // Already as the job leaves it: not in the report.
    OberonDatabase::StockCard done;
    done.ean = QStringLiteral("|85800003|");
    done.sadzbaDPH = 23;
    done.cenaPredajSDPH1 = QStringLiteral("2.46");
    done.cenaPredajna1 = QStringLiteral("2");
    done.extra = {{QStringLiteral("SadzbaDPHNakup"), 23}, {QStringLiteral("ZaokruhlenieCP"), 2}};
    f.shop.addCard(done);
    goodsRate(f, QStringLiteral("85800009"), 19);
    listRate(f, QStringLiteral("85800009"), 19);

    const exports::ExportOutcome outcome = f.run();
    QCOMPARE(outcome.status, Status::Done);
    // rows counts only the two cards the job changed, not the one already final.
    QCOMPARE(outcome.rows, 2);
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("inform")),
             QStringList({QStringLiteral("Počet Vami pripravených kariet s uvedenými sadzbami DPH v políčku "
                                         "Colného sadzobníka: 2"),
                          kFinal}));
    const QStringList central = f.x.h.centralLogTexts();
    for (const QString &line :
         {QStringLiteral("Zmena sadzieb DPH - start"),
          QStringLiteral("Nastavenie zaokruhlenia pred. cien na kartach na 2 desatiny - start"),
          QStringLiteral("Preklopenie sadzby 19 z col.sadzobnika - stop"),
          QStringLiteral("Aktualizacia sadzieb DPH z ZEF DB - start, pocet kariet:1"),
          QStringLiteral("Aktualizacia sadzieb DPH z ZEF DB2  - koniec"),
          QStringLiteral("Nastavenie SadzbaDPHNakup - stop")})
        QVERIFY2(central.contains(line), qPrintable(line));
    QVERIFY(f.x.h.localLogTexts().contains(QStringLiteral("Zmena sadzieb DPH - pocet zmenenych kariet: 2")));
    QCOMPARE(f.x.feedback.title,
             QStringLiteral("Aktualizácia sadzieb DPH na sklad. kartách z ZEF_Karty_DPH"));
    const QString report = f.reportText();
    // The first report entry is the "Čaj" card: rate 20 -> 23, rounding 4 -> 2, price without VAT
    // 1.1111 -> 2.46 / 1.23 = 2.0000, each entry closed by "------".
    QVERIFY2(report.startsWith(
                 QStringLiteral("Názov karty: Čaj\r\nEAN: |85800001|\r\nSadzba DPH: 20.00 -> 23.00\r\n"
                                "Sadzba DPH nákup: 20.00 -> 23.00\r\n"
                                "Zaokrúhlenie predajných cien: 4 -> 2\r\n"
                                "Predajná cena bez DPH (Cena1): 1.1111 -> 2.0000\r\n------\r\n")),
             qPrintable(report));
    QVERIFY(!report.contains(QStringLiteral("|85800003|")));
    // The written report is opened exactly once through the shell.
    QCOMPARE(f.x.h.shell.opened, QStringList(f.report()));
}

// No goods or list rows in the central database: the job still ends Done, with 10 ending as 5 from
// the card alone.
void TestVatRates::emptyCentralListsGoOn()
{
    PriceJobFixture f(QStringLiteral("8"));
    // Without a report folder in the record, no report.
    f.x.h.fx.exec(QStringLiteral("update payments set cesta=null"));
    const int id = vatCard(f, QStringLiteral("|85800001|"), 10, QVariant());
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.cardText(id, QStringLiteral("SadzbaDPH")), QStringLiteral("5.00"));
    const QStringList informs = f.x.h.dialogs.texts(QStringLiteral("inform"));
    // Four informs; the second says the selection found no cards, the third mentions karty_dph and
    // the last is kFinal.
    QCOMPARE(informs.size(), 4);
    QCOMPARE(informs.at(1),
             QStringLiteral("Nastavenie sadzieb DPH sa spustilo, ale vyber udajov z databaz ZEF nevybral "
                            "ziadne karty (co by sa nemalo stat, ak ano, kontaktujte ZEF support)."));
    QVERIFY(informs.at(2).contains(QStringLiteral("(karty_dph)")));
    QCOMPARE(informs.at(3), kFinal);
    // With a null cesta, no report file is written or opened.
    QCOMPARE(f.x.h.shell.opened, QStringList());
    QCOMPARE(f.x.entries(), QStringList());
}

void TestVatRates::lostConnectionUndoesRatesAndRerunFinishes()
{
    // Four cards at 20, the first with tariff 19; the register gives 19 to odd and 5 to even
    // cards.
    const auto fill = [](PriceJobFixture &f) {
        for (int i = 1; i <= 4; ++i) {
            const QString code = QStringLiteral("8580000%1").arg(i);
            vatCard(f, u'|' + code + u'|', 20, i == 1 ? QVariant("19") : QVariant());
            goodsRate(f, code, i % 2 ? 19 : 5);
        }
    };
    const QString state =
        QStringLiteral("select concat(idnum,':',SadzbaDPH,'/',SadzbaDPHNakup,'/',cenapredajna1) "
                       "from SkladoveKarty00001 order by idnum");
    // An undisturbed run on its own fixture gives the end state the rerun must reach.
    PriceJobFixture whole(QStringLiteral("8"));
    fill(whole);
    QCOMPARE(whole.run().status, Status::Done);

    PriceJobFixture f(QStringLiteral("8"));
    fill(f);
    // The previous run's report stays whole until this run's replaces it.
    {
        QFile old(f.report());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stary prehlad");
    }
    // Drops the shop connection when the progress position reaches 3, mid-job.
    f.x.feedback.onStep = [&] {
        if (f.x.feedback.position == 3)
            f.killShopConnection();
    };
    // The failed run ends with the progress display hidden.
    QCOMPARE(f.run().status, Status::Failed);
    QVERIFY(!f.x.feedback.visible);
    // Nothing is left half-done, the rounding of the prices included.
    QCOMPARE(f.shop.texts(state), QStringList({"1:20.00/20.00/1.1111", "2:20.00/20.00/1.1111",
                                               "3:20.00/20.00/1.1111", "4:20.00/20.00/1.1111"}));
    // Rounding and the price with VAT are also back to 4 and 2.4560 on every card.
    QCOMPARE(f.shop.texts(QStringLiteral("select distinct concat(ZaokruhlenieCP,'/',CenaPredajSDPH1) from "
                                         "SkladoveKarty00001")),
             QStringList{QStringLiteral("4/2.4560")});
    QCOMPARE(ExportHarness::read(f.report()), QByteArray("stary prehlad"));
    // The folder holds only the old report; the failed run leaves no other file.
    QCOMPARE(f.x.entries(), QStringList(QStringLiteral("zmeny.txt")));
    // Removes the hook, so the rerun ends in the same card state as the undisturbed run.
    f.x.feedback.onStep = nullptr;
    QCOMPARE(f.run().status, Status::Done);
    QCOMPARE(f.shop.texts(state), whole.shop.texts(state));
}

// The change report is this program's own: a missing folder, a name from
// FILE_NAME_SQL that would leave CESTA or a full disk do not stop the
// maintenance. The job runs without it, logs one line and says so at the end.
void TestVatRates::reportThatCannotBeWrittenRunsWithout_data()
{
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<qint64>("capacity");
    QTest::newRow("missing folder") << false << QStringLiteral("zmeny.txt") << qint64(-1);
    // Both separators are tried: each name points at zef.ini one folder up from the report folder.
    QTest::newRow("name outside the folder") << true << QStringLiteral("..\\zef.ini") << qint64(-1);
    QTest::newRow("name with a folder") << true << QStringLiteral("../zef.ini") << qint64(-1);
    // The full-disk row is the only one with capacity 10; the others pass -1.
    QTest::newRow("full disk") << true << QStringLiteral("zmeny.txt") << qint64(10);
}

void TestVatRates::reportThatCannotBeWrittenRunsWithout()
{
    QFETCH(bool, withFolder);
    QFETCH(QString, fileName);
    QFETCH(qint64, capacity);
    PriceJobFixture f(QStringLiteral("8"), false, withFolder);
    // FILE_NAME_SQL is a select whose single value becomes the report file name; the name is bound
    // as a positional parameter.
    f.x.h.fx.execNative(QStringLiteral("UPDATE payments SET file_name_sql=?"),
                        {QStringLiteral("select '%1' from dual").arg(fileName)});
    vatCard(f, QStringLiteral("|85800001|"), 20, QStringLiteral("19"));
    const QString state = QStringLiteral(
        "select concat(ZaokruhlenieCP,'/',CenaPredajSDPH1,'/',SadzbaDPH) from SkladoveKarty00001");
    // Read before the run so the end of the test can prove the job never wrote zef.ini.
    const QByteArray ini = ExportHarness::read(f.x.h.dir.path() + QStringLiteral("/zef.ini"));

    const exports::ExportOutcome outcome = f.run(capacity);
    QCOMPARE(outcome.status, Status::Done);
    // No report, so the outcome names no target file.
    QCOMPARE(outcome.target, QString());

    // The card still changes fully without the report: rounding 2, 2.46 with VAT, tariff rate 19.
    QCOMPARE(f.shop.texts(state), QStringList{QStringLiteral("2/2.4600/19.00")});
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")), QStringList());
    const QStringList informs = f.x.h.dialogs.texts(QStringLiteral("inform"));
    // kFinal is second to last; the last inform explains that the rates were set without the
    // change report.
    QVERIFY2(informs.size() >= 2 && informs.at(informs.size() - 2) == kFinal, qPrintable(informs.join(u'|')));
    QVERIFY2(informs.last().startsWith(QStringLiteral("Prehľad zmien")) &&
                 informs.last().endsWith(QStringLiteral("Sadzby DPH sa nastavili bez prehľadu zmien.")),
             qPrintable(informs.last()));
    const QStringList local = f.x.h.localLogTexts();
    // Exactly one local log line gives the reason the report is not created.
    QCOMPARE(std::count_if(local.begin(), local.end(),
                           [](const QString &line) {
                               return line.startsWith(
                                   QStringLiteral("Zmena sadzieb DPH - prehlad zmien sa nevytvori: "));
                           }),
             1);
    QCOMPARE(f.x.h.shell.opened, QStringList());
    if (withFolder)
        QCOMPARE(f.x.entries(), QStringList());
    QCOMPARE(ExportHarness::read(f.x.h.dir.path() + QStringLiteral("/zef.ini")), ini);
}

QTEST_GUILESS_MAIN(TestVatRates)
#include "tst_vatrates.moc"
