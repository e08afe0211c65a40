#pragma once

#include <QString>

namespace zef::embedded {

// The wholesaler's side of an embedded central database lives in a second
// file beside it, found from the central file's name alone.
inline QString keltoFileFor(const QString &centralFile)
{
    return centralFile + QStringLiteral("-kelto");
}

} // namespace zef::embedded
