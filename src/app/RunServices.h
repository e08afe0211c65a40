#pragma once

#include "services/Services.h"
#include "services/UnitSafeDialogs.h"
#include "shopdb/ShopDb.h"

#include <QString>

#include <memory>
#include <optional>

namespace zef {

// Owns everything of one run that the subsystems share and assembles
// Services from it. The program, the tests and the benchmarks build their
// run here, so a new shared service is added in one place. It sits above the
// subsystems because it also owns their shared parts (the shop connections),
// which the services layer only names.
class RunServices {
public:
    struct Ports {
        const Clock &clock;
        Dialogs &dialogs;
        Shell &shell;
    };

    // zef.ini and zef.log at the given paths. Without centralDb the
    // connection is the one zef.ini names; without a regional format, the
    // one zef.ini names.
    RunServices(const QString &iniPath, const QString &logPath, Ports ports, CentralDb *centralDb = nullptr,
                std::optional<RegionalFormat> regional = std::nullopt);
    ~RunServices();
    RunServices(const RunServices &) = delete;
    RunServices &operator=(const RunServices &) = delete;

    RunState state;
    AppSettings settings;

private:
    std::unique_ptr<CentralDb> m_ownCentralDb;

public:
    CentralDb &db;
    // The ports' dialogs, holding messages back while a central unit of work
    // is open; every part of the run talks to the person through it.
    UnitSafeDialogs dialogs;
    RegionalFormat regional;
    LocalLog localLog;
    ServerParams params;
    CentralLog centralLog;
    ShopDb shopDb;
    Services services;
};

} // namespace zef
