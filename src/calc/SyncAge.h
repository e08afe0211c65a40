#pragma once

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

// From the marks KalkulaciaZasoby and KalkulaciaPredaje ("yyyy-mm-dd
// hh:nn:ss", empty before the first synchronisation). failed: the
// synchronisation of this entry stopped on an error.
SyncAge syncAge(const QString &zasobyMark, const QString &predajeMark, const QDateTime &now, bool failed);

} // namespace zef
