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

    // arguments as the process got them (the program first). True when a job
    // ran to its end and the main window is to close.
    bool run(JobContext &context, const QStringList &arguments);

private:
    std::vector<std::unique_ptr<Job>> m_jobs;
};

} // namespace zef
