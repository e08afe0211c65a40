/*
 * Holds the program's jobs and dispatches a command line to one of them. find matches the first
 * argument after the program against each job's word, and run checks the job's argument and the
 * partner identifier before handing control to the job. An error the job throws is written to the
 * local log with the job's word. It is then rethrown when someone is at the screen, or turned into
 * a failed outcome in a headless run.
 */
#include "app/jobs/CommandLineJobs.h"

#include "app/jobs/CreateNewSkJob.h"
#include "app/jobs/ExportJob.h"
#include "app/jobs/ImportJob.h"
#include "app/jobs/SynchroJob.h"

#include "app/PartnerLogin.h"
#include "platform/Error.h"
#include "services/Services.h"

#include <exception>

namespace zef {

CommandLineJobs::CommandLineJobs(std::vector<std::unique_ptr<Job>> jobs) : m_jobs(std::move(jobs))
{
}

// This order is the order of words() and of the search, and the first job whose word matches is
// the one that runs.
CommandLineJobs CommandLineJobs::standard()
{
    std::vector<std::unique_ptr<Job>> jobs;
    jobs.push_back(std::make_unique<ImportJob>());
    jobs.push_back(std::make_unique<ExportJob>());
    jobs.push_back(std::make_unique<CreateNewSkJob>());
    jobs.push_back(std::make_unique<SynchroJob>());
    return CommandLineJobs(std::move(jobs));
}

Job *CommandLineJobs::find(const QStringList &arguments) const
{
    // value() gives an empty string when the program was started with no argument, so no bounds
    // check is needed here.
    const QString word = arguments.value(1);
    for (const std::unique_ptr<Job> &job : m_jobs)
        if (job->word() == word)
            return job.get();
    return nullptr;
}

QStringList CommandLineJobs::words() const
{
    QStringList words;
    for (const std::unique_ptr<Job> &job : m_jobs)
        words << job->word();
    return words;
}

bool CommandLineJobs::asksForJob(const QStringList &arguments) const
{
    return find(arguments) != nullptr;
}

JobOutcome CommandLineJobs::run(JobContext &context, const QStringList &arguments)
{
    Job *job = find(arguments);
    if (!job)
        return JobOutcome::NotRun;
    Services &services = context.services;
    const QString argument = arguments.value(2);
    // A job that takes an argument refuses an empty one: "export" with nothing after it is logged
    // and fails without running.
    if (job->needsArgument() && argument.isEmpty()) {
        services.LogovanieSubor(QStringLiteral("Uloha ") + job->word() +
                                QStringLiteral(" sa nevykonala - chyba jej parameter."));
        return JobOutcome::Failed;
    }
    // Without an identifier the job would run as partner "0", do nothing
    // useful and still report success.
    if (!services.state.isIdentified()) {
        services.LogovanieSubor(kNoIdentifierLogLine);
        return JobOutcome::Failed;
    }
    // Headless, the line in zef.log is the general error handler's message
    // too: nobody would read the same text again from a message box.
    const bool attended = services.dialogs.attended();
    // Built before the job starts and destroyed when run returns or an exception leaves the try,
    // so it spans exactly the job's run.
    const ServerParams::JobReads parametersDecide(services.params);
    try {
        return job->run(context, argument);
    } catch (const Error &e) {
        // The stop is always logged first. With a screen it is rethrown so the general error
        // handler shows it as well; headless, that line is the only trace and the job fails.
        services.localLog.logJobStopped(job->word(), e.message());
        if (!attended)
            return JobOutcome::Failed;
        throw;
    } catch (const std::exception &e) {
        services.localLog.logJobStopped(job->word(), QString::fromLocal8Bit(e.what()));
        if (!attended)
            return JobOutcome::Failed;
        throw;
    }
}

} // namespace zef
