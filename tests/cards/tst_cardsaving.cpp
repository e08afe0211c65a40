/*
 * These tests cover CardSaving::UlozKartu, which checks a card's fields and then either refuses it
 * with a dialog message or writes it into ciselnik_kariet for the current partner. init builds a
 * fresh ServicesFixture with partner "7" before every test, and cleanup drops it, so saved rows
 * and shown dialogs never carry over from one test to the next. card() fixes every field except
 * name, codes, price and VAT. cards() reads the partner's rows back as pipe-joined text. The tests
 * cover the refusal rules, the mapping of the typed VAT rate and its note, replacement by barcode,
 * and rollback of a failed replacement.
 */
#include "cards/CardSaving.h"
#include "platform/sql/DbError.h"
#include "support/CentralStatementHook.h"
#include "support/ServicesFixture.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Each expected text carries the "inform: " prefix that the dialog fixture records. kScannedTwice
// belongs to rows where a code was repeated into the name or the price, kNameIsNumber to a numeric
// name, and kMissing to rows that lack a code or a price.
const QString kScannedTwice =
    QStringLiteral("inform: Zoskenovali ste zrejme 2x čiarový kód za sebou, uloženie "
                   "ani aktualizácia už zadanej karty sa nerealizuje.");
const QString kNameIsNumber =
    QStringLiteral("inform: Názov tovaru je zadaný vo forme čísla, zoskenovali ste zrejme 2x čiarový kód za "
                   "sebou. Prosím zoskenujte a zadajte údaje na kartách korektne.");
const QString kMissing =
    QStringLiteral("inform: Na uloženie karty do číselníka je potrebný aspoň názov tovaru, EAN kód alebo kód "
                   "položky, sadzbu DPH, mernú jednotku a predajnú cenu. Prosím opravte údaje.");

// The fields not under test are fixed: unit "ks", coefficient "0,5", quantity "3,5" and purchase
// "1,2". They read back from cards() as "0.5|3.5|1.2", which shows the save turns decimal commas
// into points. The VAT rate defaults to "20", so a saved card shows "23".
CardFields card(const QString &nazov, const QString &ean, const QString &kod, const QString &cena,
                const QString &dph = QStringLiteral("20"))
{
    CardFields f;
    f.nazov = nazov;
    f.ean = ean;
    f.kodPolozky = kod;
    f.mj = QStringLiteral("ks");
    f.dph = dph;
    f.cena = cena;
    f.jcKoeficient = QStringLiteral("0,5");
    f.mnozstvo = QStringLiteral("3,5");
    f.nakup = QStringLiteral("1,2");
    return f;
}

} // namespace

// Saving a card into the partner's register.
class TestCardSaving : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;

    // The columns follow the select's order and are joined with '|', so an empty column leaves an
    // empty segment. For example, a card without an item code reads "Nová|8581234567890||23|...".
    // Ordering by nazov keeps the comparisons independent of insert order.
    QStringList cards()
    {
        QStringList out;
        const SqlRows rows = h->db().query(
            QStringLiteral("select nazov, ean, kod_polozky, dph, cena, jc_koeficient, mnozstvo, nakup from "
                           "ciselnik_kariet where partner='7' order by nazov"));
        for (int r = 0; r < rows.count(); ++r) {
            QStringList row;
            for (int c = 0; c < rows.columns.size(); ++c)
                row << rows.text(r, c);
            out << row.join(u'|');
        }
        return out;
    }

