/*
 * These tests cover OberonCardCreation::ZalozitSkladovuKartuVOberone, which completes the page's
 * CardFields in place and writes a stock card into the shop database that OberonDatabase sets up.
 * init switches ExternalDB_Use on for partner 7. start() then creates the shop database, writes
 * the shop parameters and sets the next stock card id to 100, so every test that expects a write
 * calls start() first. Tests check the returned Outcome, the dialog texts, the rows read through
 * cardsWithCode(), and how the CardFields passed by reference were changed.
 */
#include "cards/OberonCardCreation.h"
#include "support/OberonDatabase.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// This name is used only to read Katalog and NazovDodavatel in addsMissingColumns.
const QString kTable = QStringLiteral("SkladoveKarty00001");
const QString kCreated =
    QStringLiteral("inform: Vami zadaná skladová karta sa vložila do systému AVU/Oberon.");

// These are the fields as the page shows them before the press. Tests compare f with a fresh call
// to shown() to detect any change made to it.
CardFields shown()
{
    CardFields f;
    f.nazov = QStringLiteral("Horalky 'Kakao'");
    f.ean = QStringLiteral("8581234567890");
    f.mj = QStringLiteral("ks");
    f.dph = QStringLiteral("20");
    f.cena = QStringLiteral("0.89");
    f.dodKod = QStringLiteral("55123");
    f.jcMj = QStringLiteral("kg");
    f.jcKoeficient = QStringLiteral("0,05");
    return f;
}

} // namespace

// Creating the register page's card in Oberon, on a real MariaDB server.
class TestOberonCardCreation : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;
    std::unique_ptr<OberonDatabase> oberon;

    // The EAN column holds codes between bars, so in the pipe-joined text it shows as
    // "||8581234567890||". Ordering by idnum keeps a pre-existing card ahead of newly created
    // ones.
    QStringList cardsWithCode()
    {
        return oberon->texts(
            QStringLiteral("select concat_ws('|', Nazov, EAN, KP, PokladnaKodPolozky, "
                           "CenaPredajSDPH1, CenaPredajna1, MJVaha, MJ_PorovnanieCenyKoeficient) "
                           "from SkladoveKarty00001 where TypKarty=0 order by idnum"));
    }

    // Options let a test drop columns from the stock card table before the creation runs.
    void start(OberonDatabase::Options options = {})
    {
        oberon = std::make_unique<OberonDatabase>(options);
        oberon->writeShopParams(h->fx, 7);
        oberon->setNewIDSkladKarty(100);
    }

