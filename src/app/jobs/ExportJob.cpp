#include "app/jobs/ExportJob.h"

#include "services/Services.h"

namespace zef {

JobOutcome ExportJob::run(JobContext &context, const QString &)
{
    context.services.Logovanie(QStringLiteral("Automaticky export dat"));
    logNotAvailable(context.services, QStringLiteral("Automat_Export"));
    return JobOutcome::Done;
}

} // namespace zef
