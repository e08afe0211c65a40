/*
 * Dispatches an unattended job by its first argument to the matching operation in JobOperations.
 * It first writes a start line to the central log (Logovanie) or the local file log
 * (LogovanieSubor). An operation left empty is reported in the local log, and the job still counts
 * as finished.
 */
#include "app/CommandLineJobs.h"

#include "services/Services.h"

namespace zef {

CommandLineJobs::CommandLineJobs(Services &services, JobOperations operations)
    : m_services(services), m_operations(std::move(operations))
{
}

bool CommandLineJobs::run(const QStringList &arguments)
{
    // value() gives an empty string for a missing position, so {"zef"} or {"zef","import"} reads
    // the job or argument as empty without going out of range.
    const QString job = arguments.value(1);
    const QString argument = arguments.value(2);

    // import and export need their argument; without one they fall through to false, like an
    // unknown word.
    if (job == QLatin1String("import") && !argument.isEmpty()) {
        m_services.Logovanie(QStringLiteral("Automaticky import objednavky"));
        if (!m_operations.Automat_ImportObjednavky)
            return notAvailable(QStringLiteral("Automat_ImportObjednavky"));
        return m_operations.Automat_ImportObjednavky(argument);
    }
    if (job == QLatin1String("export") && !argument.isEmpty()) {
        m_services.Logovanie(QStringLiteral("Automaticky export dat"));
        if (!m_operations.Automat_Export)
            return notAvailable(QStringLiteral("Automat_Export"));
        return m_operations.Automat_Export(argument);
    }
    if (job == QLatin1String("CreateNewSK")) {
        m_services.LogovanieSubor(QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: ") +
                                  m_services.state.Partner);
        if (m_operations.VlozenieSkladovychKarietDoExternalDB)
            m_operations.VlozenieSkladovychKarietDoExternalDB();
        else
            notAvailable(QStringLiteral("VlozenieSkladovychKarietDoExternalDB"));
        // CreateNewSK and synchro return true whatever their operation did, since those operations
        // report nothing back.
        return true;
    }
    if (job == QLatin1String("synchro")) {
        const QString start = QStringLiteral("Automat-Synchronizacia-Start");
        m_services.Logovanie(start);
        m_services.LogovanieSubor(start);
        if (m_operations.External_DB_Update_Udajov)
            m_operations.External_DB_Update_Udajov();
        else
            notAvailable(QStringLiteral("External_DB_Update_Udajov"));
        const QString end = QStringLiteral("Automat-Synchronizacia-End");
        m_services.LogovanieSubor(end);
        m_services.Logovanie(end);
        return true;
    }
    return false;
}

bool CommandLineJobs::notAvailable(const QString &operation)
{
    m_services.LogovanieSubor(QStringLiteral("Funkcia ") + operation +
                              QStringLiteral(" nie je v tejto verzii programu k dispozicii."));
    // Returning true makes a missing operation count as a finished job, so run() closes the window
    // rather than leaving it open.
    return true;
}

} // namespace zef
