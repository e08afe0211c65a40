#pragma once

// What a benchmark needs around an operation: dialogs nobody answers, a
// shell that opens nothing, and the services of one run on a database.

#include "app/Services.h"
#include "shopdb/ShopDb.h"

#include <QDir>

#include <memory>

namespace zef::benchsupport {

// Every question gets the same answer; messages are counted, so a benchmark
// can tell that an operation complained.
class QuietDialogs : public Dialogs {
public:
    explicit QuietDialogs(bool confirmAnswer) : m_confirmAnswer(confirmAnswer) {}
    void inform(const QString &) override { ++messages; }
    void error(const QString &) override { ++messages; }
    bool confirm(const QString &) override { return m_confirmAnswer; }
    QString inputBox(const QString &, const QString &, const QString &defaultText) override
    {
        return defaultText;
    }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void processEvents() override {}
    ProgressDisplay &progress() override { return m_progress; }
    int messages = 0;

private:
    class : public ProgressDisplay {
        void start(const QString &, int) override {}
        void step(int, const QString &) override {}
        void finish() override {}
    } m_progress;
    bool m_confirmAnswer;
};

class NoShell : public Shell {
public:
    bool open(const QString &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
};

// The services of one run on db, with zef.ini and zef.log in folder.
struct BenchServices {
    BenchServices(CentralDb &db, const Clock &clock, const QString &folder, bool confirmAnswer)
        : dialogs(confirmAnswer), settings(QDir(folder).filePath(QStringLiteral("zef.ini"))),
          localLog(QDir(folder).filePath(QStringLiteral("zef.log")), clock), params(db, state, dialogs),
          centralLog(db, state, dialogs),
          shopDb(params, localLog, dialogs, state, settings), services{state,  settings,   db,       dialogs,
                                                                       shell,  clock,      regional, localLog,
                                                                       params, centralLog, shopDb}
    {
    }

    RunState state;
    QuietDialogs dialogs;
    NoShell shell;
    AppSettings settings;
    RegionalFormat regional{QLocale(QStringLiteral("sk_SK"))};
    LocalLog localLog;
    ServerParams params;
    CentralLog centralLog;
    ShopDb shopDb;
    Services services;
};

} // namespace zef::benchsupport
