#pragma once

#include "app/AppSettings.h"
#include "app/LocalLog.h"
#include "app/RunState.h"
#include "app/ServerParams.h"
#include "centraldb/CentralDb.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/RegionalFormat.h"
#include "platform/Shell.h"

namespace zef {

class ShopDb;

// What every operation works with: the run state, the connections and the
// ports to the person and the system. Built once by the main window (or a
// test) and handed to each subsystem by reference.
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
    void Logovanie(const QString &text) { centralLog.Logovanie(text); }
    bool LogovanieSubor(const QString &text) { return localLog.LogovanieSubor(text); }
};

} // namespace zef
