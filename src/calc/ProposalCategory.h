#pragma once

#include <QList>
#include <QString>

namespace zef {

// One tab of the calculation page: a category name, or the cards that take
// part without a name (NULL in minmax, as a minimum set on a card new to the
// calculation leaves them).
struct ProposalCategory {
    QString name;
    bool unnamed = false;

    static ProposalCategory withoutName() { return {QString(), true}; }

    // What the tab shows.
    QString caption() const { return unnamed ? QStringLiteral("(bez kategórie)") : name; }
    bool operator==(const ProposalCategory &other) const = default;
};

using ProposalCategories = QList<ProposalCategory>;

} // namespace zef
