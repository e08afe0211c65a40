/*
 * Tests that VlozenieNovejKartyDoOberonu writes one new stock card into a real Oberon database on
 * MariaDB. Each test function gets its own ServicesFixture and OberonDatabase from init(), opens
 * the external connection to that database, and sets a fixed clock. A test builds a NewOberonCard
 * from plainCard(), changes a few fields and inserts it, then reads single columns back through
 * column(). The tests pin down how the card's numbers and codes come from the NewIDSkladKarty
 * counter in SkladMain, the net price, the spirits and packaging fields, refusal of bad input, and
 * rollback on a failure. The last test checks loadCardCreationSettings and what it writes to the
 * logs.
 */
#include "platform/sql/DbError.h"
#include "shopdb/CardCreationSettings.h"
#include "shopdb/OberonCardInsert.h"
#include "shopdb/ShopDb.h"
#include "support/OberonDatabase.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Card table of warehouse 00001, the default in settingsFor(); every read in these tests goes
// here, so a test that picks another warehouse would read an empty table.
const QString kTable = QStringLiteral("SkladoveKarty00001");

// Prices use a decimal comma, and the expected values in everyColumnAndDefault and netPrice are
// worked out from these exact fields.
NewOberonCard plainCard()
{
    NewOberonCard card;
    card.nazov = QStringLiteral("Mlieko 1l");
    card.DPH = QStringLiteral("10");
    card.MJ = QStringLiteral("ks");
    card.EAN = QStringLiteral("|8581234567890|");
    card.KatalogoveCislo = QStringLiteral("12345");
    card.MJ_Vaha = QStringLiteral("1000");
    card.MJ_PorovnanieCeny = QStringLiteral("l");
    card.MJ_Koeficient = QStringLiteral("1");
    card.Cena = QStringLiteral("12,10");
    card.NakupnaCena = QStringLiteral("8,5");
    return card;
}

CardCreationSettings settingsFor(const QString &sklad = QStringLiteral("00001"))
{
    CardCreationSettings settings;
    settings.INI_ExternalDB_Sklad = sklad;
    return settings;
}

} // namespace

// Writing one new stock card into Oberon, on a real MariaDB server.
class TestOberonCardInsert : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;
    std::unique_ptr<OberonDatabase> oberon;

    // Reads one column of the card whose idnum is given, as text. The name is spliced into the
    // SQL, so it may also be an expression such as date_format(...). QStringList::value(0) yields
    // an empty string when no row matches.
    QString column(int idnum, const QString &name)
    {
        return oberon
            ->texts(QStringLiteral("select %1 from %2 where idnum=:n").arg(name, kTable),
                    {{QStringLiteral("n"), idnum}})
            .value(0);
    }
    // Number of rows in the card table; used to prove that a refused or failed insert left nothing
    // behind.
    int cardCount() { return oberon->value(QStringLiteral("select count(*) from ") + kTable).toInt(); }
    // Current value of the counter that hands out the next card number.
    int counter() { return oberon->value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt(); }