private slots:
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        h->state.Partner = QStringLiteral("7");
        h->fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), 7);
    }
    void cleanup()
    {
        h.reset();
        oberon.reset();
    }

    void createsCompletedCard()
    {
        start();
        OberonCardCreation creation(h->services);
        CardFields f = shown();
        QCOMPARE(creation.ZalozitSkladovuKartuVOberone(f), OberonCardCreation::Outcome::Done);
        QCOMPARE(h->dialogs.shown, QStringList{kCreated});
        // KP takes dodKod 55123, and PokladnaKodPolozky takes the new id 100 padded to "00000100"
        // because no item code was given. The net price is 0.89 / 1.20 = 0.74166…, which is stored
        // as 0.7417.
        QCOMPARE(cardsWithCode(), QStringList{QStringLiteral("Horalky *Kakao*||8581234567890||55123|00000100|"
                                                             "0.8900|0.7417|0.0000|0.0500")});
        // The page shows the fields as completed for Oberon; the name's
        // apostrophes are replaced only in what was sent.
        CardFields completed = shown();
        // After completion the EAN sits between bars, the price uses a comma ("0,89"), the
        // coefficient uses a point, and weight and purchase are filled with "0".
        completed.ean = QStringLiteral("|8581234567890|");
        completed.cena = QStringLiteral("0,89");
        completed.jcKoeficient = QStringLiteral("0.05");
        completed.hmotnost = QStringLiteral("0");
        completed.nakup = QStringLiteral("0");
        QCOMPARE(f, completed);
        // Each creation records a start line in the local log.
        QVERIFY(h->localLogTexts().contains(QStringLiteral("Start: Zakladam kartu z ZEF Ciselnika")));
    }

    void emptyPriceGivesZero()
    {
        // An empty price is stored as 0.0000 in both price columns. The given item code 123
        // becomes PokladnaKodPolozky in place of the generated id, and the empty EAN leaves an
        // empty segment.
        start();
        CardFields f = shown();
        f.cena.clear();
        f.ean.clear();
        f.kodPolozky = QStringLiteral("123");
        OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f);
        QCOMPARE(cardsWithCode(),
                 QStringList{QStringLiteral("Horalky *Kakao*||55123|123|0.0000|0.0000|0.0000|0.0500")});
    }

    void alreadyInOberon_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("message");
        QTest::newRow("barcode inside a code list")
            << "8581234567890"
            << ""
            << "inform: Tovar s danym ean kodom uz mate v zozname skladovych kariet pod nazvom: Oberonova";
        QTest::newRow("item code")
            << ""
            << "777"
            << "inform: Tovar s danym kodom polozky uz mate v zozname skladovych kariet pod "
               "nazvom: Oberonova";
    }
    void alreadyInOberon()
    {
        QFETCH(QString, ean);
        QFETCH(QString, kod);
        QFETCH(QString, message);
        start();
        OberonDatabase::StockCard existing;
        existing.nazov = QStringLiteral("Oberonova");
        // The existing card lists two EANs. The page's EAN matches only the second one, so the
        // lookup searches the whole list.
        existing.ean = OberonDatabase::eanList({QStringLiteral("111"), QStringLiteral("8581234567890")});
        existing.pokladnaKodPolozky = QStringLiteral("777");
        oberon->addCard(existing);
        CardFields f = shown();
        f.ean = ean;
        f.kodPolozky = kod;
        // Oberon's own card is told before this card's values are checked.
        f.dph.clear();
        // Done is returned even though nothing was written, because the existing card was
        // reported. The single row counted afterwards is that pre-existing card.
        QCOMPARE(OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f),
                 OberonCardCreation::Outcome::Done);
        QCOMPARE(h->dialogs.shown, QStringList{message});
        QCOMPARE(cardsWithCode().size(), 1);
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<QString>("dph");
        QTest::addColumn<QString>("cena");
        QTest::addColumn<QString>("message");
        QTest::newRow("no VAT") << ""
                                << "1"
                                << "inform: Sadzba DPH novej karty musí byť celé číslo: ";
        QTest::newRow("price as text") << "20"
                                       << "lacno"
                                       << "inform: Predajná cena novej karty nie je číslo: lacno";
    }
    void badInputWritesNothing()
    {
        QFETCH(QString, dph);
        QFETCH(QString, cena);
        start();
        CardFields f = shown();
        f.dph = dph;
        f.cena = cena;
        QCOMPARE(OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f),
                 OberonCardCreation::Outcome::Refused);
        // QTEST compares the first shown message with the current row's "message" column.
        QTEST(h->dialogs.shown.value(0), "message");
        // The EAN was already wrapped in bars before the refusal, so completion happens before the
        // values are checked.
        QCOMPARE(f.ean, QStringLiteral("|8581234567890|"));
        QVERIFY(cardsWithCode().isEmpty());
        // A refused card leaves NewIDSkladKarty at 100, so no id is used up.
        QCOMPARE(oberon->value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt(), 100);
    }

    // The page keeps the completed fields after a refusal: pressed again
    // with the value mended, the card gets its barcode between one pair of bars.
    void secondPressAfterARefusal()
    {
        start();
        CardFields f = shown();
        f.dph.clear();
        QCOMPARE(OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f),
                 OberonCardCreation::Outcome::Refused);
        f.dph = shown().dph;
        QCOMPARE(OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f),
                 OberonCardCreation::Outcome::Done);
        QCOMPARE(f.ean, QStringLiteral("|8581234567890|"));
        // Section 1 to 3 of the row is the EAN column with its bars. A single pair shows that the
        // already wrapped EAN was not wrapped again on the second press.
        QCOMPARE(cardsWithCode().value(0).section(u'|', 1, 3), QStringLiteral("|8581234567890|"));
    }

    // An older database without Katalog and NazovDodavatel gets them first.
    void addsMissingColumns()
    {
        OberonDatabase::Options options;
        options.katalog = false;
        options.nazovDodavatel = false;
        start(options);
        CardFields f = shown();
        OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f);
        QCOMPARE(h->dialogs.shown, QStringList{kCreated});
        // Once the columns are added, Katalog receives dodKod 55123 and NazovDodavatel a fixed
        // text.
        QCOMPARE(
            oberon->texts(QStringLiteral("select concat_ws('|', Katalog, NazovDodavatel) from ") + kTable),
            QStringList{QStringLiteral("55123|ZEF Objednávanie - Automat")});
    }

    void unreachableShopKeepsPage()
    {
        // start() is not called here, so no shop database is set up for the MYSQL type and the
        // call ends as NotConnected.
        h->fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"), 7);
        CardFields f = shown();
        QCOMPARE(OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f),
                 OberonCardCreation::Outcome::NotConnected);
        // The page's fields come back unchanged, with no bars added to the EAN.
        QCOMPARE(f, shown());
    }

    // The link is read at the press: switched off, nothing is tried and the
    // page keeps its card.
    void linkOffSaysSoAndKeepsPage()
    {
        start();
        // The link is switched off after start(), so only the setting read at the press decides
        // the result.
        h->fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("0"), 7);
        CardFields f = shown();
        QCOMPARE(OberonCardCreation(h->services).ZalozitSkladovuKartuVOberone(f),
                 OberonCardCreation::Outcome::NotConnected);
        QCOMPARE(f, shown());
        // texts("inform") returns the message without its "inform: " prefix.
        QCOMPARE(h->dialogs.texts(QStringLiteral("inform")),
                 QStringList(QStringLiteral("Prepojenie na informačný systém predajne je vypnuté, kartu v "
                                            "Oberone nie je možné založiť.")));
        QCOMPARE(cardsWithCode(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestOberonCardCreation)
#include "tst_oberoncardcreation.moc"
