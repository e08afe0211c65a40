#pragma once

#include "cards/CardFields.h"

namespace zef {

struct Services;

// Creating the card shown on the register page as a new Oberon stock card
// (the register itself is not touched).
class OberonCardCreation {
public:
    explicit OberonCardCreation(Services &services) : m_services(services) {}

    enum class Outcome {
        // The shop link is off, or the shop database could not be opened: the page keeps its fields.
        NotConnected,
        Refused, // a value that cannot be written (named in a message): the page keeps its fields
        Done,    // created, found already in Oberon, or not an Oberon shop: the page resets
    };
    // Once the shop is an Oberon one, the fields are completed in place
    // (price "0" for none, the barcode between bars) for the page to show.
    // Failures of the shop database propagate (nothing of the card stays).
    Outcome ZalozitSkladovuKartuVOberone(CardFields &fields);

private:
    Services &m_services;
};

} // namespace zef
