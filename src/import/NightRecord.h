#pragma once

#include "import/ImportReportBuilder.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zef {

// What an unattended import stored as its pending lines, kept on the
// workstation beside the import reports. The next night tells by it its own
// leftovers (an import a failure stopped) from lines someone else left
// pending (the window, a takeover, another workstation), and a file it has
// already imported from a new one.
struct NightRecord {
    // Written before the lines are stored (Storing), once they are (Stored),
    // and when nothing of the file is pending any more (Done).
    enum class Stage { Storing, Stored, Done };

    QString partner;
    QString file; // the file's name without folder
    qint64 size = 0;
    QString sha256; // of the file's bytes, hexadecimal
    QDateTime started;
    Stage stage = Stage::Storing;
    // Per identifier ("" for the lines without one), its lines as stored,
    // each "code;pieces;note", sorted.
    QMap<QString, QStringList> lines;

    // The file's size and SHA-256 as the record keeps them. Throws FileError.
    static NightRecord ofFile(const QString &path);
    // Lines as the record keeps them: per identifier, each "code;pieces;note", sorted.
    static QMap<QString, QStringList> groupsOf(const QList<ImportLine> &lines);

    // The record of the folder; none when there is none or it cannot be read
    // (its lines are then not trusted).
    static std::optional<NightRecord> load(const QString &folder);
    // Replaces the folder's record as a whole. Throws FileError.
    void save(const QString &folder) const;
    static QString path(const QString &folder);

    // True when the pending lines are this record's own: every identifier
    // pending holds exactly the lines the record stored for it (shops sent
    // since are gone as a whole).
    bool covers(const QString &partnerNow, const QMap<QString, QStringList> &pending) const;
    // True when the file has the same content as the one recorded.
    bool sameContent(const NightRecord &other) const { return size == other.size && sha256 == other.sha256; }
};

} // namespace zef
