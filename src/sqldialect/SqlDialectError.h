#pragma once

#include "platform/Error.h"

namespace zef::sqldialect {

// A statement a dialect translator does not understand; the message names the construct.
class SqlDialectError : public zef::Error {
public:
    using Error::Error;
};

} // namespace zef::sqldialect
