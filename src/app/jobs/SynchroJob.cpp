#include "app/jobs/SynchroJob.h"

#include "services/Services.h"

namespace zef {

JobOutcome SynchroJob::run(JobContext &context, const QString &)
{
    Services &services = context.services;
    services.logBoth(QStringLiteral("Automat-Synchronizacia-Start"));
    logNotAvailable(services, QStringLiteral("External_DB_Update_Udajov"));
    const QString end = QStringLiteral("Automat-Synchronizacia-End");
    services.LogovanieSubor(end);
    services.Logovanie(end);
    return JobOutcome::Done;
}

} // namespace zef
