#pragma once

#include <QString>

#include <optional>

namespace zef {

// What entering a quantity of goods needs to know before it writes: read
// together with the goods lookup (or, for goods chosen elsewhere, just
// before the entry) in one round trip.
struct EntryFacts {
    bool packaging = false; // the deposit packaging of some goods
    bool inUse = false;     // the card is in use; the three below are its facts
    qint64 vb = 0;
    bool soldByPackage = false;
    QString obal = QStringLiteral("0");
    bool itemExists = false; // the working order holds the goods already
    bool allowed = false;    // on the list of allowed goods
    // The largest quantity of the goods in the partner's latest sent orders
    // (none when it was in none of them).
    std::optional<qint64> largestEarlier;
};

} // namespace zef
