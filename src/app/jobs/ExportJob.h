#pragma once

#include "app/jobs/Job.h"

namespace zef {

// "export" POSITION: the overview at that position of the partner's list.
class ExportJob : public Job {
public:
    QString word() const override { return QStringLiteral("export"); }
    bool needsArgument() const override { return true; }
    JobOutcome run(JobContext &context, const QString &argument) override;
};

} // namespace zef
