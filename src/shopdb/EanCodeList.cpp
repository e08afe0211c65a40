#include "shopdb/EanCodeList.h"

namespace zef {

namespace {

// The longest list Oberon's lookup keeps of the rest while it walks.
constexpr int kKeptCharacters = 2000;

} // namespace

EanCodeWalk walkEanCodes(const QString &KSEany)
{
    EanCodeWalk walk;
    QString rest = KSEany;
    while (!rest.isEmpty()) {
        if (rest.startsWith(u'|')) {
            rest = rest.mid(1).left(kKeptCharacters);
            continue;
        }
        const qsizetype bar = rest.indexOf(u'|');
        if (bar <= 0) {
            // No closing "|": the code would be empty and the rest cannot be split further.
            walk.emptyCode = true;
            break;
        }
        walk.codes << rest.left(bar);
        rest = rest.mid(bar).left(kKeptCharacters);
    }
    return walk;
}

} // namespace zef
