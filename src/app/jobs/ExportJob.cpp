#include "app/jobs/ExportJob.h"

#include "services/Services.h"

namespace zef {

bool ExportJob::run(JobContext &context, const QString &)
{
    context.services.Logovanie(QStringLiteral("Automaticky export dat"));
    logNotAvailable(context.services, QStringLiteral("Automat_Export"));
    return true;
}

} // namespace zef
