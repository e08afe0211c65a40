#pragma once

#include <QString>

namespace zef {

class Feedback;
struct Services;

// What a job works with: the run's services and the progress display the
// main window lends it (the import window; invisible in a headless run).
struct JobContext {
    Services &services;
    Feedback &feedback;
};

// One unattended job a scheduler starts with the program's first argument.
class Job {
public:
    virtual ~Job() = default;

    // The first argument that starts the job, compared exactly.
    virtual QString word() const = 0;
    // A job that needs the argument after its word does not start without it.
    virtual bool needsArgument() const { return false; }
    // True when the job ran to its end and the main window is to close.
    virtual bool run(JobContext &context, const QString &argument) = 0;
};

// The local-log line of a job whose subsystem is not part of this build;
// the job still ends.
void logNotAvailable(Services &services, const QString &operation);

} // namespace zef
