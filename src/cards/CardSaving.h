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

private:
    Services &m_services;
};

} // namespace zef
