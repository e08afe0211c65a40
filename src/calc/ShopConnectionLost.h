#pragma once

#include "platform/Error.h"
#include "platform/sql/DbError.h"

namespace zef {

// The shop's database server went away in the middle of a synchronisation
// (MySQL 2006 "server has gone away", 2013 and 2055 "lost connection"). The
// phase under way was rolled back and its mark kept, so the next run sends
// it again; the text says so, followed by the driver's words.
class ShopConnectionLost : public Error {
public:
    explicit ShopConnectionLost(const DbError &cause);

    static bool isLostConnection(const DbError &error);
};

// A shop statement's failure as the synchronisation reports it: a lost
// connection becomes ShopConnectionLost, anything else stays as it is.
[[noreturn]] void rethrowShopError(const DbError &error);

} // namespace zef
