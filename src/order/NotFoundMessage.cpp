#include "order/NotFoundMessage.h"

#include "order/OrderStatements.h"
#include "services/Services.h"

namespace zef {

QString notFoundMessage(Services &services, const QString &text, bool isNumber)
{
    const QString notFound = QStringLiteral("Tovar nenájdený.");
    // Only a code can name one card; with every card orderable a discarded
    // one would have been found.
    if (!isNumber || services.state.INI_PodmienkaObjPlatneKarty == servicestatements::kAllGoods)
        return notFound;
    const SqlRows discarded = services.db.query(
        orderstatements::kDiscardedGoods, {{QStringLiteral("ean"), text}, {QStringLiteral("int_kod"), text}});
    if (discarded.isEmpty())
        return notFound;
    return QStringLiteral("Tovar %1 / %2 je vyradený (karta nie je platná), nie je možné ho objednať.")
        .arg(services.regional.fieldText(discarded.value(0, 0)), discarded.text(0, 1));
}

} // namespace zef
