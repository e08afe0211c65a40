#pragma once

// What a benchmark needs around an operation: dialogs nobody answers, a
// shell that opens nothing, and the services of one run on a database.

#include "app/RunServices.h"
#include "centraldb/embedded/DemoData.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <vector>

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
        return inputAnswer.isEmpty() ? defaultText : inputAnswer;
    }
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void processEvents() override {}
    int messages = 0;
    // What every input box is answered, when set (else its default text).
    QString inputAnswer;

private:
    bool m_confirmAnswer;
};

class NoShell : public Shell {
public:
    bool open(const QString &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
};

// A new embedded central database central.db in folder, holding the demo data of options.
inline std::unique_ptr<CentralDb> openDemoDatabase(const QString &folder, const Clock &clock,
                                                   const embedded::DemoOptions &options)
{
    CentralDbConfig config;
    config.driver = QStringLiteral("embedded");
    config.databaseFile = QDir(folder).filePath(QStringLiteral("central.db"));
    auto db = std::make_unique<CentralDb>(config, clock);
    db->open();
    embedded::createDemoData(*db, options);
    return db;
}

// The services of one run on db, with zef.ini and zef.log in folder.
struct BenchServices {
    BenchServices(CentralDb &db, const Clock &clock, const QString &folder, bool confirmAnswer)
        : dialogs(confirmAnswer),
          run(QDir(folder).filePath(QStringLiteral("zef.ini")),
              QDir(folder).filePath(QStringLiteral("zef.log")), {clock, dialogs, shell}, &db,
              RegionalFormat(QLocale(QStringLiteral("sk_SK")))),
          state(run.state), services(run.services)
    {
    }

    QuietDialogs dialogs;
    NoShell shell;
    RunServices run;
    RunState &state;
    Services &services;
};

// The middle one of a benchmark's repeated timings (the upper middle of an
// even count); 0 when there are none.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace zef::benchsupport
