#include "app/jobs/SynchroJob.h"

#include "calc/StockSalesSync.h"
#include "platform/Feedback.h"
#include "services/Services.h"

namespace zef {

namespace {

// One line of zef.log per failure: the driver's text may span lines.
QString logLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    return QStringLiteral("Automat-Synchronizacia-Chyba: ") + line;
}

} // namespace

JobOutcome SynchroJob::run(JobContext &context, const QString &)
{
    Services &services = context.services;
    services.logBoth(QStringLiteral("Automat-Synchronizacia-Start"));
    // Nobody watches a scheduled run: no window shows its progress.
    SilentFeedback feedback;
    StockSalesSync sync(services, feedback);
    bool failed = false;
    try {
        sync.External_DB_Update_Udajov();
    } catch (const Error &e) {
        // The failed phase keeps its mark and the next run sends it again.
        services.LogovanieSubor(logLine(e.message()));
        failed = true;
    } catch (const std::exception &e) {
        services.LogovanieSubor(logLine(QString::fromLocal8Bit(e.what())));
        failed = true;
    }
    const StockSalesSync::Report &report = sync.report();
    if (!failed && report.notConnected) {
        services.LogovanieSubor(
            logLine(QStringLiteral("databaza obchodu nie je dostupna, ziadne udaje sa nepreniesli.")));
        failed = true;
    }
    // What the run did, told apart from the other endings.
    if (!failed)
        services.LogovanieSubor(
            report.branchSelected
                ? QStringLiteral("Automat-Synchronizacia: udaje sa preniesli (fazy: %1).")
                      .arg(report.phasesDone)
                : QStringLiteral("Automat-Synchronizacia: prepojenie na system predajne je vypnute "
                                 "(ExternalDB_Use, ExternalDB_Typ), nic netreba prenasat."));
    // The job always ends with the program closing, so the scheduler's next
    // run can start; the exit code tells whether the figures arrived.
    const QString end = QStringLiteral("Automat-Synchronizacia-End");
    services.LogovanieSubor(end);
    services.Logovanie(end);
    if (!failed)
        return JobOutcome::Done;
    return report.phasesDone > 0 ? JobOutcome::PartlyDone : JobOutcome::FailedAndClosed;
}

} // namespace zef
