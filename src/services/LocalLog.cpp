/*
 * Writes the local log one line at a time and keeps the folder in bounds. An oversized zef.log is
 * moved aside and started anew, and files older than a given number of days are deleted by mask.
 * Every timestamp and age comes from the injected Clock. Each write opens, appends to and closes
 * the file, so no handle is held between entries.
 */
#include "services/LocalLog.h"

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace zef {

LocalLog::LocalLog(QString path, const Clock &clock) : m_path(std::move(path)), m_clock(clock)
{
}

void LocalLog::logJobStopped(const QString &word, const QString &reason) noexcept
{
    // Line breaks in the reason become spaces so the entry stays on one line; any failure to write
    // is swallowed to keep the noexcept promise.
    try {
        LogovanieSubor(QStringLiteral("Uloha ") + word + QStringLiteral(" skoncila chybou: ") +
                       QString(reason).replace(u'\n', u' ').replace(u'\r', u' '));
    } catch (...) {
    }
}

bool LocalLog::LogovanieSubor(const QString &log_str)
{
    const QDateTime now = m_clock.now();
    const QString line = now.toString(QStringLiteral("dd.MM.yyyy, HH:mm:ss:zzz")) + QStringLiteral(": ") +
                         log_str + QStringLiteral("\r\n");
    // The file is opened for each entry and closed when file goes out of scope, so nothing holds
    // it between entries.
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError(QStringLiteral("Lokálny log %1 sa nedá otvoriť: %2").arg(m_path, file.errorString()));
    const QByteArray bytes = CodePage::toAnsi(line);
    if (file.write(bytes) != bytes.size())
        throw FileError(
            QStringLiteral("Do lokálneho logu %1 sa nedá zapisovať: %2").arg(m_path, file.errorString()));
    // The method either returns true or throws; it never returns false.
    return true;
}

qint64 ZistiVelkostSuboru(const QString &nazov_suboru)
{
    const QFileInfo info(nazov_suboru);
    // The name is used as a directory filter, so wildcard characters in it match as a pattern and
    // the first entry listed gives the size; hidden and system files are included.
    const QFileInfoList entries = info.dir().entryInfoList(
        QStringList{info.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.isEmpty() ? -1 : entries.first().size();
}

void PremenovanieVelkychLogov(const QString &folder, LocalLog &log, const Clock &clock)
{
    const QString current = QDir(folder).filePath(QStringLiteral("zef.log"));
    // A log of exactly 1000000 bytes, or a missing one (-1), is left alone.
    if (ZistiVelkostSuboru(current) <= 1000000)
        return;
    const QString stamp = QStringLiteral("zef.log-") + clock.now().toString(QStringLiteral("yyyyMMdd HHmm"));
    // This line is written before the move, so it ends up as the last line of the archived file.
    log.LogovanieSubor(QStringLiteral("LOG subor je velky, premenovavam na: ") + stamp);
    const QString archive =
        QDir(folder).filePath(QStringLiteral("zef.log-") +
                              clock.now().toString(QStringLiteral("yyyyMMdd HHmm")) + QStringLiteral(".log"));
    // A failed move is not reported; the old log then stays as it is (starting
    // it anew would throw its lines away) and the next start tries again.
    if (!QFile::rename(current, archive))
        return;
    // An empty zef.log is created at once; if that fails, the next LogovanieSubor creates it when
    // it opens the file to append.
    QFile fresh(current);
    if (fresh.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fresh.close();
}

int ZmazStarsieSuboryAkoXDni(const QString &AFileMask, quint16 AOlderThanDays, bool AFailOnError,
                             const Clock &clock)
{
    // Ages are counted on the wall clock, as the person sees the dates: a day
    // with a daylight-saving change still counts as one whole day.
    const QDateTime today(clock.today(), QTime(0, 0), Qt::UTC);
    const QFileInfo maskInfo(AFileMask);
    const QDir folder = maskInfo.dir();
    int count = 0;
    const QFileInfoList entries = folder.entryInfoList(
        QStringList{maskInfo.fileName()}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QDateTime written = entry.lastModified();
        const QDateTime writtenOnWallClock(written.date(), written.time(), Qt::UTC);
        const double days = writtenOnWallClock.msecsTo(today) / 86400000.0;
        const qint64 age = qint64(std::trunc(days));
        // For example, with AOlderThanDays 7, a file written at 10:00 seven calendar days ago is
        // 6.58 days old, which truncates to 6, and 7 > 7 fails, so it stays. One written at 10:00
        // eight days ago truncates to 7, and 8 > 7 deletes it.
        if (age + 1 > qint64(AOlderThanDays)) {
            const QString path = folder.filePath(entry.fileName());
            QFile file(path);
            if (!file.remove() && AFailOnError)
                throw FileError(QStringLiteral("Mazanie starych *.txt zlyhalo na subore\r\n") + path +
                                QStringLiteral("\r\n\r\n") + file.errorString());
            // The file is counted even when its removal failed and AFailOnError is off.
            ++count;
        }
    }
    return count;
}

} // namespace zef
