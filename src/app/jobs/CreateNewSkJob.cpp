#include "app/jobs/CreateNewSkJob.h"

#include "services/Services.h"

namespace zef {

JobOutcome CreateNewSkJob::run(JobContext &context, const QString &)
{
    Services &services = context.services;
    services.LogovanieSubor(QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: ") +
                            services.state.Partner);
    logNotAvailable(services, QStringLiteral("VlozenieSkladovychKarietDoExternalDB"));
    return JobOutcome::Done;
}

} // namespace zef
