#pragma once

#include "calc/StockSalesSync.h"

#include <QDateTime>
#include <QString>

namespace zef {

// How old the stock and sales are that the proposal computes from, as the
// calculation page shows it beside its tabs.
struct SyncAge {
    QString text;
    QString hint;
    // Older than a day, never synchronised, or the synchronisation just failed.
    bool warn = false;
};

// Which system the shop's figures come from.
enum class SyncSource { None, EuroOffice, Oberon };

// What the synchronisation at this entry of the page did.
struct SyncRun {
    bool ran = false;    // it ran (KalkulaciaAutoUpdate "1")
    bool failed = false; // it stopped on an error
    StockSalesSync::Report report;
};

// A run that failed, or found the shop's database unreachable, warns; a run
// that went through is the age. Without a run, only Oberon keeps marks
// (KalkulaciaZasoby and KalkulaciaPredaje, "yyyy-mm-dd hh:nn:ss", empty
// before the first synchronisation) that tell when the figures came;
// EuroOffice keeps none, and a partner without a shop link has none.
SyncAge syncAge(SyncSource source, const SyncRun &run, const QString &zasobyMark, const QString &predajeMark,
                const QDateTime &now);

} // namespace zef
