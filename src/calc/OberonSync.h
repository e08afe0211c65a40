#pragma once

#include "calc/StockSalesSync.h"
#include "calc/SyncMarks.h"

#include <QString>

namespace zef {

class CentralSyncWriter;
class Feedback;
class ShopConnection;
class ShopQuery;
class SyncProgress;
struct Services;

// The Oberon branch: the stock of the cards changed since the stock mark
// (cards with one barcode, then cards with two), then the sales per day and
// barcode since the sales mark, each phase ending with its mark moved to the
// central database's time less two hours. Log lines mark each phase's start
// and end in zef.log.
class OberonSync {
public:
    // NotConnected: the shop database could not be opened; nothing was read.
    enum class Outcome { Done, Stopped, NotConnected };

    OberonSync(Services &services, Feedback &feedback, SyncProgress &progress, const SyncOptions &options);

    // phasesDone counts the phases whose figures and mark were stored, also
    // when a later phase throws.
    Outcome run(int *phasesDone = nullptr);

private:
    bool stopRequested() const;
    bool stockPhase(const QString &sklad, const QString &stockMark);
    bool singleCodePass(const QString &sklad, const QString &stockMark, CentralSyncWriter &writer);
    bool twoCodePass(const QString &sklad, const QString &stockMark, CentralSyncWriter &writer);
    bool salesPhase(const SalesWindow &window);
    bool salesPass(ShopQuery &rows, CentralSyncWriter &writer);
    void createSalesViews();
    void moveMark(const QString &statement);

    ShopQuery shopQuery(const QString &sql, const QVariantMap &binds = {});
    bool nextRow(ShopQuery &rows);

    Services &m_services;
    Feedback &m_feedback;
    SyncProgress &m_progress;
    SyncOptions m_options;
    ShopConnection &m_shop;
};

} // namespace zef