private slots:
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        // The partner must match the partner='7' filter in cards(), or the saved rows would not be
        // read back.
        h->state.Partner = QStringLiteral("7");
    }
    void cleanup() { h.reset(); }

    void checks_data()
    {
        QTest::addColumn<QString>("nazov");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("cena");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("shown");
        // Outcomes are compared as ints because the data table stores them in an int column.
        const int twice = int(CardSaving::Outcome::ScannedTwice);
        const int missing = int(CardSaving::Outcome::MissingFields);
        QTest::newRow("name equals barcode") << "85812345"
                                             << "85812345"
                                             << ""
                                             << "1,20" << twice << kScannedTwice;
        QTest::newRow("name equals item code") << "123"
                                               << ""
                                               << "123"
                                               << "1,20" << twice << kScannedTwice;
        QTest::newRow("price equals barcode") << "Chlieb"
                                              << "85812345"
                                              << ""
                                              << "85812345" << twice << kScannedTwice;
        // The price "12345678" matches neither code, yet it is still refused as a double scan, so
        // an 8-character price counts as a scanned code on its own.
        QTest::newRow("price of 8 characters") << "Chlieb"
                                               << "8581234567890"
                                               << ""
                                               << "12345678" << twice << kScannedTwice;
        // A name written with a decimal comma counts as a number and draws kNameIsNumber rather
        // than kScannedTwice.
        QTest::newRow("name a number with a comma") << "12,5"
                                                    << "8581234567890"
                                                    << ""
                                                    << "1" << twice << kNameIsNumber;
        // With neither an EAN nor an item code the card is incomplete, even though the name, VAT
        // and price are present.
        QTest::newRow("no codes") << "Chlieb"
                                  << ""
                                  << ""
                                  << "1" << missing << kMissing;
        QTest::newRow("no price") << "Chlieb"
                                  << "8581234567890"
                                  << ""
                                  << "" << missing << kMissing;
    }
    void checks()
    {
        QFETCH(QString, nazov);
        QFETCH(QString, ean);
        QFETCH(QString, kod);
        QFETCH(QString, cena);
        QFETCH(int, outcome);
        QFETCH(QString, shown);
        CardSaving saving(h->services);
        QCOMPARE(int(saving.UlozKartu(card(nazov, ean, kod, cena))), outcome);
        // Exactly one message is expected, so a refusal stops at its first failed check instead of
        // reporting several.
        QCOMPARE(h->dialogs.shown, QStringList{shown});
        // A count of 0 after every refusal proves that no refusal writes a row.
        QCOMPARE(saving.pocetKariet(), 0);
    }

    // The typed rate maps to the saved one as follows: 20 becomes 23 and 10 becomes 5, while 19, 0
    // and 5 stay as typed. Any other value, text included, becomes 23.
    void preparedValues_data()
    {
        QTest::addColumn<QString>("dph");
        QTest::addColumn<QString>("savedDph");
        QTest::newRow("20 becomes 23") << "20"
                                       << "23";
        // The reduced rate that was replaced stays reduced, as the VAT job moves it.
        QTest::newRow("10 becomes 5") << "10"
                                      << "5";
        QTest::newRow("an unknown rate becomes 23") << "7"
                                                    << "23";
        QTest::newRow("19 stays") << "19"
                                  << "19";
        QTest::newRow("0 stays") << "0"
                                 << "0";
        QTest::newRow("5 stays") << "5"
                                 << "5";
        QTest::newRow("text becomes 23") << "x"
                                         << "23";
    }
    void preparedValues()
    {
        QFETCH(QString, dph);
        QFETCH(QString, savedDph);
        CardSaving saving(h->services);
        QCOMPARE(saving.UlozKartu(card(QStringLiteral("Pivo 'Zlatý'"), QStringLiteral("8581234567890"), {},
                                       QStringLiteral("1,20"), dph)),
                 CardSaving::Outcome::Saved);
        // The name "Pivo 'Zlatý'" is stored as "Pivo  Zlatý ", with each apostrophe replaced by a
        // space. The price "1,20" is stored as "1.20", and the missing item code leaves an empty
        // segment.
        QCOMPARE(cards(), QStringList{QStringLiteral("Pivo  Zlatý |8581234567890||") + savedDph +
                                      QStringLiteral("|1.20|0.5|3.5|1.2")});
        QVERIFY(h->dialogs.shown.isEmpty());
    }

    // The page says which rate the save writes whenever it is not the one typed.
    void savedRateNote_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        // No note is given when the saved rate equals the typed one or when nothing was typed.
        // Otherwise the note names the saved rate first and the typed one in brackets.
        QTest::newRow("23 as typed") << "23" << QString();
        QTest::newRow("5 as typed") << "5" << QString();
        QTest::newRow("nothing typed") << QString() << QString();
        QTest::newRow("10") << "10" << QStringLiteral("Uloží sa sadzba DPH 5 % (namiesto zadanej 10).");
        QTest::newRow("20") << "20" << QStringLiteral("Uloží sa sadzba DPH 23 % (namiesto zadanej 20).");
        QTest::newRow("text") << "x" << QStringLiteral("Uloží sa sadzba DPH 23 % (namiesto zadanej x).");
    }
    void savedRateNote()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        // savedRateNote is static, so it is checked without constructing a CardSaving.
        QCOMPARE(CardSaving::savedRateNote(typed), note);
    }

    // The partner's card with the same barcode is replaced; cards with only
    // an item code do not stand in each other's way.
    void replaceByCode()
    {
        CardSaving saving(h->services);
        QCOMPARE(saving.UlozKartu(card("Stará", "8581234567890", {}, "1")), CardSaving::Outcome::Saved);
        QCOMPARE(saving.UlozKartu(card("Rožok", {}, "101", "0,1")), CardSaving::Outcome::Saved);
        QCOMPARE(saving.UlozKartu(card("Žemľa", {}, "102", "0,1")), CardSaving::Outcome::Saved);
        QCOMPARE(saving.UlozKartu(card("Nová", "8581234567890", {}, "2")), CardSaving::Outcome::Saved);
        // Four saves leave three cards. "Nová" took the place of "Stará" through the shared EAN,
        // and the two cards with empty EANs and different item codes both stay.
        QCOMPARE(saving.pocetKariet(), 3);
        QCOMPARE(cards(), QStringList({"Nová|8581234567890||23|2|0.5|3.5|1.2",
                                       "Rožok||101|23|0.1|0.5|3.5|1.2", "Žemľa||102|23|0.1|0.5|3.5|1.2"}));
    }

    // The replacing insert fails after the old card was deleted: the old
    // card stays, since delete and insert are one unit.
    void failedReplaceKeepsTheOldCard()
    {
        CardSaving saving(h->services);
        QCOMPARE(saving.UlozKartu(card("Stará", "8581234567890", {}, "1")), CardSaving::Outcome::Saved);
        // The counter lives in a shared_ptr so the lambda held by the driver wrapper and the test
        // body see the same int after the hook has run.
        const auto inserts = std::make_shared<int>(0);
        h->db().setDriverWrapper(CentralStatementHook::wrapper([inserts](const QString &sql) {
            // The first insert fails on the existing card by itself; the second is the replacement.
            if (sql.startsWith(QStringLiteral("insert into ciselnik_kariet")) && ++*inserts == 2)
                throw DbError(QStringLiteral("spojenie prerušené"), sql);
        }));
        // The DbError leaves UlozKartu as an exception rather than being turned into an Outcome.
        QVERIFY_THROWS_EXCEPTION(DbError, saving.UlozKartu(card("Nová", "8581234567890", {}, "2")));
        // Two inserts show that the hook threw on the replacement and not on the first attempt.
        QCOMPARE(*inserts, 2);
        QCOMPARE(cards(), QStringList{"Stará|8581234567890||23|1|0.5|3.5|1.2"});
    }
};

QTEST_GUILESS_MAIN(TestCardSaving)
#include "tst_cardsaving.moc"
