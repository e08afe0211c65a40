/*
 * Chooses the text, warning flag and hint that tell how old the proposal's stock and sales are. A
 * run this time that failed or could not connect takes precedence. Next comes a run that reached a
 * selected branch, which is shown as current. Otherwise the source decides: Oberon shows its two
 * marks and warns when either is more than a day old, EuroOffice shows no time, and no link says
 * so. Marks are parsed as timestamps or bare dates and moved forward by the margin before being
 * shown.
 */
#include "calc/SyncAge.h"

namespace zef {

namespace {

// A synchronisation writes its marks two hours before its own moment (the
// next run reads the cards changed since, with a margin): the moment shown is
// the mark's plus those two hours.
constexpr qint64 kMarkMarginSecs = 2 * 3600;
// A moment more than one day old warns that the proposal uses old figures.
constexpr qint64 kStaleSecs = 24 * 3600;

QDateTime syncedAt(const QString &mark)
{
    // A mark with a time is tried first; a bare date falls back to midnight of that day.
    QDateTime at = QDateTime::fromString(mark.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime(QDate::fromString(mark.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    // A mark at 10:00 is shown as synchronised at 12:00; a mark that cannot be parsed stays
    // invalid and reads "nikdy".
    return at.isValid() ? at.addSecs(kMarkMarginSecs) : QDateTime();
}

QString shown(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("nikdy");
}

bool stale(const QDateTime &at, const QDateTime &now)
{
    // An unknown moment always counts as stale, so an Oberon shop that was never synchronised
    // warns.
    return !at.isValid() || at.secsTo(now) > kStaleSecs;
}

QString marksText(const QString &zasobyMark, const QString &predajeMark)
{
    return shown(syncedAt(zasobyMark)) + QStringLiteral(", predaje: ") + shown(syncedAt(predajeMark));
}

} // namespace

SyncAge syncAge(SyncSource source, const SyncRun &run, const QString &zasobyMark, const QString &predajeMark,
                const QDateTime &now)
{
    SyncAge age;
    // Failure is checked before success, so a run that selected a branch but threw or could not
    // connect warns instead of showing the present moment.
    if (run.ran && (run.failed || run.report.notConnected)) {
        age.warn = true;
        // Only Oberon has marks to show; EuroOffice keeps no synchronisation time.
        age.text = source == SyncSource::Oberon ? QStringLiteral("Synchronizácia zlyhala – zásoby: ") +
                                                      marksText(zasobyMark, predajeMark)
                                                : QStringLiteral("Synchronizácia zlyhala");
        age.hint = run.report.notConnected
                       ? QStringLiteral("Databáza predajne nie je dostupná: návrh počíta so zásobami a "
                                        "predajmi z predchádzajúcej synchronizácie.")
                       : QStringLiteral("Synchronizácia so systémom predajne zlyhala: návrh počíta so "
                                        "zásobami a predajmi z predchádzajúcej synchronizácie.");
        return age;
    }
    if (run.ran && run.report.branchSelected) {
        // A completed run shows the present moment instead of the marks, which lag behind it by
        // the margin.
        age.text = QStringLiteral("Zásoby a predaje: ") + shown(now);
        age.hint = QStringLiteral("Návrh počíta so zásobami a predajmi z tejto synchronizácie.");
        return age;
    }
    switch (source) {
    case SyncSource::Oberon: {
        age.text = QStringLiteral("Zásoby: ") + marksText(zasobyMark, predajeMark);
        // Either mark alone being stale raises the warning.
        age.warn = stale(syncedAt(zasobyMark), now) || stale(syncedAt(predajeMark), now);
        age.hint = age.warn
                       ? QStringLiteral("Zásoby alebo predaje sú staršie ako jeden deň: návrh počíta so "
                                        "starými číslami.")
                       : QStringLiteral("Návrh počíta so zásobami a predajmi z poslednej synchronizácie.");
        return age;
    }
    case SyncSource::EuroOffice:
        age.text = QStringLiteral("Zásoby a predaje: z poslednej synchronizácie");
        age.hint = QStringLiteral("EuroOffice neeviduje čas synchronizácie; pri otvorení stránky sa "
                                  "synchronizácia nespúšťa (KalkulaciaAutoUpdate).");
        return age;
    case SyncSource::None:
        break;
    }
    // Reached for SyncSource::None and for any value the switch does not name.
    age.text = QStringLiteral("Zásoby a predaje: bez prepojenia na systém predajne");
    age.hint = QStringLiteral("Prepojenie na databázu predajne nie je zapnuté (ExternalDB_Use).");
    return age;
}

} // namespace zef
