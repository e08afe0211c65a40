/*
 * Folds a goods name for lookup: each letter found in from becomes the letter at the same position
 * in to, then everything is upper-cased.
 */
#include "centraldb/embedded/SearchName.h"

namespace zef::embedded {

QString searchName(const QString &name)
{
    static const QString from = QStringLiteral("áÁčČďĎéÉíÍľĽňŇóÓšŠťŤúÚýÝžŽôÔřŘěĚöÖůŮäÄ");
    static const QString to = QStringLiteral("aAcCdDeEiIlLnNoOsStTuUyYzZoOrReEoOuUaA");
    QString folded = name;
    for (QChar &c : folded) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return folded.toUpper();
}

} // namespace zef::embedded
