/*
 * Fills the run state from local settings before the server, since splitting the identifier sets
 * the Partner that every later read binds.
 */
#include "services/SettingsLoader.h"

#include "services/ServiceStatements.h"
#include "services/Services.h"

namespace zef {

void NacitajINI(Services &services)
{
    RunState &state = services.state;
    state.Debug_mod = services.settings.debug();
    state.splitIdentifier(services.settings.identifikator());
    NacitajCenyOnlineAMiestoDodania(services);
}

void NacitajCenyOnlineAMiestoDodania(Services &services)
{
    RunState &state = services.state;
    state.CenyOnline = services.GetINI(QStringLiteral("CenyOnline")) == QLatin1String("1");
    // Reset before the switch is tested, so with CenyOnline off no earlier delivery place
    // survives.
    state.RID_MD = QStringLiteral("062000000");
    state.ID_Partner = QStringLiteral("0");
    if (!state.CenyOnline)
        return;
    const QString rid =
        services.db
            .query(servicestatements::kPartnerDeliveryPlace, {{QStringLiteral("partner"), state.Partner}})
            .firstText();
    // No row or an empty ext_id falls back to the default, which then keys the wholesaler lookup.
    state.RID_MD = rid.isEmpty() ? QStringLiteral("062000000") : rid;
    const QString idPartner =
        services.db.query(servicestatements::kWholesalerPartner, {{QStringLiteral("rid"), state.RID_MD}})
            .firstText();
    state.ID_Partner = idPartner.isEmpty() ? QStringLiteral("0") : idPartner;
}

} // namespace zef
