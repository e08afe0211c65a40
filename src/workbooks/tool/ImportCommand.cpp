#include "workbooks/tool/Commands.h"

#include "platform/Clock.h"
#include "platform/Shell.h"
#include "platform/TerminalProgress.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"
#include "shopdb/ShopDb.h"
#include "workbooks/FlyerImport.h"
#include "workbooks/SeasonImport.h"

#include <QDir>
#include <QFileInfo>

namespace zef::workbooktool {

namespace {

// The person's side for a run from the command line: messages are printed,
// the file dialog answers with the file that was named, questions are No.
class PrintingDialogs : public Dialogs {
public:
    PrintingDialogs(QString file, TerminalProgress &progress) : m_file(std::move(file)), m_progress(progress)
    {
    }

    // A message starts on a line of its own, not after the progress line.
    void inform(const QString &text) override
    {
        m_progress.end();
        if (m_firstMessage.isEmpty())
            m_firstMessage = text;
        writeOut(text);
    }
    void error(const QString &text) override
    {
        m_progress.end();
        m_error = text;
        writeError(text);
    }
    bool confirm(const QString &text) override
    {
        inform(text);
        return false;
    }
    QString inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        return defaultText;
    }
    QString openFileName(const QString &, const QString &) override { return m_file; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void processEvents() override {}
    // Nobody answers on a command line: a question is No.
    bool attended() const override { return false; }

    // Why a run that stored nothing stopped: its error, else its first message.
    QString reason() const { return m_error.isEmpty() ? m_firstMessage : m_error; }

private:
    QString m_file;
    TerminalProgress &m_progress;
    QString m_firstMessage;
    QString m_error;
};

class NoShell : public Shell {
public:
    bool open(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

struct Arguments {
    QString database;
    QString file;
    QString locale;
    QString log;
    bool debug = false;
};

bool parse(const QStringList &arguments, Arguments *parsed)
{
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1StringView("--locale") && i + 1 < arguments.size())
            parsed->locale = arguments[++i];
        else if (argument == QLatin1StringView("--log") && i + 1 < arguments.size())
            parsed->log = arguments[++i];
        else if (argument == QLatin1StringView("--debug"))
            parsed->debug = true;
        else
            positional << argument;
    }
    if (positional.size() != 2)
        return false;
    parsed->database = QFileInfo(positional[0]).absoluteFilePath();
    parsed->file = positional[1];
    if (parsed->log.isEmpty())
        parsed->log = QFileInfo(parsed->database).dir().filePath(QStringLiteral("zef.log"));
    return true;
}

} // namespace

int importCommand(ImportKind kind, const QStringList &arguments)
{
    const QString word = kind == ImportKind::Flyer ? QStringLiteral("letak") : QStringLiteral("sezona");
    Arguments parsed;
    if (!parse(arguments, &parsed)) {
        writeError(QStringLiteral("Použitie: zef-workbook %1 DATABÁZA SÚBOR [--locale NÁZOV] [--log SÚBOR] "
                                  "[--debug]")
                       .arg(word));
        // Nothing ran: 1, as for any job that did not do its work (2 would
        // say it did part of it).
        return 1;
    }

    // One run's services around an embedded central database; the settings
    // file beside it is read when there is one.
    SystemClock clock;
    // Progress of a large workbook, when a person watches the terminal.
    TerminalProgress feedback;
    PrintingDialogs dialogs(parsed.file, feedback);
    NoShell shell;
    RunState state;
    state.Debug_mod = parsed.debug;
    AppSettings settings(QFileInfo(parsed.database).dir().filePath(QStringLiteral("zef.ini")));
    CentralDbConfig config;
    config.driver = QStringLiteral("embedded");
    config.databaseFile = parsed.database;
    CentralDb db(config, clock);
    RegionalFormat regional = RegionalFormat::fromName(parsed.locale);
    LocalLog localLog(parsed.log, clock);
    ServerParams params(db, state, dialogs);
    CentralLog centralLog(db, state, dialogs);
    ShopDb shopDb(params, localLog, dialogs, state, settings);
    Services services{state,    settings, db,     dialogs,    shell, clock,
                      regional, localLog, params, centralLog, shopDb};

    bool stored = false;
    int passedOver = 0;
    const bool ran = runGuarded(dialogs, [&] {
        if (kind == ImportKind::Flyer) {
            FlyerImport flyer(services, feedback);
            stored = flyer.NacitajSorbaLetakXLS();
            passedOver = flyer.passedOver();
        } else {
            SeasonImport season(services, feedback);
            stored = season.NacitajSorbaSezonuXLS();
            passedOver = season.passedOver();
        }
    });
    if (ran && stored && passedOver > 0) {
        // Stored, but without the rows whose data was refused: part of the work.
        const QString line =
            QStringLiteral("Uloha %1 skoncila ciastocne: vynechanych riadkov %2 (su vymenovane "
                           "vyssie v zazname), ostatne sa ulozili.")
                .arg(word)
                .arg(passedOver);
        localLog.LogovanieSubor(line);
        writeError(line);
        return 2;
    }
    if (ran && stored)
        return 0;
    // The import is one unit of work: nothing of it was stored. Whoever
    // scheduled it finds the reason in the log, in one line.
    QString reason = dialogs.reason();
    if (reason.isEmpty())
        reason = QStringLiteral("nic sa neulozilo.");
    localLog.logJobStopped(word, reason); // also on standard error already
    return 1;
}

} // namespace zef::workbooktool