private slots:
    // Qt Test runs this before each test function, so every test starts with a fresh database and
    // fixture.
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        oberon = std::make_unique<OberonDatabase>();
        // Text columns show the values exactly as the program writes them.
        for (const char *name :
             {"CenaPredajna1", "CenaPredajSDPH1", "CenaObstar", "MJ_PorovnanieCenyKoeficient",
              "LiehObjemPercento", "LiehObjemLitre", "LiehOznamenie"})
            oberon->setColumnType(kTable, QString::fromLatin1(name), QStringLiteral("VARCHAR(50)"));
        // The card insert uses this external connection, so every test fails here if the database
        // cannot be reached.
        QVERIFY(h->shopDb.DB_Connect_External.open(oberon->login()));
        // Fixed clock, so everyColumnAndDefault can compare DatumZavedenia to an exact value.
        h->fx.clock().setNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    }
    void cleanup()
    {
        // The fixture holding the open external connection is dropped before the database it
        // points at.
        h.reset();
        oberon.reset();
    }

    void numbersAndCodes_data()
    {
        QTest::addColumn<int>("counterValue");
        QTest::addColumn<QString>("idNumSkladSetting");
        QTest::addColumn<QString>("kodPolozky");
        QTest::addColumn<QString>("expectedCislo");
        QTest::addColumn<QString>("expectedKod");
        QTest::addColumn<QString>("expectedIdNumSklad");

        // Counter 1234: Cislo is "AVU" plus the number zero-padded to five digits (01234), and the
        // item code is the number zero-padded to eight digits (00001234). With no IDNumSklad
        // setting, IDNumSklad is 1.
        QTest::newRow("N 1234, code from number, warehouse 1") << 1234 << ""
                                                               << ""
                                                               << "AVU01234"
                                                               << "00001234"
                                                               << "1";
        // Counter 123456 has six digits; Cislo keeps only the last five (23456), while the
        // eight-digit code keeps all of them (00123456).
        QTest::newRow("N 123456 keeps the last five in Cislo") << 123456 << ""
                                                               << ""
                                                               << "AVU23456"
                                                               << "00123456"
                                                               << "1";
        // A given item code and IDNumSklad setting are written as they are; Cislo still comes from
        // the counter (77 gives AVU00077).
        QTest::newRow("given item code and IDNumSklad") << 77 << "3"
                                                        << "4711"
                                                        << "AVU00077"
                                                        << "4711"
                                                        << "3";
    }
    void numbersAndCodes()
    {
        QFETCH(int, counterValue);
        QFETCH(QString, idNumSkladSetting);
        QFETCH(QString, kodPolozky);
        oberon->setNewIDSkladKarty(counterValue);
        CardCreationSettings settings = settingsFor();
        settings.INI_ExternalDB_IdNumSklad = idNumSkladSetting;
        NewOberonCard card = plainCard();
        card.KodPolozky = kodPolozky;

        // Returns the number taken from the counter, which is also the new card's idnum.
        const int n = VlozenieNovejKartyDoOberonu(h->services, settings, card);

        QCOMPARE(n, counterValue);
        QCOMPARE(column(n, "id"), QString::number(n));
        QTEST(column(n, "Cislo"), "expectedCislo");
        QTEST(column(n, "PokladnaKodPolozky"), "expectedKod");
        QTEST(column(n, "IDNumSklad"), "expectedIdNumSklad");
        // The counter is moved one past the number used, so the next card gets the following
        // number.
        QCOMPARE(counter(), counterValue + 1);
    }

    // Checks every column the insert sets, plus the table defaults it leaves alone, for
    // plainCard() with counter 50.
    void everyColumnAndDefault()
    {
        oberon->setNewIDSkladKarty(50);
        const int n = VlozenieNovejKartyDoOberonu(h->services, settingsFor(), plainCard());

        // Decimal commas become points, and DPH "10" is stored as 10.00. CenaPredajna1 is the net
        // of 12,10 at 10 %: 12.10 / 1.10 = 11.
        const QStringList expected = {
            "KP=12345", "Katalog=12345", "Nazov=Mlieko 1l", "SadzbaDPH=10.00", "SadzbaDPHNakup=10.00",
            "MJ=ks", "EAN=|8581234567890|", "UserAddNew=A", "RabatSKORPercento=2.00", "Discount_flag=1",
            "ZaokruhlenieCP=2", "MnozstvoZostatok=0.0000", "PokladnaUmoznitPracovat=1", "MJVaha=1000.0000",
            "MJVahaMJ=g", "MJ_PorovnanieCeny=l", "MJ_PorovnanieCenyKoeficient=1", "TypKarty=0",
            "NazovDodavatel=ZEF Objednávanie - Automat",
            // prices: the net price unrounded, at most 15 significant digits
            "CenaPredajSDPH1=12.10", "CenaPredajna1=11", "CenaObstar=8.5", "CenaLastNakupna=8.5000",
            // defaults
            "RND=0", "PrepocetCP=3", "Rabat1=25.00", "CenaPredajna2=0.0000", "Disabled=0",
            "RecepturaPocetPorcii=1.0000", "VyrobokNaklady2=0.0000",
            // no spirits, no packaging
            "LiehOznamenie=", "NumberLinkedItem="};
        // The expected column name is taken from before the '=', and the comparison keeps that
        // name, so a failure shows which column differs.
        for (const QString &pair : expected) {
            const QString name = pair.section(u'=', 0, 0);
            QCOMPARE(name + u'=' + column(n, name), pair);
        }
        // Formatted on the server so the comparison does not depend on the client's date
        // conversion.
        QCOMPARE(column(n, "date_format(DatumZavedenia,'%Y-%m-%d %H:%i:%s')"),
                 QStringLiteral("2024-05-06 07:08:09"));
        // These two timestamps are only checked for being set, not for a fixed value.
        QVERIFY(!column(n, "DateTime_LastUpdate").isEmpty());
        QVERIFY(!column(n, "DateTime_LastUpdate_SalePrices").isEmpty());
    }

    // Net price is the gross price divided by 1 + VAT/100.
    void netPrice_data()
    {
        QTest::addColumn<QString>("cena");
        QTest::addColumn<QString>("dph");
        QTest::addColumn<QString>("netto");
        QTest::newRow("12,10 at 10 %") << "12,10"
                                       << "10"
                                       << "11";
        // 1 / 1.23 = 0.81300813008130081...; written with 15 significant digits, this gives
        // 0.813008130081301.
        QTest::newRow("1 at 23 %: 15 significant digits") << "1"
                                                          << "23"
                                                          << "0.813008130081301";
        // A zero price stays 0, with no trailing decimals.
        QTest::newRow("0 at 20 %") << "0"
                                   << "20"
                                   << "0";
    }
    void netPrice()
    {
        QFETCH(QString, cena);
        QFETCH(QString, dph);
        NewOberonCard card = plainCard();
        card.Cena = cena;
        card.DPH = dph;
        const int n = VlozenieNovejKartyDoOberonu(h->services, settingsFor(), card);
        QTEST(column(n, "CenaPredajna1"), "netto");
    }

    // Spirits data is written only when the alcohol amount is positive. LiehOznamenie becomes 1,
    // LiehNazov takes the card name, and a volume of "0,7" is stored as 0.7.
    void spirits_data()
    {
        QTest::addColumn<QString>("alkohol");
        QTest::addColumn<QString>("objem");
        QTest::addColumn<QString>("expected"); // LiehOznamenie|LiehNazov|percent|litres
        QTest::newRow("40 % in 0,7 l") << "40"
                                       << "0,7"
                                       << "1|Mlieko 1l|40|0.7";
        // An alcohol amount of 0 or empty leaves all four spirits columns empty, whatever the
        // volume.
        QTest::newRow("0: none") << "0"
                                 << "0,7"
                                 << "|||";
        QTest::newRow("empty: none") << ""
                                     << ""
                                     << "|||";
    }
    void spirits()
    {
        QFETCH(QString, alkohol);
        QFETCH(QString, objem);
        NewOberonCard card = plainCard();
        card.Mnozstvo_Alkoholu = alkohol;
        card.Objem_Netto = objem;
        const int n = VlozenieNovejKartyDoOberonu(h->services, settingsFor(), card);
        QTEST(QStringList({column(n, "LiehOznamenie"), column(n, "LiehNazov"), column(n, "LiehObjemPercento"),
                           column(n, "LiehObjemLitre")})
                  .join(u'|'),
              "expected");
    }

    // "looked" says whether the insert should log the end of the packaging lookup.
    void packaging_data()
    {
        QTest::addColumn<QString>("obal");
        QTest::addColumn<QString>("linked");
        QTest::addColumn<bool>("looked");
        QTest::newRow("found") << "900"
                               << "OB900" << true;
        QTest::newRow("no packaging card") << "901"
                                           << "" << true;
        QTest::newRow("none") << "0"
                              << "" << false;
    }
    // A packaging card (type 9, KP 900, Cislo OB900) is added first. The counter starts at 2, so
    // the new card cannot collide with idnum 1.
    void packaging()
    {
        QFETCH(QString, obal);
        QFETCH(bool, looked);
        OberonDatabase::StockCard bottle;
        bottle.idnum = 1;
        bottle.typKarty = 9;
        bottle.kp = QStringLiteral("900");
        bottle.cislo = QStringLiteral("OB900");
        oberon->addCard(bottle);
        oberon->setNewIDSkladKarty(2);
        NewOberonCard card = plainCard();
        card.Obal = obal;
        // Obal is matched against the packaging card's KP. With "900", NumberLinkedItem gets its
        // Cislo OB900. With "901", nothing matches, the column stays empty, and the lookup is
        // still logged. With "0", no lookup happens and nothing is logged.
        const int n = VlozenieNovejKartyDoOberonu(h->services, settingsFor(), card);
        QTEST(column(n, "NumberLinkedItem"), "linked");
        QCOMPARE(h->localLogTexts().contains(
                     QStringLiteral("Koniec: Nastavenie udajov o viazanom obale na novej karte")),
                 looked);
    }

    // A value that cannot be written is refused before anything is: no
    // card, the counter unchanged.
    void badValuesWriteNothing_data()
    {
        QTest::addColumn<QString>("dph");
        QTest::addColumn<QString>("cena");
        QTest::addColumn<QString>("nakup");
        QTest::addColumn<QString>("message");
        // VAT must be a whole number. The message ends with the rejected text, which is empty for
        // this row.
        QTest::newRow("no VAT") << ""
                                << "1"
                                << "1"
                                << "Sadzba DPH novej karty musí byť celé číslo: ";
        QTest::newRow("VAT 10,5") << "10,5"
                                  << "1"
                                  << "1"
                                  << "Sadzba DPH novej karty musí byť celé číslo: 10,5";
        QTest::newRow("price as text") << "20"
                                       << "abc"
                                       << "1"
                                       << "Predajná cena novej karty nie je číslo: abc";
        QTest::newRow("purchase as text") << "20"
                                          << "1"
                                          << "x"
                                          << "Nákupná cena novej karty nie je číslo: x";
    }
    // Every row must throw an Error with exactly the expected message, and leave the table empty
    // and the counter at 10.
    void badValuesWriteNothing()
    {
        QFETCH(QString, dph);
        QFETCH(QString, cena);
        QFETCH(QString, nakup);
        QFETCH(QString, message);
        oberon->setNewIDSkladKarty(10);
        NewOberonCard card = plainCard();
        card.DPH = dph;
        card.Cena = cena;
        card.NakupnaCena = nakup;
        try {
            VlozenieNovejKartyDoOberonu(h->services, settingsFor(), card);
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(cardCount(), 0);
        QCOMPARE(counter(), 10);
    }

    // A step that fails after the insert takes the card back with it.
    void failureHalfWayLeavesNoCard()
    {
        // With LiehObjemLitre made numeric, the non-numeric volume is rejected by the database
        // while the card is being filled in, after the checks done beforehand have passed.
        oberon->setColumnType(kTable, QStringLiteral("LiehObjemLitre"), QStringLiteral("DECIMAL(10,3)"));
        oberon->setNewIDSkladKarty(10);
        NewOberonCard card = plainCard();
        card.Mnozstvo_Alkoholu = QStringLiteral("40");
        card.Objem_Netto = QStringLiteral("sedem deci");
        // The failure surfaces as a DbError, and the card count and counter below show that the
        // whole insert was undone.
        QVERIFY_THROWS_EXCEPTION(DbError, VlozenieNovejKartyDoOberonu(h->services, settingsFor(), card));
        QCOMPARE(cardCount(), 0);
        QCOMPARE(counter(), 10);
    }

    // Oberon made a card past the counter: the new card passes it over and
    // the counter follows.
    void counterBehindAnExistingCard()
    {
        OberonDatabase::StockCard existing;
        existing.idnum = 20;
        oberon->addCard(existing);
        oberon->setNewIDSkladKarty(20);
        const int n = VlozenieNovejKartyDoOberonu(h->services, settingsFor(), plainCard());
        // Card 20 already exists and the counter says 20, so the insert takes 21. The counter then
        // moves to 22, and both cards remain.
        QCOMPARE(n, 21);
        QCOMPARE(column(21, "Cislo"), QStringLiteral("AVU00021"));
        QCOMPARE(counter(), 22);
        QCOMPARE(cardCount(), 2);
    }

    void settingsLoader()
    {
        // An empty optional is passed as the partner for each INI value set below.
        const std::optional<int> anyPartner;
        h->fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("10.0.0.5"), anyPartner);
        h->fx.setIni(QStringLiteral("ExternalDB_Database"), QStringLiteral("oberon"), anyPartner);
        h->fx.setIni(QStringLiteral("ExternalDB_Password"), QStringLiteral("Tajne#heslo"), anyPartner);
        h->fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("00002"), anyPartner);
        h->fx.setIni(QStringLiteral("ExternalDB_IDNumSkl"), QStringLiteral("9"), anyPartner);
        const CardCreationSettings s = loadCardCreationSettings(h->services);
        QCOMPARE(s.INI_ExternalDB_Sklad, QStringLiteral("00002"));
        QCOMPARE(s.INI_ExternalDB_IdNumSklad, QStringLiteral("9"));
        // GetCenaMO and NeplatcaDPH are not set in the INI, and both come back as "0".
        QCOMPARE(s.INI_ExternalDB_GetCenaMO, QStringLiteral("0"));
        QCOMPARE(s.INI_NeplatcaDPH, QStringLiteral("0"));
        QCOMPARE(s.INI_ExternalDB_Password, QStringLiteral("Tajne#heslo"));
        const QStringList log = h->localLogTexts();
        // The local log lists the loaded settings in this order; the password and the IDNumSklad
        // value are not among them.
        QCOMPARE(log,
                 QStringList({"Začiatok načítania INI parametrov...", "IP MySQL Servera: 10.0.0.5",
                              "Názov databázy: oberon", "Sklad: 00002",
                              "Nastavenie marze na predajnu cenu: 0", "Koniec načítania INI parametrov..."}));
        // The password read into the settings must not show up in the central log either.
        QVERIFY(!h->centralLogTexts().join(u' ').contains(QStringLiteral("Tajne#heslo")));
    }
};

QTEST_GUILESS_MAIN(TestOberonCardInsert)
#include "tst_oberoncardinsert.moc"
