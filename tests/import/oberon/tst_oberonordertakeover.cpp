// Prefilling the working order from an Oberon order document and from the
// stock cards marked in Oberon, with a real MariaDB server as Oberon.

#include "../ImportHarness.h"

#include "import/OberonOrderTakeover.h"
#include "shopdb/ShopDb.h"
#include "support/OberonDatabase.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The same partner that ImportHarness creates.
constexpr int kPartner = 11111;
// Exact question texts; tests compare the confirm dialogs against them in order.
const QString kTakeDocument =
    QStringLiteral("Prajete si načítať položky z objednávok v systéme AVU/Oberon ?");
const QString kTakeMarked =
    QStringLiteral("Prajete si vytvoriť objednávku tovaru z označených tovarov v systéme AVU/Oberon ?");
const QString kEmptyFirst =
    QStringLiteral("Mám vymazať už doteraz vložené položky v rozpracovanej objednávke ?");

} // namespace

// init gives every test function a fresh harness and a fresh external database. listed and
// refreshed record what the chooser was given and how often the refresh callback ran.
class TestOberonOrderTakeover : public QObject {
    Q_OBJECT

    std::unique_ptr<ImportHarness> h;
    std::unique_ptr<OberonDatabase> oberon;
    // Filled only when the chooser callback runs.
    QList<OberonDocument> listed; // what the chooser was shown
    int refreshed = 0;

    // Creates card kodId, with its number as code, and adds each barcode to it.
    void addGoods(int kodId, const QStringList &barcodes)
    {
        h->fx.addCard(kodId, QString::number(kodId), QStringLiteral("Tovar %1").arg(kodId));
        for (const QString &ean : barcodes)
            h->fx.addBarcode(kodId, ean);
    }
    // Writes a working-order row straight into obj, the table that workingOrder reads back.
    void addWorkingItem(int id, int kodId, int pocet)
    {
        h->fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet) VALUES (?, ?, ?, ?)"),
                         {kPartner, id, kodId, pocet});
    }
    // A line of a pending CSV import, counted by ImportHarness::pending.
    void addPendingCsvLine(const QString &intKod, int pocet)
    {
        h->fx.execNative(QStringLiteral("INSERT INTO objimport (int_kod, pocet, partner) VALUES (?, ?, ?)"),
                         {intKod, pocet, kPartner});
    }
    // The partner's barcode buffer as "ean:pocet" sorted by ean, showing what a takeover collected
    // before matching cards.
    QStringList barcodeLines()
    {
        QStringList lines;
        const SqlRows rows =
            h->fx.query(QStringLiteral("select ean, pocet from objimportean where partner=:p order by ean"),
                        {{QStringLiteral("p"), kPartner}});
        for (int i = 0; i < rows.count(); ++i)
            lines << rows.text(i, 0) + u':' + rows.text(i, 1);
        return lines;
    }

    // Takes over the document with the given cislo (none: the chooser is closed).
    void takeDocument(const QString &cislo, bool emptyFirst = true)
    {
        // The answers are used in order: yes to the start question, then emptyFirst to the
        // emptying question.
        h->dialogs.answerConfirm(true).answerConfirm(emptyFirst);
        OberonOrderTakeover takeover(h->services, h->window);
        // The chooser stores the list and returns the idnum of the document whose cislo matches,
        // or nullopt as if closed; the second callback counts refreshes.
        takeover.BT_IMG_NacitajOberonObjClick(
            [&](const QList<OberonDocument> &documents) -> std::optional<qint64> {
                listed = documents;
                for (const OberonDocument &d : documents)
                    if (d.cislo == cislo)
                        return d.idnum;
                return std::nullopt;
            },
            [this] { ++refreshed; });
    }
    void takeMarked(bool emptyFirst = true)
    {
        h->dialogs.answerConfirm(true).answerConfirm(emptyFirst);
        OberonOrderTakeover(h->services, h->window).BT_IMG_NacitajOberonOznaceneClick([this] {
            ++refreshed;
        });
    }
    // The supplier name is built from cislo, and the date is day of March at 8:00; the day sets
    // the listing order, newest first.
    int addDocument(OberonDatabase::Document kind, const QString &cislo,
                    const QList<OberonDatabase::DocumentLine> &lines, int day = 1)
    {
        return oberon->addDocument(kind, cislo, QStringLiteral("Dodávateľ ") + cislo,
                                   QDateTime(QDate(2025, 3, day), QTime(8, 0)), lines);
    }

