/*
 * Writes one local-log line naming an operation this build lacks; the calling job still ends
 * normally.
 */
#include "app/jobs/Job.h"

#include "services/Services.h"

namespace zef {

void logNotAvailable(Services &services, const QString &operation)
{
    services.LogovanieSubor(QStringLiteral("Funkcia ") + operation +
                            QStringLiteral(" nie je v tejto verzii programu k dispozicii."));
}

} // namespace zef
