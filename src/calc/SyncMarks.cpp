#include "calc/SyncMarks.h"

#include "platform/Error.h"

#include <algorithm>

namespace zef {

namespace {

// What the comparison with DateTime_LastUpdate_Amount takes for "no mark":
// MySQL's earliest date and time, so every card with a change date is read.
const QString kBeforeEveryChange = QStringLiteral("1000-01-01 00:00:00");

QString wrongValue(const QString &parameter, const QString &value, const QString &expected,
                   const QString &what = QStringLiteral("Synchronizácia"))
{
    return QStringLiteral("%1 sa nespustila: parameter %2 má hodnotu \"%3\", %4")
        .arg(what, parameter, value, expected);
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Wall-clock arithmetic: the marks are local times written as text, and a
// day back is 24 hours back, whatever a change of summer time says.
QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString stockMarkForRun(const QString &KalkulaciaZasoby, const QString &KalkulaciaPosunDni)
{
    const QString shiftText = KalkulaciaPosunDni.trimmed();
    qint64 shift = 0;
    if (!shiftText.isEmpty()) {
        bool ok = false;
        shift = shiftText.toLongLong(&ok);
        // More than a century back is no shift anybody means.
        if (!ok || shift < -36500 || shift > 36500)
            throw Error(wrongValue(QStringLiteral("KalkulaciaPosunDni"), KalkulaciaPosunDni,
                                   QStringLiteral("ktorá nie je celý počet dní.")));
    }

    const QString mark = KalkulaciaZasoby.trimmed();
    if (mark.isEmpty())
        return kBeforeEveryChange;
    QDateTime moment = QDateTime::fromString(mark, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(mark, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            moment = QDateTime(date, QTime(0, 0));
    }
    if (!moment.isValid())
        throw Error(wrongValue(QStringLiteral("KalkulaciaZasoby"), KalkulaciaZasoby,
                               QStringLiteral("ktorá nie je dátum a čas v tvare RRRR-MM-DD hh:mm:ss.")));
    if (shift == 0)
        return mark;

    const QDateTime moved = wallClock(moment.date(), moment.time()).addDays(-shift);
    if (moved.time() == QTime(0, 0))
        return moved.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

SalesWindow salesWindow(const QString &KalkulaciaPredaje, const QDateTime &now)
{
    SalesWindow window;
    if (KalkulaciaPredaje.isEmpty()) {
        window.firstRun = true;
        return window;
    }
    const QString year = KalkulaciaPredaje.mid(0, 4);
    const QString month = KalkulaciaPredaje.mid(5, 2);
    const QString day = KalkulaciaPredaje.mid(8, 2);
    if (!allDigits(year) || !allDigits(month) || !allDigits(day))
        // Read at the sales step, after the stock was stored.
        throw Error(wrongValue(QStringLiteral("KalkulaciaPredaje"), KalkulaciaPredaje,
                               QStringLiteral("ktorá nie je dátum v tvare RRRR-MM-DD hh:mm:ss."),
                               QStringLiteral("Synchronizácia predajov")));
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    if (!date.isValid()) {
        window.days = 5;
        return window;
    }
    const qint64 seconds = wallClock(date, QTime(0, 0)).secsTo(wallClock(now.date(), now.time()));
    // A mark ahead of this workstation's clock (the mark is the central
    // database's time) sends nothing rather than a negative number of days.
    window.days = int(std::max<qint64>(0, seconds / 86400));
    return window;
}

} // namespace zef
