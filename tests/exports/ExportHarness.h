/*
 * Writes export-overview configurations for one partner into the payments table of the embedded
 * central database, then runs the export engine on one of them. The constructor puts the same
 * partner into the services' state that addRecord writes into each row, so the engine finds the
 * rows it is asked for. Each run builds a fresh ExportEngine over the fixture's services and the
 * recording feedback, then exports the overview given by number. folder, entries and read let a
 * test inspect what was written.
 */
#pragma once

#include "exports/ExportEngine.h"
#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"

#include <QDir>
#include <QFile>

namespace zef::test {

// A partner's overview configuration written into the embedded central
// database, and the engine run on it.
struct ExportHarness {
    ServicesFixture h;
    RecordingFeedback feedback;
    QString partner = QStringLiteral("12345");

    ExportHarness() { h.state.Partner = partner; }

    // The defaults describe one query of three values and a file-name query giving a.csv, saved
    // automatically and silently and not opened afterwards; cesta stays empty unless a test sets
    // it.
    struct Record {
        QString sql = QStringLiteral("select 12, null, 'ab' from dual");
        QString typ = QStringLiteral("1");
        QString cesta;
        QString fileNameSql = QStringLiteral("select 'a.csv' from dual");
        QString autoSave = QStringLiteral("1");
        QString silentSave = QStringLiteral("1");
        QString openAfterSave = QStringLiteral("0");
    };

    void addRecord(int overview, const Record &r)
    {
        h.fx.exec(QStringLiteral(
                      "insert into payments (partner, id_prehladu, sql_prikaz, typ, cesta, file_name_sql,"
                      " auto_save, silent_save, open_after_save) values (:p, :id, :sql, :typ, :cesta, :fn,"
                      " :a, :s, :o)"),
                  {{QStringLiteral("p"), partner},
                   {QStringLiteral("id"), overview},
                   {QStringLiteral("sql"), r.sql},
                   {QStringLiteral("typ"), r.typ},
                   {QStringLiteral("cesta"), r.cesta},
                   {QStringLiteral("fn"), r.fileNameSql},
                   {QStringLiteral("a"), r.autoSave},
                   {QStringLiteral("s"), r.silentSave},
                   {QStringLiteral("o"), r.openAfterSave}});
    }

    // The folder the exports go to, with its closing separator.
    QString folder() const { return h.dir.path() + QStringLiteral("/out/"); }
    void makeFolder() const { QDir().mkpath(folder()); }

    // The capacity goes to setTargetCapacity unchanged and is -1 unless the test passes a value.
    exports::ExportOutcome run(int overview, bool interactive = true, qint64 capacity = -1)
    {
        exports::ExportEngine engine(h.services, feedback, interactive);
        engine.setTargetCapacity(capacity);
        return engine.Export_Dat_Do_Suboru_Cez_Prehlady(QString::number(overview));
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Every entry of the folder, temporary files included.
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

} // namespace zef::test
