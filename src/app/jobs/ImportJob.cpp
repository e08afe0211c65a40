#include "app/jobs/ImportJob.h"

#include "import/OrderImport.h"
#include "services/Services.h"

namespace zef {

JobOutcome ImportJob::run(JobContext &context, const QString &argument)
{
    context.services.Logovanie(QStringLiteral("Automaticky import objednavky"));
    OrderImport import(context.services, context.feedback);
    return import.Automat_ImportObjednavky(argument) ? JobOutcome::Done : JobOutcome::Failed;
}

} // namespace zef
