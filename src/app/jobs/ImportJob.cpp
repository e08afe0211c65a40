#include "app/jobs/ImportJob.h"

#include "import/OrderImport.h"
#include "services/Services.h"

namespace zef {

JobOutcome ImportJob::run(JobContext &context, const QString &argument)
{
    context.services.Logovanie(QStringLiteral("Automaticky import objednavky"));
    OrderImport import(context.services, context.feedback);
    switch (import.Automat_ImportObjednavky(argument)) {
    case OrderImport::AutomatResult::NotRun:
        return JobOutcome::Failed;
    case OrderImport::AutomatResult::Done:
        return JobOutcome::Done;
    case OrderImport::AutomatResult::ShopsNotSent:
        return JobOutcome::PartlyDone;
    case OrderImport::AutomatResult::FileNotImported:
        break;
    }
    return JobOutcome::FailedAndClosed;
}

} // namespace zef
