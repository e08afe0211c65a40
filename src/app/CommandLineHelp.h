#pragma once

#include <QString>
#include <QStringList>

namespace zef {

// What the program's first argument asks for, before any window exists:
// the help and version texts need neither a screen nor a database.
enum class CommandLineRequest {
    Window,  // no argument, or a developer option: an ordinary start
    Job,     // one of the unattended jobs
    Help,    // --help, -h
    Version, // --version
    Unknown, // a word the program does not know
};

// arguments as the process got them (the program first); jobWords are the
// first arguments that start a job.
CommandLineRequest classifyCommandLine(const QStringList &arguments, const QStringList &jobWords);

// The usage text of "zef --help": the jobs with one line each, the exit
// codes, and where the settings and the log are.
QString commandLineUsage(const QString &iniPath, const QString &logPath);
QString commandLineVersion(const QString &version);

// The local-log line of a headless run started with a word no job answers to.
QString unknownCommandLogLine(const QString &word);

} // namespace zef
