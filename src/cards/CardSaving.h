#pragma once

#include "cards/CardFields.h"

namespace zef {

struct Services;

// Saving the shown card into the partner's register (central table
// ciselnik_kariet), replacing a card with the same barcode or item code.
class CardSaving {
public:
    explicit CardSaving(Services &services) : m_services(services) {}

    enum class Outcome {
        Saved,         // written; the page resets and shows the new count
        ScannedTwice,  // a barcode scanned into the name or the price: the page resets
        MissingFields, // the page keeps its fields
    };
    // The checks in their order, then the write. The replacement (insert,
    // on refusal delete and insert again) is one unit: a failure keeps the
    // old card.
    Outcome UlozKartu(const CardFields &fields);

    // "select count(*) ..." of the partner's cards.
    int pocetKariet();

    // The VAT rate a card is saved with: 0, 5, 19 and 23 as typed; the
    // rates that were replaced move as the VAT job moves them (10 to 5,
    // 20 to 23); any other text becomes the standard rate 23.
    static QString savedRate(const QString &typed);
    // The line the page shows while the rate to be saved differs from the
    // one typed; empty when they agree or nothing is typed.
    static QString savedRateNote(const QString &typed);

private:
    Services &m_services;
};

} // namespace zef
