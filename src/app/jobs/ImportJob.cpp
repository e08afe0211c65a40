/*
 * Runs the import job in one of two modes. A dry run checks a file and maps the check's exit code
 * to an outcome; a real import maps the import's result to Done, PartlyDone, Failed or
 * FailedAndClosed.
 */
#include "app/jobs/ImportJob.h"

#include "import/OrderImport.h"
#include "services/Services.h"

namespace zef {

JobOutcome ImportJob::run(JobContext &context, const QString &argument)
{
    OrderImport import(context.services, context.feedback);
    if (argument == QLatin1String("--dry-run")) {
        // "import --dry-run FILE": checked, nothing stored, sent or logged
        // centrally; the exit code says what the import would do.
        const QStringList &arguments = context.services.state.arguments;
        // The file follows "--dry-run" in the process arguments, not in this job's argument. With
        // nothing after it, an empty name is passed on.
        const qsizetype at = arguments.indexOf(argument);
        const std::optional<int> code =
            import.Automat_SkuskaImportu(at >= 0 ? arguments.value(at + 1) : QString());
        // No code means the check could not run, and Failed keeps the window open. Code 0 gives
        // Done, 2 gives PartlyDone, and any other gives FailedAndClosed.
        if (!code)
            return JobOutcome::Failed;
        return *code == 0   ? JobOutcome::Done
               : *code == 2 ? JobOutcome::PartlyDone
                            : JobOutcome::FailedAndClosed;
    }
    context.services.Logovanie(QStringLiteral("Automaticky import objednavky"));
    switch (import.Automat_ImportObjednavky(argument)) {
    // Only NotRun fails without closing the window. FileNotImported and Stopped fall through to
    // FailedAndClosed below.
    case OrderImport::AutomatResult::NotRun:
        return JobOutcome::Failed;
    case OrderImport::AutomatResult::Done:
        return JobOutcome::Done;
    case OrderImport::AutomatResult::NotAllOrdered:
    case OrderImport::AutomatResult::StoppedPartly:
        return JobOutcome::PartlyDone;
    case OrderImport::AutomatResult::FileNotImported:
    case OrderImport::AutomatResult::Stopped:
        break;
    }
    return JobOutcome::FailedAndClosed;
}

} // namespace zef
