#pragma once

#include <QStringList>

namespace zef {

// An Oberon barcode list ("|a||b|") taken apart the way the stock-card run
// reads it: a leading "|" is dropped and the rest kept to 2000 characters,
// a code is the text up to the next "|". A rest without a closing "|" (a
// list cut at 2000 characters leaves one) gives an empty code, after which
// nothing of the list can be read.
struct EanCodeWalk {
    QStringList codes;      // the codes before any empty one, in list order
    bool emptyCode = false; // the walk met an empty code and ended there
};

EanCodeWalk walkEanCodes(const QString &KSEany);

} // namespace zef
