/*
 * Creates one Oberon stock card. It parses the values first, then opens one transaction on the
 * shop connection and reads the card counter FOR UPDATE. After that it optionally repeats the
 * caller's existence look-up and inserts the card, moving to a new number on a duplicate key. It
 * then advances the counter and sets the prices, the spirits data, the fixed defaults and the
 * packaging link. All later statements address the card by idnum=:n, so they depend on the insert
 * having settled n.
 */
#include "shopdb/OberonCardInsert.h"

#include "platform/sql/DbError.h"
#include "platform/sql/SqlTransaction.h"
#include "services/RollbackNote.h"
#include "services/Services.h"
#include "shopdb/CardCreationSettings.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

namespace zef {

namespace {

// MySQL's "duplicate entry for key".
const QString kDuplicateKey = QStringLiteral("1062");
// Cards made by Oberon itself past the counter are rare and few; more than
// this many in a row means something else is wrong.
constexpr int kMaxNumberAttempts = 5;

// Used for zero padding: "00000000" + "123" gives "00000123".
QString lastChars(const QString &text, int count)
{
    return text.right(count);
}

// Oberon's columns take an empty text as written, never a NULL for it.
QString asWritten(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// "1,25" becomes "1.25", and a null text becomes an empty one.
QString commasToPoints(QString text)
{
    return asWritten(text.replace(u',', u'.'));
}

// Holds the VAT rate and the sale price parsed as numbers. Only the net price computation uses
// them.
struct CheckedValues {
    qint64 dph = 0;
    double cena = 0;
};

// The purchase price is parsed only to reject it; its text is what gets written later.
CheckedValues checkValues(Services &services, const NewOberonCard &card)
{
    CheckedValues values;
    if (!services.regional.toInt(card.DPH, &values.dph))
        throw Error(QStringLiteral("Sadzba DPH novej karty musí byť celé číslo: ") + card.DPH);
    if (!services.regional.toDouble(card.Cena, &values.cena))
        throw Error(QStringLiteral("Predajná cena novej karty nie je číslo: ") + card.Cena);
    double nakup = 0;
    if (!services.regional.toDouble(card.NakupnaCena, &nakup))
        throw Error(QStringLiteral("Nákupná cena novej karty nie je číslo: ") + card.NakupnaCena);
    return values;
}

// The bind :n fills both id and IDNum, :dph fills both VAT rates, and :kp fills both KP and
// Katalog. The remaining columns take fixed values.
QString insertStatement(const QString &table)
{
    return QStringLiteral("insert into ") + table +
           QStringLiteral(
               " (id, IDNum, IDNumSklad, Cislo, KP, Nazov, SadzbaDPH, SadzbaDPHNakup, MJ, EAN, "
               "DatumZavedenia, "
               "UserAddNew, RabatSKORPercento, Discount_flag, ZaokruhlenieCP, MnozstvoZostatok, "
               "PokladnaUmoznitPracovat, PokladnaKodPolozky, Katalog, "
               "MJVaha, MJVahaMJ, MJ_PorovnanieCeny, MJ_PorovnanieCenyKoeficient, TypKarty, "
               "DateTime_LastUpdate, "
               "NazovDodavatel) values (:n, :n, :idnumsklad, :cislo, :kp, :nazov, :dph, :dph, :mj, :ean, "
               ":datum, 'A', 2, 1, 2, 0, 1, :kodpolozky, :kp, :vaha, 'g', :jcmj, :jck, 0, sysdate(), "
               "'ZEF Objednávanie - Automat')");
}

// Fixed defaults for a new card, applied after the insert to the row with idnum=:n.
QString defaultsStatement(const QString &table)
{
    return QStringLiteral("update ") + table + u' ' +
           QStringLiteral(
               "set RND='0',PrepocetCP=3,Rabat1=25,Rabat2=0,Rabat3=0,Rabat4=0,CenaPredajna2=0,"
               "CenaPredajna3=0,CenaPredajna4=0,CenaPredajSDPH2=0,CenaPredajSDPH3=0,CenaPredajSDPH4=0,"
               "CennikUvadzat=0,MnozstvoMin=0,MnozstvoMax=0,MnozstvoUzavierka=0,") +
           QStringLiteral("Disabled=0,DateTime_LastUpdate_SalePrices=sysdate(),IgnoreExtendedSalePricing=0,"
                          "LS_PointsCalculate=0,PrinterOrder1=0,PrinterOrder2=0,IDNumSource=0,"
                          "CashRegister_ItemFlag=0,") +
           QStringLiteral("PokladnaInventuraTlac=0,InventuraMnozstvoFyzicke=0,InventuraManko=0,"
                          "InventuraPrebytok=0,InventuraMnozstvoEvidovane=0,InventuraCenaObstar=0,"
                          "RecepturaPocetPorcii=1,") +
           QStringLiteral("RecepturaStratyPriPriprave=0,AmountMultiplierCoef=0,CenaPredajSDPH_Doporucena=0,"
                          "VyrobokNaklady1=0,VyrobokNaklady2=0 where idnum=:n");
}

} // namespace

// The parsed values are discarded; the only effect is the Error thrown for a bad field.
void checkNewOberonCard(Services &services, const NewOberonCard &card)
{
    checkValues(services, card);
}

int VlozenieNovejKartyDoOberonu(Services &services, const CardCreationSettings &settings,
                                const NewOberonCard &card,
                                const std::function<bool(ShopConnection &)> &alreadyThere)
{
    const QString table = oberonTable(QStringLiteral("SkladoveKarty"), settings.INI_ExternalDB_Sklad);
    // The values are checked before the transaction opens, so a bad value leaves even the counter
    // untouched.
    const CheckedValues checked = checkValues(services, card);
    ShopConnection &shop = services.shopDb.DB_Connect_External;

    services.LogovanieSubor(QStringLiteral("Start: Insert novej skladovej karty"));
    ConnectionTransactions host = shop.transactions();
    SqlTransaction unit(host);
    // The lines below tell of a card that exists only once the unit commits.
    const RollbackNote rolledBack(services,
                                  QStringLiteral("Insert novej skladovej karty zruseny - zmeny vratene "
                                                 "(rollback), karta sa nezalozila: ") +
                                      card.KatalogoveCislo);

    // FOR UPDATE holds the SkladMain row until the unit ends. A second workstation therefore waits
    // here instead of reading the same counter.
    const QVariant counter =
        shop.value(QStringLiteral("select NewIDSkladKarty as max from SkladMain for update"));
    bool numeric = false;
    qint64 n = counter.toLongLong(&numeric);
    // A NULL or non-numeric counter stops the run before any insert.
    if (counter.isNull() || !numeric)
        throw Error(
            QStringLiteral("V tabuľke SkladMain chýba číslo pre novú skladovú kartu (NewIDSkladKarty)."));
    // Under the counter's lock the look-up sees every card committed before
    // it, also one another workstation made for the same goods meanwhile.
    if (alreadyThere && alreadyThere(shop)) {
        services.LogovanieSubor(QStringLiteral("Karta pre tovar ") + card.KatalogoveCislo +
                                QStringLiteral(" medzitym vznikla inde, nova karta sa nezaklada."));
        // Only the counter select has run, and the unit is left without a commit.
        return 0;
    }
    services.LogovanieSubor(QStringLiteral("Start: Insert novej skladovej karty, nova karta ma IDNum:") +
                            QString::number(n));

    // An empty setting falls back to the warehouse number as an integer: "03" gives "3", and a
    // non-numeric value gives "0".
    const QString idNumSklad = settings.INI_ExternalDB_IdNumSklad.isEmpty()
                                   ? QString::number(settings.INI_ExternalDB_Sklad.toLongLong())
                                   : settings.INI_ExternalDB_IdNumSklad;
    const QString datum = services.clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // Each pass tries the number n. The catch below either replaces n or rethrows.
    for (int attempt = 1;; ++attempt) {
        const QString number = QString::number(n);
        const QString kodPolozky =
            card.KodPolozky.isEmpty() ? lastChars(QStringLiteral("00000000") + number, 8) : card.KodPolozky;
        const QString cislo = QStringLiteral("AVU") + lastChars(QStringLiteral("00000") + number, 5);
        try {
            shop.exec(insertStatement(table), {{QStringLiteral("n"), n},
                                               {QStringLiteral("idnumsklad"), idNumSklad},
                                               {QStringLiteral("cislo"), cislo},
                                               {QStringLiteral("kp"), asWritten(card.KatalogoveCislo)},
                                               {QStringLiteral("nazov"), asWritten(card.nazov)},
                                               {QStringLiteral("dph"), asWritten(card.DPH)},
                                               {QStringLiteral("mj"), asWritten(card.MJ)},
                                               {QStringLiteral("ean"), asWritten(card.EAN)},
                                               {QStringLiteral("datum"), datum},
                                               {QStringLiteral("kodpolozky"), kodPolozky},
                                               {QStringLiteral("vaha"), commasToPoints(card.MJ_Vaha)},
                                               {QStringLiteral("jcmj"), asWritten(card.MJ_PorovnanieCeny)},
                                               {QStringLiteral("jck"), asWritten(card.MJ_Koeficient)}});
            break;
        } catch (const DbError &e) {
            // Any error other than a duplicate key, or a duplicate on the fifth attempt, leaves
            // the loop with the error.
            if (e.nativeCode() != kDuplicateKey || attempt >= kMaxNumberAttempts)
                throw;
            // A card already holds this number (made past the counter):
            // take the first number after every card of the table.
            const qint64 free =
                shop.value(QStringLiteral("select coalesce(max(IDNum),0)+1 from ") + table).toLongLong();
            // With n=500 and max(IDNum)=520 the next number is 521. If the table's maximum is
            // below n, n+1 is taken, so the same number is never tried twice.
            const qint64 next = std::max(n + 1, free);
            services.LogovanieSubor(QStringLiteral("Karta s IDNum:") + number +
                                    QStringLiteral(" uz existuje, nova karta dostane IDNum:") +
                                    QString::number(next));
            n = next;
        }
    }
    const QString number = QString::number(n);
    services.LogovanieSubor(QStringLiteral("Koniec: Insert novej skladovej karty, nova karta ma IDNum:") +
                            number);
    // The counter moves past the number actually used, including any numbers skipped by the
    // retries.
    shop.exec(QStringLiteral("update SkladMain set NewIDSkladKarty=:dalsie"),
              {{QStringLiteral("dalsie"), n + 1}});

    services.LogovanieSubor(QStringLiteral("Start: Nastavenie predajnej ceny na novej karte s IDNum:") +
                            number);
    // This removes VAT from the gross price: 12.30 at 20 % gives 12.30 / 1.20 = 10.25.
    const double net = checked.cena / (1.0 + double(checked.dph) / 100.0);
    // Regional formatting may produce a decimal comma; it is turned into a point for the column.
    const QString netText = commasToPoints(services.regional.formatNumber(net));
    shop.exec(QStringLiteral("update ") + table + u' ' +
                  QStringLiteral("set CenaPredajna1=:netto,CenaPredajSDPH1=:cena,CenaObstar=:nakup,"
                                 "CenaLastNakupna=:nakup where idnum=:n"),
              {{QStringLiteral("netto"), netText},
               {QStringLiteral("cena"), commasToPoints(card.Cena)},
               {QStringLiteral("nakup"), commasToPoints(card.NakupnaCena)},
               {QStringLiteral("n"), n}});
    services.LogovanieSubor(QStringLiteral("Koniec: Nastavenie predajnej ceny na novej karte"));

    // No alcohol content (empty or "0") means goods without spirits data.
    if (!card.Mnozstvo_Alkoholu.isEmpty() && card.Mnozstvo_Alkoholu != QLatin1String("0")) {
        services.LogovanieSubor(QStringLiteral("Start: Nastavenie udajov o liehu na novej karte s IDNum:") +
                                number);
        // LiehNazov is copied from the row's own nazov column.
        shop.exec(QStringLiteral("update ") + table + u' ' +
                      QStringLiteral("set LiehOznamenie='1',LiehNazov=nazov,LiehObjemPercento=:percento,"
                                     "LiehObjemLitre=:litre where idnum=:n"),
                  {{QStringLiteral("percento"), commasToPoints(card.Mnozstvo_Alkoholu)},
                   {QStringLiteral("litre"), commasToPoints(card.Objem_Netto)},
                   {QStringLiteral("n"), n}});
        services.LogovanieSubor(QStringLiteral("Koniec: Nastavenie udajov o liehu na novej karte"));
    }

    // Runs after the prices have been set. It writes only the price levels 2 to 4, so
    // CenaPredajna1 and CenaPredajSDPH1 keep their values.
    shop.exec(defaultsStatement(table), {{QStringLiteral("n"), n}});

    if (!card.Obal.isEmpty() && card.Obal != QLatin1String("0")) {
        services.LogovanieSubor(
            QStringLiteral("Start: Nastavenie udajov o viazanom obale ku karte s IDNum:") + number);
        // The packaging card is the one with typkarty 9 whose KP equals the given catalogue
        // number. The cislo of the first row found is used.
        ShopQuery packaging = shop.query(QStringLiteral("select cislo from ") + table + u' ' +
                                             QStringLiteral("where typkarty=9 and KP=:obal"),
                                         {{QStringLiteral("obal"), commasToPoints(card.Obal)}});
        const QString packagingCislo = packaging.next() ? packaging.text(0) : QString();
        // The result is finished before the next statement runs on the same connection.
        packaging.finish();
        // When no packaging card is found, nothing is linked and the card is created anyway.
        if (!packagingCislo.isEmpty()) {
            services.LogovanieSubor(QStringLiteral("Obal sa nasiel, nastavujem cislo karty:") +
                                    packagingCislo + QStringLiteral(" na kartu s idnum:") + number);
            shop.exec(QStringLiteral("update ") + table + u' ' +
                          QStringLiteral("set NumberLinkedItem=:cislo where idnum=:n"),
                      {{QStringLiteral("cislo"), packagingCislo}, {QStringLiteral("n"), n}});
        }
        services.LogovanieSubor(QStringLiteral("Koniec: Nastavenie udajov o viazanom obale na novej karte"));
    }

    // Until this commit, none of the card's rows or the advanced counter are committed.
    unit.commit();
    return int(n);
}

} // namespace zef
