#pragma once

#include <QDateTime>
#include <QString>

namespace zef {

// The two marks of an Oberon shop's synchronisation (server parameters
// KalkulaciaZasoby and KalkulaciaPredaje, "yyyy-mm-dd hh:nn:ss") and the
// shift KalkulaciaPosunDni, turned into what one run reads. A value that
// cannot be understood stops the run before its phase reads or writes
// anything, with an Error naming the parameter and its value.

// The moment after which the stock passes read changed cards: the stock mark
// moved back by KalkulaciaPosunDni days ("" counts as "0"; a shift of 0 keeps
// the mark as written; a moved mark at exactly midnight is written as the
// date alone). An empty mark reads every card (a shop's first run).
QString stockMarkForRun(const QString &KalkulaciaZasoby, const QString &KalkulaciaPosunDni);

// Which days of sales a run sends.
struct SalesWindow {
    // No sales mark yet: the last five days and today.
    bool firstRun = false;
    // Otherwise N: the whole days from the mark's date (at midnight) to now;
    // 0 sends nothing (a second run on the same day). A mark whose year,
    // month and day form no date counts as 5.
    int days = 0;
};

// Only the mark's date counts: characters 1-4 the year, 6-7 the month, 9-10
// the day. When they are not numbers, throws Error.
SalesWindow salesWindow(const QString &KalkulaciaPredaje, const QDateTime &now);

} // namespace zef
