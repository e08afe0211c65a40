#pragma once

#include "app/jobs/Job.h"

namespace zef {

// "synchro": the shop's stock and sales into the central database.
class SynchroJob : public Job {
public:
    QString word() const override { return QStringLiteral("synchro"); }

    JobOutcome run(JobContext &context, const QString &argument) override;
};

} // namespace zef
