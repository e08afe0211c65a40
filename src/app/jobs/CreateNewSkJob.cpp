#include "app/jobs/CreateNewSkJob.h"

#include "services/Services.h"

namespace zef {

bool CreateNewSkJob::run(JobContext &context, const QString &)
{
    Services &services = context.services;
    services.LogovanieSubor(QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: ") +
                            services.state.Partner);
    logNotAvailable(services, QStringLiteral("VlozenieSkladovychKarietDoExternalDB"));
    return true;
}

} // namespace zef
