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

// How a job ended, which the scheduler learns from the program's exit code.
enum class JobOutcome {
    NotRun, // no job was asked for: an ordinary start
    Done,   // the job ran to its end; the main window closes
    Failed, // the job did not do its work; the reason is in the local log
    // The job did not do its work but, as the export job must, still closes
    // the main window.
    FailedAndClosed,
    // The job did part of its work (an import that could not order every
    // shop or line; some cards changed, one phase of the synchronisation
    // stored before it stopped); the local log says what was left and why.
    // The main window closes.
    PartlyDone,
};

// The program's exit code for a run that asked for a job: 1 when it did not
// do its work, 2 when it did part of it, so a scheduler can tell the two.
inline int exitCodeOf(JobOutcome outcome)
{
    switch (outcome) {
    case JobOutcome::Failed:
    case JobOutcome::FailedAndClosed:
        return 1;
    case JobOutcome::PartlyDone:
        return 2;
    case JobOutcome::NotRun:
    case JobOutcome::Done:
        break;
    }
    return 0;
}

// One unattended job a scheduler starts with the program's first argument.
class Job {
public:
    virtual ~Job() = default;

    // The first argument that starts the job, compared exactly.
    virtual QString word() const = 0;
    // A job that needs the argument after its word does not start without it.
    virtual bool needsArgument() const { return false; }
    // Done when the job ran to its end; Failed (with a local-log line saying
    // why) when it could not do its work. Errors are thrown as usual.
    virtual JobOutcome run(JobContext &context, const QString &argument) = 0;
};

// The local-log line of a job whose subsystem is not part of this build;
// the job still ends.
void logNotAvailable(Services &services, const QString &operation);

} // namespace zef
