#include "app/jobs/CommandLineJobs.h"

#include "app/jobs/CreateNewSkJob.h"
#include "app/jobs/ExportJob.h"
#include "app/jobs/ImportJob.h"
#include "app/jobs/SynchroJob.h"

namespace zef {

CommandLineJobs::CommandLineJobs(std::vector<std::unique_ptr<Job>> jobs) : m_jobs(std::move(jobs))
{
}

CommandLineJobs CommandLineJobs::standard()
{
    std::vector<std::unique_ptr<Job>> jobs;
    jobs.push_back(std::make_unique<ImportJob>());
    jobs.push_back(std::make_unique<ExportJob>());
    jobs.push_back(std::make_unique<CreateNewSkJob>());
    jobs.push_back(std::make_unique<SynchroJob>());
    return CommandLineJobs(std::move(jobs));
}

bool CommandLineJobs::run(JobContext &context, const QStringList &arguments)
{
    const QString word = arguments.value(1);
    const QString argument = arguments.value(2);
    for (const std::unique_ptr<Job> &job : m_jobs) {
        if (job->word() != word)
            continue;
        if (job->needsArgument() && argument.isEmpty())
            return false;
        return job->run(context, argument);
    }
    return false;
}

} // namespace zef