private slots:
    // ExternalDB_Use "1" opens the way for most tests; notConnectedToOberon sets other values.
    void init()
    {
        h = std::make_unique<ImportHarness>();
        oberon = std::make_unique<OberonDatabase>();
        oberon->writeShopParams(h->fx, kPartner);
        h->fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), kPartner);
        listed.clear();
        refreshed = 0;
    }
    void cleanup()
    {
        h.reset();
        oberon.reset();
    }

    void documentBecomesTheWorkingOrder()
    {
        addGoods(1, {QStringLiteral("8580000000011")});
        addGoods(2, {QStringLiteral("8580000000022"), QStringLiteral("8580000000023")});
        // Documents on days 1, 3 and 2: OP-2 has five lines and is the newest; OP-1 has none.
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"), {}, 1);
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-2"),
                    {{QStringLiteral("8580000000011"), 2},
                     {QStringLiteral("8580000000022"), 1},
                     {QStringLiteral("85 80AB"), 4},
                     {QStringLiteral("8580000000011"), 3},
                     {QStringLiteral("8580000000023"), 4}},
                    3);
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-3"), {{QStringLiteral("1"), 1}}, 2);

        takeDocument(QStringLiteral("OP-2"));

        // Newest first, each with its number of lines.
        QStringList shown;
        // cislo, nazov and line count joined by bars.
        for (const OberonDocument &d : listed)
            shown << QStringLiteral("%1|%2|%3").arg(d.cislo, d.nazov).arg(d.PocetPoloziek);
        QCOMPARE(shown, (QStringList{QStringLiteral("OP-2|Dodávateľ OP-2|5"),
                                     QStringLiteral("OP-3|Dodávateľ OP-3|1"),
                                     QStringLiteral("OP-1|Dodávateľ OP-1|0")}));
        // 2 + 3 of one barcode give 5; two barcodes of card 2 add up; the
        // barcode with letters and spaces is unknown and drops out.
        QCOMPARE(barcodeLines(),
                 (QStringList{QStringLiteral("85 80AB:4"), QStringLiteral("8580000000011:5"),
                              QStringLiteral("8580000000022:1"), QStringLiteral("8580000000023:4")}));
        // Only known barcodes reach the working order, so the unknown one's 4 stays in the buffer
        // and is lost here.
        QCOMPARE(h->workingOrder(kPartner), (QStringList{QStringLiteral("1:5"), QStringLiteral("2:5")}));
        // Taking a document empties the pending CSV import.
        QCOMPARE(h->pending(), 0);
        QVERIFY(!h->state.VkladanieTovaruDoObjednavkyZKalkulacie);
        // One refresh after a successful takeover, and no inform dialog.
        QCOMPARE(refreshed, 1);
        QCOMPARE(h->dialogs.texts(QStringLiteral("confirm")), (QStringList{kTakeDocument, kEmptyFirst}));
        QVERIFY(h->dialogs.texts(QStringLiteral("inform")).isEmpty());
    }

    // OberonImpTypObj "2" lists issued documents; "1" and any other value, even "02", list
    // received ones.
    void documentTablesByOberonImpTypObj_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("cislo");
        QTest::newRow("2: issued orders") << "2"
                                          << "OV-1";
        QTest::newRow("1: received orders") << "1"
                                            << "OP-1";
        QTest::newRow("other: received orders") << "02"
                                                << "OP-1";
    }
    void documentTablesByOberonImpTypObj()
    {
        QFETCH(QString, typ);
        QFETCH(QString, cislo);
        h->fx.setIni(QStringLiteral("OberonImpTypObj"), typ, kPartner);
        addGoods(1, {QStringLiteral("8580000000011")});
        addGoods(2, {QStringLiteral("8580000000022")});
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                    {{QStringLiteral("8580000000011"), 1}});
        addDocument(OberonDatabase::Document::Vydane, QStringLiteral("OV-1"),
                    {{QStringLiteral("8580000000022"), 2}});

        takeDocument(cislo);

        // Only the selected table's single document is listed.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().cislo, cislo);
        QCOMPARE(h->workingOrder(kPartner),
                 QStringList{cislo == QLatin1String("OV-1") ? QStringLiteral("2:2") : QStringLiteral("1:1")});
    }

    // Sets up state in three places, a working order of 9:7, a pending CSV line and a buffered
    // barcode 111, to show that a refused document changes none of them.
    void fractionalQuantityIsRefusedAndLeavesNothing()
    {
        addGoods(1, {QStringLiteral("8580000000011")});
        addGoods(9, {});
        addWorkingItem(1, 9, 7);
        addPendingCsvLine(QStringLiteral("9"), 3);
        h->fx.execNative(
            QStringLiteral("INSERT INTO objimportean (ean, pocet, partner) VALUES ('111', 1, ?)"),
            {kPartner});
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                    {{QStringLiteral("8580000000011"), QStringLiteral("2.5")}});

        try {
            takeDocument(QStringLiteral("OP-1"));
            // Reached only if the takeover did not throw.
            QFAIL("2.5 pieces were taken");
        } catch (const Error &e) {
            // Not the CSV import's "import zostal rozpracovaný": the takeover
            // was undone and the earlier pending import is what remains.
            QCOMPARE(e.message(),
                     QStringLiteral("Riadok 1 dokladu z Oberonu (EAN 8580000000011) má množstvo 2,5, ktoré "
                                    "nie je celé číslo od 0 do 999999. Doklad sa neprevzal; objednávka ani "
                                    "rozpracovaný import sa nezmenili."));
        }
        // All three stay exactly as they were set up.
        QCOMPARE(h->workingOrder(kPartner), QStringList{QStringLiteral("9:7")});
        QCOMPARE(h->pending(), 1);
        QCOMPARE(barcodeLines(), QStringList{QStringLiteral("111:1")});
        QVERIFY(!h->state.VkladanieTovaruDoObjednavkyZKalkulacie);
    }

    void emptyingQuestion_data()
    {
        QTest::addColumn<bool>("emptyFirst");
        QTest::addColumn<QStringList>("order");
        // Yes leaves only the document's card 1 at 5.
        QTest::newRow("yes: Oberon's goods only") << true << QStringList{QStringLiteral("1:5")};
        // Items of the same card get the quantity from Oberon.
        QTest::newRow("no: other items stay")
            << false << QStringList{QStringLiteral("1:5"), QStringLiteral("9:7")};
    }
    // The order holds card 9 at 7 and card 1 at 1, and the document brings card 1 at 5. Either
    // answer gives card 1 the document's 5, not 1 + 5 = 6.
    void emptyingQuestion()
    {
        QFETCH(bool, emptyFirst);
        addGoods(1, {QStringLiteral("8580000000011")});
        addGoods(9, {});
        addWorkingItem(1, 9, 7);
        addWorkingItem(2, 1, 1);
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                    {{QStringLiteral("8580000000011"), 5}});

        takeDocument(QStringLiteral("OP-1"), emptyFirst);

        // Compared against the "order" column of the current row.
        QTEST(h->workingOrder(kPartner), "order");
    }

    void quantitiesAreTakenInPieces()
    {
        // Where typed quantities count in packages, Oberon's count in pieces:
        // 12 pieces of goods sold by packages of 6 stay 12, not 72.
        h->fx.setIni(QStringLiteral("PocetKsZadanimVB"), QStringLiteral("1"), kPartner);
        h->fx.addCard(3, QStringLiteral("3"), QStringLiteral("Voda 6x"), 6, 1);
        h->fx.addBarcode(3, QStringLiteral("8580000000033"));
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                    {{QStringLiteral("8580000000033"), 12}});

        takeDocument(QStringLiteral("OP-1"));

        QCOMPARE(h->workingOrder(kPartner), QStringList{QStringLiteral("3:12")});
        QVERIFY(!h->state.VkladanieTovaruDoObjednavkyZKalkulacie);
    }

    void closingTheChooserChangesNothing()
    {
        addGoods(9, {});
        addWorkingItem(1, 9, 7);
        addPendingCsvLine(QStringLiteral("9"), 3);
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"), {{QStringLiteral("1"), 1}});

        takeDocument(QString()); // "Zatvoriť" or Esc, after Yes to emptying

        // The chooser was shown with its one document, yet closing it changes nothing and skips
        // the refresh, even after yes to emptying.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(h->workingOrder(kPartner), QStringList{QStringLiteral("9:7")});
        QCOMPARE(h->pending(), 1);
        QCOMPARE(refreshed, 0);
    }

    // The pending line for card 9 is dropped, not merged: only card 1 ends up in the order.
    void pendingCsvImportIsReplaced()
    {
        addGoods(1, {QStringLiteral("8580000000011")});
        addGoods(9, {});
        addPendingCsvLine(QStringLiteral("9"), 3);
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                    {{QStringLiteral("8580000000011"), 2}});

        takeDocument(QStringLiteral("OP-1"));

        QCOMPARE(h->workingOrder(kPartner), QStringList{QStringLiteral("1:2")});
        QCOMPARE(h->pending(), 0);
    }

    void oberonLostAfterListing()
    {
        addGoods(1, {QStringLiteral("8580000000011")});
        addGoods(9, {});
        addWorkingItem(1, 9, 7);
        addPendingCsvLine(QStringLiteral("9"), 3);
        addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-1"),
                    {{QStringLiteral("8580000000011"), 2}});

        // Answers are queued here because this test passes its own chooser and no refresh
        // callback.
        h->dialogs.answerConfirm(true).answerConfirm(true);
        OberonOrderTakeover takeover(h->services, h->window);
        takeover.BT_IMG_NacitajOberonObjClick(
            [&](const QList<OberonDocument> &documents) -> std::optional<qint64> {
                // The shop's server goes away while the person chooses.
                const QVariant session =
                    h->shopDb.DB_Connect_External.value(QStringLiteral("select connection_id()"));
                // Kills the shop's external session from another connection, so the reads after
                // the choice fail.
                oberon->exec(QStringLiteral("kill ") + session.toString());
                return documents.first().idnum;
            });

        // Exactly one error, saying the load failed and that the order and the import are
        // unchanged, which the two checks after it confirm.
        const QStringList errors = h->dialogs.texts(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(
            errors.first().startsWith(QStringLiteral("Zo systému AVU/Oberon sa nepodarilo načítať údaje: ")),
            qPrintable(errors.first()));
        QVERIFY(errors.first().endsWith(QStringLiteral("Rozpracovaná objednávka ani import sa nezmenili.")));
        QCOMPARE(h->workingOrder(kPartner), QStringList{QStringLiteral("9:7")});
        QCOMPARE(h->pending(), 1);
    }

    void markedCards_data()
    {
        QTest::addColumn<QString>("storedEan");
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<QString>("obsluha");
        QTest::addColumn<bool>("taken");
        // Row names give the length of storedEan with its bars: 7, 10 and 15 are taken; 6, 8, 9
        // and 16 are not; a value holding two barred codes is taken. With no operator set, a mark
        // containing "1" counts. With an operator, the mark must name that operator, also among
        // comma-separated names or with a quote in it.
        QTest::newRow("length 7") << "|12345|" << QVariant("1") << "" << true;
        QTest::newRow("length 6") << "|1234|" << QVariant("1") << "" << false;
        QTest::newRow("length 8") << "|123456|" << QVariant("1") << "" << false;
        QTest::newRow("length 9") << "|1234567|" << QVariant("1") << "" << false;
        QTest::newRow("length 10") << "|12345678|" << QVariant("1") << "" << true;
        QTest::newRow("length 15") << "|8580000000011|" << QVariant("1") << "" << true;
        QTest::newRow("length 16") << "|85800000000112|" << QVariant("1") << "" << false;
        QTest::newRow("two codes") << "|12345||6789|" << QVariant("1") << "" << true;
        QTest::newRow("empty mark: 1 inside") << "|8580000000011|" << QVariant("x1y") << "" << true;
        QTest::newRow("empty mark: other mark") << "|8580000000011|" << QVariant("2") << "" << false;
        QTest::newRow("not marked") << "|8580000000011|" << QVariant() << "" << false;
        QTest::newRow("operator's mark") << "|8580000000011|" << QVariant("AB,CD") << "CD" << true;
        QTest::newRow("another operator") << "|8580000000011|" << QVariant("AB") << "CD" << false;
        QTest::newRow("quote in the mark") << "|8580000000011|" << QVariant("O'N") << "O'N" << true;
    }
    void markedCards()
    {
        QFETCH(QString, storedEan);
        QFETCH(QVariant, selected);
        QFETCH(QString, obsluha);
        QFETCH(bool, taken);
        h->fx.setIni(QStringLiteral("ExternalDB_Obsluha"), obsluha, kPartner);
        // Only the outer bars are removed, so for two codes the whole text "12345||6789" becomes
        // the card's barcode and the expected buffered ean.
        const QString inner = storedEan.mid(1, storedEan.size() - 2);
        addGoods(1, {inner});
        OberonDatabase::StockCard card;
        card.ean = storedEan;
        card.selected = selected;
        oberon->addCard(card);
        // An unmarked card with the same ean must add nothing, so a taken row still counts 1.
        OberonDatabase::StockCard unmarked;
        unmarked.ean = storedEan;
        oberon->addCard(unmarked);

        takeMarked();

        QCOMPARE(barcodeLines(), taken ? QStringList{inner + QStringLiteral(":1")} : QStringList());
        QCOMPARE(h->workingOrder(kPartner), taken ? QStringList{QStringLiteral("1:1")} : QStringList());
        // Both questions are asked in every row, whether or not anything is taken.
        QCOMPARE(h->dialogs.texts(QStringLiteral("confirm")), (QStringList{kTakeMarked, kEmptyFirst}));
    }

    void warehouseSuffixThatIsNotDigits_data()
    {
        QTest::addColumn<QString>("sklad");
        // A warehouse suffix with letters, or an empty one, is refused with an error naming
        // ExternalDB_Sklad.
        QTest::newRow("letters") << "00001 or 1=1";
        QTest::newRow("empty") << "";
    }
    void warehouseSuffixThatIsNotDigits()
    {
        QFETCH(QString, sklad);
        h->fx.setIni(QStringLiteral("ExternalDB_Sklad"), sklad, kPartner);
        addGoods(9, {});
        addWorkingItem(1, 9, 7);

        takeMarked();

        const QStringList errors = h->dialogs.texts(QStringLiteral("error"));
        // The last error is checked, since more than one may be shown.
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.last().contains(QStringLiteral("ExternalDB_Sklad")), qPrintable(errors.last()));
        QCOMPARE(h->workingOrder(kPartner), QStringList{QStringLiteral("9:7")});
        // The order stays 9:7 and no refresh runs.
        QCOMPARE(refreshed, 0);
    }

    void notConnectedToOberon_data()
    {
        QTest::addColumn<bool>("document");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("shown");
        // Use "0" refuses with an inform text that differs between the two buttons, "ZEF support"
        // against "support"; empty and "00" go on to the start question.
        QTest::newRow("document, 0")
            << true << "0"
            << "inform: Aplikácia ZEF Objednávanie nie je systémovo prepojená so systémom AVU/Oberon. "
               "Kontaktujte prosím ZEF support na nastavenie daného prepojenia.";
        QTest::newRow("marked, 0") << false << "0"
                                   << "inform: Aplikácia ZEF Objednávanie nie je systémovo prepojená so "
                                      "systémom AVU/Oberon. Kontaktujte prosím support na nastavenie daného "
                                      "prepojenia.";
        QTest::newRow("document, empty")
            << true << "" << QString(QStringLiteral("confirm: ") + kTakeDocument);
        QTest::newRow("marked, 00") << false << "00" << QString(QStringLiteral("confirm: ") + kTakeMarked);
    }
    void notConnectedToOberon()
    {
        QFETCH(bool, document);
        QFETCH(QString, use);
        QFETCH(QString, shown);
        h->fx.setIni(QStringLiteral("ExternalDB_Use"), use, kPartner);
        // The start question is answered no, so nothing runs past it.
        h->dialogs.answerConfirm(false);
        OberonOrderTakeover takeover(h->services, h->window);
        if (document)
            takeover.BT_IMG_NacitajOberonObjClick([](const QList<OberonDocument> &) { return std::nullopt; });
        else
            takeover.BT_IMG_NacitajOberonOznaceneClick();
        QCOMPARE(h->dialogs.shown, QStringList{shown});
        // Neither a refusal nor a declined question leaves the external connection open.
        QVERIFY(!h->shopDb.DB_Connect_External.isOpen());
    }

    void nothingStartsWhileAnImportRuns()
    {
        // A guard-only FeedbackRun on the same window stands for a running import: while it lives,
        // both buttons return without any dialog.
        const FeedbackRun csvImport(h->window, FeedbackRun::GuardOnly);
        OberonOrderTakeover takeover(h->services, h->window);
        takeover.BT_IMG_NacitajOberonObjClick([](const QList<OberonDocument> &) { return std::nullopt; });
        takeover.BT_IMG_NacitajOberonOznaceneClick();
        QVERIFY(h->dialogs.shown.isEmpty());
    }

    void quantitiesAsNumbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("number");
        // The text 5.000 becomes qint64 5, a double 2.5 stays a double, the text 2.5000 becomes
        // the double 2.5, and NULL stays NULL.
        QTest::newRow("high precision 5.000") << QVariant(QStringLiteral("5.000")) << QVariant(qint64(5));
        QTest::newRow("double 2.5") << QVariant(2.5) << QVariant(2.5);
        QTest::newRow("text 2.5000") << QVariant(QStringLiteral("2.5000")) << QVariant(2.5);
        QTest::newRow("NULL") << QVariant() << QVariant();
    }
    void quantitiesAsNumbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, number);
        const QVariant result = oberonQuantity(value);
        // The types are compared as well as the values, so 5 must not come back as a double.
        QCOMPARE(result.typeId(), number.typeId());
        QCOMPARE(result, number);
    }
};

QTEST_GUILESS_MAIN(TestOberonOrderTakeover)
#include "tst_oberonordertakeover.moc"
