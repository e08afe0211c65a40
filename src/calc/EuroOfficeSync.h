#pragma once

#include "calc/StockSalesSync.h"

#include <QString>

namespace zef {

class CentralSyncWriter;
class ShopConnection;
class SyncProgress;
struct Services;

// The EuroOffice branch: the whole stock of the shop's warehouse, then the
// sales of today and the four days before, per day and barcode, counted over
// the cash registers that issue from the warehouse. EuroOffice keeps no
// marks: every run sends the same days again, which the central routines
// take as replacing the figures. It writes no log lines and cannot be stopped.
class EuroOfficeSync {
public:
    EuroOfficeSync(Services &services, SyncProgress &progress, const SyncOptions &options);

    // False when the shop database could not be opened (the connect routine
    // said why). phasesDone counts the phases stored, also when a later one throws.
    bool run(int *phasesDone = nullptr);

private:
    void stockPhase(const QVariant &sklad);
    void salesPhase(const QVariant &sklad);

    Services &m_services;
    SyncProgress &m_progress;
    SyncOptions m_options;
    ShopConnection &m_shop;
};

} // namespace zef
