#include "calc/StockSalesSync.h"

#include "calc/EuroOfficeSync.h"
#include "calc/OberonSync.h"
#include "calc/SyncProgress.h"
#include "platform/Feedback.h"
#include "services/Services.h"

namespace zef {

namespace {

// The values are read again for each branch, as an administrator may switch
// the shop's system between them.
bool branchSelected(Services &services, const char *typ)
{
    return services.GetINI(QStringLiteral("ExternalDB_Use")) == QLatin1String("1") &&
           services.GetINI(QStringLiteral("ExternalDB_Typ")) == QLatin1String(typ);
}

} // namespace

StockSalesSync::StockSalesSync(Services &services, Feedback &feedback, SyncOptions options)
    : m_services(services), m_feedback(feedback), m_options(options)
{
}

void StockSalesSync::External_DB_Update_Udajov()
{
    m_report = {};
    FeedbackRun guard(m_feedback, FeedbackRun::GuardOnly);
    if (!guard.entered())
        return;
    SyncProgress progress(m_feedback, m_options.repaintIntervalMs);

    if (branchSelected(m_services, "MSSQL2005")) {
        m_report.branchSelected = true;
        if (!EuroOfficeSync(m_services, progress, m_options).run(&m_report.phasesDone))
            m_report.notConnected = true;
    }
    if (branchSelected(m_services, "MYSQL")) {
        m_report.branchSelected = true;
        // After a stop the status and bar stay as they were: the person has
        // already left the page.
        const OberonSync::Outcome outcome =
            OberonSync(m_services, m_feedback, progress, m_options).run(&m_report.phasesDone);
        if (outcome == OberonSync::Outcome::Stopped)
            return;
        if (outcome == OberonSync::Outcome::NotConnected)
            m_report.notConnected = true;
    }
    progress.finish();
}

void External_DB_Update_Udajov(Services &services, Feedback &feedback, SyncOptions options)
{
    StockSalesSync(services, feedback, options).External_DB_Update_Udajov();
}

} // namespace zef
