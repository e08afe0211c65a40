#include "services/RunState.h"

namespace zef {

void RunState::splitIdentifier(const QString &identifier)
{
    Identifikator = identifier;
    Partner.clear();
    Heslo.clear();
    for (int i = 0; i < 10 && i < identifier.size(); ++i)
        (i % 2 == 0 ? Partner : Heslo).append(identifier.at(i));
}

} // namespace zef
