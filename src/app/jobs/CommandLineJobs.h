#pragma once

#include "app/jobs/Job.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zef {

// The unattended jobs, found by the program's first argument: "import"
// (with a CSV file), "export" (with an overview position), "CreateNewSK" or
// "synchro". Any other first argument starts nothing.
class CommandLineJobs {
public:
    explicit CommandLineJobs(std::vector<std::unique_ptr<Job>> jobs);
    // The program's jobs.
    static CommandLineJobs standard();

    // The first arguments that start a job.
    QStringList words() const;
    // True when the arguments (the program first) ask for one of the jobs.
    bool asksForJob(const QStringList &arguments) const;
    // arguments as the process got them (the program first). A job that
    // lacks its argument or the partner identifier fails with a line in the
    // local log; an error that stops a job is written there too and thrown on
    // to the general error handler, except headless, where the job then
    // fails with that line as its one reason.
    JobOutcome run(JobContext &context, const QStringList &arguments);

private:
    Job *find(const QStringList &arguments) const;

    std::vector<std::unique_ptr<Job>> m_jobs;
};

} // namespace zef
