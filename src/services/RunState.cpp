/*
 * Validates the ten-character login identifier and splits it into the interleaved partner number
 * and password.
 */
#include "services/RunState.h"

namespace zef {

bool RunState::isWellFormedIdentifier(const QString &identifier)
{
    if (identifier.size() != 10)
        return false;
    for (int i = 0; i < 10; i += 2)
        if (identifier.at(i) < u'0' || identifier.at(i) > u'9')
            return false;
    return true;
}

void RunState::splitIdentifier(const QString &identifier)
{
    Identifikator = identifier;
    Partner.clear();
    Heslo.clear();
    // So "1a2b3c4d5e" gives Partner "12345" and Heslo "abcde"; characters beyond the tenth are
    // ignored.
    for (int i = 0; i < 10 && i < identifier.size(); ++i)
        (i % 2 == 0 ? Partner : Heslo).append(identifier.at(i));
}

} // namespace zef
