/*
 * Builds one run's shared services. Settings come first. Next comes the central connection, either
 * the given one or one this object creates from the settings and owns. Then come the dialogs,
 * logs, parameter readers and shop connections that depend on it. Last comes the Services bundle
 * of references to them all.
 */
#include "app/RunServices.h"

namespace zef {

namespace {

std::unique_ptr<CentralDb> connectionFromSettings(CentralDb *given, const AppSettings &settings,
                                                  const Clock &clock)
{
    if (given)
        return nullptr;
    return std::make_unique<CentralDb>(settings.centralDb(), clock);
}

} // namespace

// Initializers run in the header's declaration order, which puts settings before m_ownCentralDb
// and db before everything that uses it; reordering those members would read unconstructed
// objects.
RunServices::RunServices(const QString &iniPath, const QString &logPath, Ports ports, CentralDb *centralDb,
                         std::optional<RegionalFormat> regionalFormat)
    : settings(iniPath), m_ownCentralDb(connectionFromSettings(centralDb, settings, ports.clock)),
      db(centralDb ? *centralDb : *m_ownCentralDb), dialogs(ports.dialogs, db),
      regional(regionalFormat ? *regionalFormat : RegionalFormat::fromName(settings.locale())),
      localLog(logPath, ports.clock), params(db, state, dialogs), centralLog(db, state, dialogs),
      shopDb(params, localLog, dialogs, state, settings), services{state,      settings,    db,
                                                                   dialogs,    ports.shell, ports.clock,
                                                                   regional,   localLog,    params,
                                                                   centralLog, shopDb}
{
}

RunServices::~RunServices() = default;

} // namespace zef
