#include "calc/SyncAge.h"

namespace zef {

namespace {

// A synchronisation writes its marks two hours before its own moment (the
// next run reads the cards changed since, with a margin): the moment shown is
// the mark's plus those two hours.
constexpr qint64 kMarkMarginSecs = 2 * 3600;
constexpr qint64 kStaleSecs = 24 * 3600;

QDateTime syncedAt(const QString &mark)
{
    QDateTime at = QDateTime::fromString(mark.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime(QDate::fromString(mark.trimmed(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return at.isValid() ? at.addSecs(kMarkMarginSecs) : QDateTime();
}

QString shown(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("nikdy");
}

bool stale(const QDateTime &at, const QDateTime &now)
{
    return !at.isValid() || at.secsTo(now) > kStaleSecs;
}

} // namespace

SyncAge syncAge(const QString &zasobyMark, const QString &predajeMark, const QDateTime &now, bool failed)
{
    const QDateTime zasoby = syncedAt(zasobyMark);
    const QDateTime predaje = syncedAt(predajeMark);
    SyncAge age;
    age.text = (failed ? QStringLiteral("Synchronizácia zlyhala – zásoby: ") : QStringLiteral("Zásoby: ")) +
               shown(zasoby) + QStringLiteral(", predaje: ") + shown(predaje);
    const bool old = stale(zasoby, now) || stale(predaje, now);
    age.warn = failed || old;
    if (failed)
        age.hint = QStringLiteral("Synchronizácia so systémom predajne zlyhala: návrh počíta so zásobami a "
                                  "predajmi z predchádzajúcej synchronizácie.");
    else if (old)
        age.hint = QStringLiteral("Zásoby alebo predaje sú staršie ako jeden deň: návrh počíta so starými "
                                  "číslami.");
    else
        age.hint = QStringLiteral("Návrh počíta so zásobami a predajmi z poslednej synchronizácie.");
    return age;
}

} // namespace zef
