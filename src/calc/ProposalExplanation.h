#pragma once

#include <QString>
#include <QVariant>

namespace zef {

class RegionalFormat;

// The figures of one proposal line, as the proposal query returned them.
struct ProposalFigures {
    QVariant zasoba;        // the shop's stock in pieces
    QVariant predajXDni;    // pieces sold over the period
    QVariant minimum;       // the partner's minimum for the card
    QVariant zaokruhlenie;  // order rounding (MOM)
    QVariant objednane;     // pieces ordered and not yet in stock
    QVariant trebaObjednat; // the central database's proposal
};

// Why the central database proposes what it does for one line, in the words
// a shop owner checks it by: the sales of the period plus the minimum, less
// what is on the shelf and on the way, rounded up to the order batch. The
// rule is the one of zef.getnavrhobjednavky (a negative stock counts as 0).
// When that arithmetic does not give the row's own proposal (a central
// database that computes otherwise), only the figures and the proposal are
// told, never another number.
QString vysvetlenieNavrhu(const ProposalFigures &figures, int pocetDni, const RegionalFormat &regional);

// A number of days as Slovak counts them: "1 deň", "2 dni", "5 dní".
QString daysText(int days);

} // namespace zef
