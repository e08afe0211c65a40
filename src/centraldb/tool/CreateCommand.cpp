/*
 * Parses the create arguments, refuses to touch an existing database file or its kelto companion,
 * then opens a new central database through CentralDb and, with --demo, fills it with demo cards
 * while showing terminal progress. An Error during creation goes to the error output and both
 * files made so far are removed, together with their -wal, -shm and -journal side files, so a
 * retry finds no leftovers. Any usage or creation failure returns 1; success returns 0.
 */
#include "centraldb/tool/Commands.h"

#include "centraldb/CentralDb.h"
#include "centraldb/embedded/DemoData.h"
#include "centraldb/embedded/EmbeddedFiles.h"
#include "platform/Clock.h"
#include "platform/TerminalProgress.h"

#include <QFile>
#include <QFileInfo>

namespace zef::tool {

int createCommand(const QStringList &arguments)
{
    QString file;
    bool demo = false;
    // Starts at the demo default, so "--cards 50" without "--demo" is accepted but has no effect,
    // since the count is only used for demo data.
    int cards = embedded::DemoOptions{}.cards;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--demo")) {
            demo = true;
        } else if (argument == QLatin1String("--cards") && i + 1 < arguments.size()) {
            bool ok = false;
            // Takes the following argument as the count: "--cards 0" or "--cards x" stops with 1.
            // "--cards" as the last argument misses the branch above and is reported as an unknown
            // argument.
            cards = arguments.at(++i).toInt(&ok);
            if (!ok || cards < 1) {
                writeError(QStringLiteral("Počet tovarov (--cards) musí byť kladné celé číslo."));
                return 1;
            }
        } else if (file.isEmpty() && !argument.startsWith(QLatin1String("--"))) {
            // Only the first argument not starting with "--" becomes the file; a second such
            // argument is rejected as unknown.
            file = argument;
        } else {
            writeError(QStringLiteral("Neznámy argument: %1").arg(argument));
            return 1;
        }
    }
    if (file.isEmpty()) {
        writeError(QStringLiteral("Použitie: zef-centraldb create SÚBOR [--demo [--cards N]]"));
        return 1;
    }
    // Never add a schema or demo rows to a database someone already uses.
    for (const QString &existing : {file, embedded::keltoFileFor(file)}) {
        if (QFileInfo::exists(existing)) {
            writeError(QStringLiteral("Súbor %1 už existuje; centrálna databáza sa vytvára iba nanovo.")
                           .arg(existing));
            return 1;
        }
    }

    SystemClock clock;
    CentralDbConfig config;
    config.databaseFile = file;
    try {
        CentralDb db(config, clock);
        db.open();
        if (demo) {
            embedded::DemoOptions options;
            options.cards = cards;
            TerminalProgress progress;
            progress.setTitle(QStringLiteral("Tovary"));
            // The callback is set only when the terminal shows progress; otherwise createDemoData
            // gets no progress callback.
            if (progress.enabled())
                options.progress = [&progress](int done, int total) { progress.report(done, total); };
            embedded::createDemoData(db, options);
            progress.end();
            writeOut(
                QStringLiteral(
                    "Vytvorená centrálna databáza %1 s demo údajmi (%2 tovarov), identifikátor partnera %3.")
                    .arg(file)
                    .arg(cards)
                    .arg(QLatin1String(embedded::kDemoIdentifier)));
        } else {
            writeOut(QStringLiteral("Vytvorená prázdna centrálna databáza %1.").arg(file));
        }
    } catch (const Error &error) {
        writeError(error.message());
        // A half-made database would block the next attempt: nothing stays.
        for (const QString &made : {file, embedded::keltoFileFor(file)})
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(made + QLatin1String(suffix));
        return 1;
    }
    return 0;
}

} // namespace zef::tool
