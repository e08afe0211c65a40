#pragma once

#include <QString>

#include <functional>

namespace zef {

class ShopConnection;
struct CardCreationSettings;
struct Services;

// One new Oberon stock card as its callers describe it, all text as the
// callers hold it (prices in the regional format, the code list "|a||b|").
struct NewOberonCard {
    QString nazov;           // at most 50 characters, apostrophes already replaced
    QString DPH;             // VAT rate in whole percent
    QString MJ;              // unit
    QString EAN;             // the card's code list, each code between two "|"
    QString KatalogoveCislo; // the wholesaler's internal code or the supplier's code
    QString MJ_Vaha;         // weight of one unit in grams
    QString MJ_PorovnanieCeny;
    QString MJ_Koeficient;                           // with a decimal point
    QString Cena;                                    // sale price with VAT, decimal comma
    QString NakupnaCena;                             // purchase price, regional format
    QString KodPolozky;                              // till item code; empty: made from the card number
    QString Mnozstvo_Alkoholu = QStringLiteral("0"); // "0" or empty: no spirits data
    QString Objem_Netto;
    QString Obal = QStringLiteral("0"); // catalogue number of the deposit-packaging card; "0": none
};

// Writes the card into SkladoveKarty<warehouse> of the open shop connection
// (DB_Connect_External on Oberon) and returns its number. The card, its
// prices, spirits data, defaults, packaging link and the advanced counter
// are one unit of work: a failure anywhere leaves no card and the counter as
// it was (the card table and SkladMain are InnoDB in Oberon). The values are
// checked before anything is written, so a foreseeable fault (VAT not a whole
// number, a price that is not a number) writes nothing even where a table
// cannot roll back. Throws Error for such a value, DbError for the database.
//
// The counter NewIDSkladKarty is read FOR UPDATE, so two workstations never
// take the same number; Oberon's own program may not lock it, so a number
// already taken by a card is passed over (a bounded number of times).
//
// alreadyThere, when given, repeats the caller's "does the card exist"
// look-up inside the unit, after the counter's lock is taken: another
// workstation creating a card for the same goods at the same moment holds
// that lock until its card is committed, so the look-up then finds its
// card. True: nothing is written and the result is 0.
int VlozenieNovejKartyDoOberonu(Services &services, const CardCreationSettings &settings,
                                const NewOberonCard &card,
                                const std::function<bool(ShopConnection &)> &alreadyThere = {});

// The check VlozenieNovejKartyDoOberonu makes before writing, for a caller
// that wants to refuse a card before its own look-ups: throws Error naming
// the field (VAT rate, sale price, purchase price).
void checkNewOberonCard(Services &services, const NewOberonCard &card);

} // namespace zef
