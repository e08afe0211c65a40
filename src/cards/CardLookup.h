#pragma once

#include "cards/CardFields.h"

namespace zef {

struct Services;

// Finding the card for a code typed or scanned on the register page: the
// partner's own register, the wholesaler's goods master, other partners'
// registers, or a new card.
class CardLookup {
public:
    explicit CardLookup(Services &services) : m_services(services) {}

    enum class Focus { None, Name, Price, Quantity };
    struct Result {
        bool najdene = false; // a card is shown (the group becomes visible)
        CardFields fields;
        QString source; // LB_CisKarty_ZdrojCiselnika
        Focus focus = Focus::None;
    };

    // code shorter than 8: an item code; 8 or 13: a barcode; other lengths
    // find nothing. partnerLabel is LB_NazovPartnera2's text; inventura the
    // stock-taking box. Messages go through the dialogs.
    Result EB_EanLookup(const QString &code, const QString &partnerLabel, bool inventura);

private:
    bool fromWholesaler(const QString &code, Result &result);

    Services &m_services;
};

} // namespace zef
