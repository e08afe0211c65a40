/*
 * Turns a shop database failure into the synchronisation's report: the MySQL client codes for a
 * vanished or lost server become ShopConnectionLost, which puts the driver's message after the
 * explanation.
 */
#include "calc/ShopConnectionLost.h"

namespace zef {

ShopConnectionLost::ShopConnectionLost(const DbError &cause)
    : Error(QStringLiteral("Spojenie s databázou predajne sa prerušilo, synchronizácia sa dokončí pri ďalšom "
                           "spustení.\n") +
            cause.message())
{
}

bool ShopConnectionLost::isLostConnection(const DbError &error)
{
    const QString &code = error.nativeCode();
    return code == QLatin1String("2006") || code == QLatin1String("2013") || code == QLatin1String("2055");
}

void rethrowShopError(const DbError &error)
{
    if (ShopConnectionLost::isLostConnection(error))
        throw ShopConnectionLost(error);
    throw error;
}

} // namespace zef
