#pragma once

#include "app/jobs/Job.h"

namespace zef {

// "CreateNewSK": stock cards in the shop's Oberon for goods of the working order.
class CreateNewSkJob : public Job {
public:
    QString word() const override { return QStringLiteral("CreateNewSK"); }

    JobOutcome run(JobContext &context, const QString &argument) override;
};

} // namespace zef
