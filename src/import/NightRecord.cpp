/*
 * Keeps the record of an unattended import as a JSON file in the folder. ofFile fingerprints an
 * import file by size and SHA-256, and groupsOf turns lines into sorted "code;pieces;note" keys
 * per identifier. save replaces the whole record through QSaveFile, load reads it back, and covers
 * compares pending lines against the stored groups. The pending map given to covers must be built
 * with the same lineKey format, or no comparison can match.
 */
#include "import/NightRecord.h"

#include "platform/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zef {

namespace {

const QString kRecordFile = QStringLiteral("import-automat-zaznam.json");

QString stageName(NightRecord::Stage stage)
{
    // Done and any value outside the enum both map to "done".
    switch (stage) {
    case NightRecord::Stage::Storing:
        return QStringLiteral("storing");
    case NightRecord::Stage::Stored:
        return QStringLiteral("stored");
    case NightRecord::Stage::Done:
        break;
    }
    return QStringLiteral("done");
}

std::optional<NightRecord::Stage> stageOf(const QString &name)
{
    // This is the inverse of stageName; an unknown or missing name yields nullopt, which load
    // treats as no record.
    for (NightRecord::Stage stage :
         {NightRecord::Stage::Storing, NightRecord::Stage::Stored, NightRecord::Stage::Done})
        if (stageName(stage) == name)
            return stage;
    return std::nullopt;
}

// One stored line as the record (and the pending lines) compare it.
QString lineKey(const QString &intKod, qint64 pocet, const QString &note)
{
    // For example, code "12345", 6 pieces and an empty note give "12345;6;"; a ";" inside the note
    // is not escaped.
    return intKod + u';' + QString::number(pocet) + u';' + note;
}

} // namespace

QString NightRecord::path(const QString &folder)
{
    return QDir(folder).filePath(kRecordFile);
}

NightRecord NightRecord::ofFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Súbor %1 sa nedá čítať: %2").arg(path, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read failure partway through the hash throws just like a failed open, so no half-hashed
    // record is returned.
    if (!hash.addData(&file))
        throw FileError(QStringLiteral("Súbor %1 sa nedá čítať: %2").arg(path, file.errorString()));
    NightRecord record;
    record.file = QFileInfo(path).fileName();
    record.size = file.size();
    record.sha256 = QString::fromLatin1(hash.result().toHex());
    return record;
}

QMap<QString, QStringList> NightRecord::groupsOf(const QList<ImportLine> &lines)
{
    QMap<QString, QStringList> groups;
    // Lines without an identifier group under ""; duplicates stay as separate entries.
    for (const ImportLine &line : lines)
        groups[line.identifier] << lineKey(line.intKod, line.pocet, line.note);
    // Sorting makes the comparison independent of the order in which lines were read or stored.
    for (QStringList &group : groups)
        group.sort();
    return groups;
}

std::optional<NightRecord> NightRecord::load(const QString &folder)
{
    QFile file(path(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Unparsable JSON gives an empty object, so the stage is missing and no record is returned.
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const std::optional<Stage> stage = stageOf(json.value(QStringLiteral("stage")).toString());
    if (!stage)
        return std::nullopt;
    NightRecord record;
    record.stage = *stage;
    record.partner = json.value(QStringLiteral("partner")).toString();
    record.file = json.value(QStringLiteral("file")).toString();
    // A missing size becomes -1, which no real file has, so sameContent is then false.
    record.size = qint64(json.value(QStringLiteral("size")).toDouble(-1));
    record.sha256 = json.value(QStringLiteral("sha256")).toString();
    record.started = QDateTime::fromString(json.value(QStringLiteral("started")).toString(), Qt::ISODate);
    const QJsonObject lines = json.value(QStringLiteral("lines")).toObject();
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        QStringList group;
        for (const QJsonValue &line : it.value().toArray())
            group << line.toString();
        record.lines.insert(it.key(), group);
    }
    return record;
}

void NightRecord::save(const QString &folder) const
{
    QJsonObject lineGroups;
    for (auto it = lines.begin(); it != lines.end(); ++it)
        lineGroups.insert(it.key(), QJsonArray::fromStringList(it.value()));
    const QJsonObject json{{QStringLiteral("stage"), stageName(stage)},
                           {QStringLiteral("partner"), partner},
                           {QStringLiteral("file"), file},
                           {QStringLiteral("size"), double(size)},
                           {QStringLiteral("sha256"), sha256},
                           {QStringLiteral("started"), started.toString(Qt::ISODate)},
                           {QStringLiteral("lines"), lineGroups}};
    QSaveFile out(path(folder));
    // The old record is replaced only by a successful commit; on any failure the previous file
    // stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(json).toJson()) < 0 || !out.commit())
        throw FileError(QStringLiteral("Záznam automatického importu %1 sa nepodarilo zapísať: %2")
                            .arg(path(folder), out.errorString()));
}

// For example, if the record holds shops A and B and only A is still pending with the same lines,
// this returns true. An identifier pending but absent from the record returns false, as does any
// difference in its lines. An empty pending map is covered unless the partner differs or the stage
// is Done.
bool NightRecord::covers(const QString &partnerNow, const QMap<QString, QStringList> &pending) const
{
    if (partnerNow != partner || stage == Stage::Done)
        return false;
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (!lines.contains(it.key()) || lines.value(it.key()) != it.value())
            return false;
    return true;
}

} // namespace zef
