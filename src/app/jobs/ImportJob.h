#pragma once

#include "app/jobs/Job.h"

namespace zef {

// "import" FILE: the orders of a CSV file imported and sent (one order per
// shop identifier). A missing file runs nothing, fails the job and the
// program stays open. "import --dry-run FILE" checks the file as the import
// would and changes nothing. Exit code 0: everything (would be) ordered;
// 2: some lines or shops not; 1: the file refused or not imported.
class ImportJob : public Job {
public:
    QString word() const override { return QStringLiteral("import"); }
    bool needsArgument() const override { return true; }
    JobOutcome run(JobContext &context, const QString &argument) override;
};

} // namespace zef
