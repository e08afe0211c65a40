#pragma once

#include <QString>

namespace zef {

class Clock;

// The local log zef.log beside the executable: one line per entry,
// "dd.mm.yyyy, hh:nn:ss:zzz: text", ANSI code page, CR LF, appended.
class LocalLog {
public:
    LocalLog(QString path, const Clock &clock);
    const QString &path() const { return m_path; }

    // Appends one line. Throws FileError when the file cannot be written.
    bool LogovanieSubor(const QString &log_str);
    // "Uloha <word> skoncila chybou: <reason>" on one line, the reason a
    // command-line job stopped for whoever reads the log the morning after.
    // Never throws: the caller reports the error its own way as well.
    void logJobStopped(const QString &word, const QString &reason) noexcept;

private:
    QString m_path;
    const Clock &m_clock;
};

// Size of the named file in bytes, -1 when it cannot be found.
qint64 ZistiVelkostSuboru(const QString &nazov_suboru);

// Moves folder/zef.log aside as "zef.log-yyyymmdd hhmm.log" when it is larger
// than 1000000 bytes, after writing a last line saying so; then starts it anew.
void PremenovanieVelkychLogov(const QString &folder, LocalLog &log, const Clock &clock);

// Deletes every file (never a directory) matching the mask (a folder plus a
// wildcard name) whose age in whole days + 1 exceeds AOlderThanDays. Returns
// how many it deleted or tried to. With AFailOnError a failed deletion throws.
int ZmazStarsieSuboryAkoXDni(const QString &AFileMask, quint16 AOlderThanDays, bool AFailOnError,
                             const Clock &clock);

} // namespace zef
