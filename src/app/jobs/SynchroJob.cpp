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
    try {
        External_DB_Update_Udajov(services, feedback);
    } catch (const Error &e) {
        // The job still ends as always; the failed phase keeps its mark and
        // the next run sends it again.
        services.LogovanieSubor(logLine(e.message()));
    } catch (const std::exception &e) {
        services.LogovanieSubor(logLine(QString::fromLocal8Bit(e.what())));
    }
    const QString end = QStringLiteral("Automat-Synchronizacia-End");
    services.LogovanieSubor(end);
    services.Logovanie(end);
    return JobOutcome::Done;
}

} // namespace zef
