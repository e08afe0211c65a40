#pragma once

#include "centraldb/CentralDb.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/RegionalFormat.h"
#include "platform/Shell.h"
#include "services/AppSettings.h"
#include "services/CentralLog.h"
#include "services/LocalLog.h"
#include "services/RunState.h"
#include "services/ServerParams.h"

namespace zef {

class ShopDb;

// What every operation works with: the run state, the connections and the
// ports to the person and the system. Assembled once per run by RunServices
// (the program, a test, a benchmark) and handed to each subsystem by reference.
struct Services {
    RunState &state;
    AppSettings &settings;
    CentralDb &db;
    Dialogs &dialogs;
    Shell &shell;
    const Clock &clock;
    RegionalFormat &regional;
    LocalLog &localLog;
    ServerParams &params;
    CentralLog &centralLog;
    // The shop and chain cloud connections (shopdb/ShopDb.h).
    ShopDb &shopDb;

    QString GetINI(const QString &name) { return params.GetINI(name); }
    QHash<QString, QString> GetINIs(const QStringList &names) { return params.GetINIs(names); }
    void Logovanie(const QString &text) { centralLog.Logovanie(text); }
    bool LogovanieSubor(const QString &text) { return localLog.LogovanieSubor(text); }
    // The same text into the central log and the local log.
    void logBoth(const QString &text)
    {
        Logovanie(text);
        LogovanieSubor(text);
    }
};

} // namespace zef
