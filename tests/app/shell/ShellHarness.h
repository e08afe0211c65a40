#pragma once

#include "app/AppSettings.h"
#include "app/LocalLog.h"
#include "app/RunState.h"
#include "app/ServerParams.h"
#include "app/Services.h"
#include "platform/CodePage.h"
#include "platform/RegionalFormat.h"
#include "support/CentralDbFixture.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace zef::test {

// Everything the shell works with, in a temporary folder: a fresh central
// database (or one that cannot be reached), zef.ini and zef.log, scripted
// dialogs and a recording shell.
class ShellHarness {
public:
    enum class Database { Reachable, Unreachable };

    explicit ShellHarness(Database database = Database::Reachable)
        : unreachable(database == Database::Unreachable ? unreachableDb() : nullptr)
    {
    }

    CentralDb &db() { return unreachable ? *unreachable : fixture.db(); }

    QString iniPath() const { return folder.filePath(QStringLiteral("zef.ini")); }
    QString logPath() const { return folder.filePath(QStringLiteral("zef.log")); }

    void writeIdentifier(const QString &identifier) { settings.saveIdentifikator(identifier); }

    // The operations of the central log rows written so far, oldest first.
    QStringList centralLog()
    {
        // Native SQLite, for the order in which the rows were written.
        QSqlQuery query(fixture.db().connection());
        query.exec(QStringLiteral("SELECT operacia FROM logy ORDER BY rowid"));
        QStringList texts;
        while (query.next())
            texts << query.value(0).toString();
        return texts;
    }

    // The local log's lines without their time stamps.
    QStringList localLog() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        const QStringList raw = CodePage::fromAnsi(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString &line : raw)
            lines << line.mid(line.indexOf(QStringLiteral(": ")) + 2);
        return lines;
    }

private:
    // A database file in a folder that does not exist cannot be opened.
    std::unique_ptr<CentralDb> unreachableDb()
    {
        CentralDbConfig config;
        config.driver = QStringLiteral("embedded");
        config.databaseFile = folder.filePath(QStringLiteral("chyba/neexistuje/zef-central.db"));
        return std::make_unique<CentralDb>(config, fixture.clock());
    }

public:
    QTemporaryDir folder;
    CentralDbFixture fixture;
    std::unique_ptr<CentralDb> unreachable;
    RunState state;
    AppSettings settings{iniPath()};
    ScriptedDialogs dialogs;
    RecordingShell shell;
    RegionalFormat regional{QLocale(QStringLiteral("sk_SK"))};
    LocalLog localLogFile{logPath(), fixture.clock()};
    ServerParams params{db(), state, dialogs};
    CentralLog centralLogWriter{db(), state, dialogs};
    Services services{state,    settings, db(),         dialogs,          shell, fixture.clock(),
                      regional, localLogFile, params, centralLogWriter};
};

} // namespace zef::test
