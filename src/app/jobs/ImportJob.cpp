#include "app/jobs/ImportJob.h"

#include "import/OrderImport.h"
#include "services/Services.h"

namespace zef {

bool ImportJob::run(JobContext &context, const QString &argument)
{
    context.services.Logovanie(QStringLiteral("Automaticky import objednavky"));
    OrderImport import(context.services, context.feedback);
    return import.Automat_ImportObjednavky(argument);
}

} // namespace zef
