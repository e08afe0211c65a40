/*
 * Runs the start-up steps that need no window on the shared Services: tidying the working folder,
 * resetting the run state, reading the settings and logging the start, and preparing the central
 * session. Beside them are two free functions: turning off the Windows warning beep and one tick
 * of the keep-alive timer.
 */
#include "app/Startup.h"

#include "app/AppStatements.h"
#include "services/LocalLog.h"
#include "services/ServiceStatements.h"
#include "services/Services.h"
#include "services/SettingsLoader.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zef {

namespace {

constexpr quint16 kKeepFilesDays = 5;

} // namespace

Startup::Startup(Services &services) : m_services(services)
{
}

void Startup::prepareWorkingFolder()
{
    const QString folder = m_services.settings.folder();
    // Set first, so the central log rows written later, such as the start row, carry this version.
    m_services.state.VerziaProgramu = QStringLiteral("9.9");
    PremenovanieVelkychLogov(folder, m_services.localLog, m_services.clock);
    const QDir dir(folder);
    // The import reports go with the statistics files they stand beside.
    for (const char *mask : {"*.txt", "*.log", "stat*.csv", "import-report-*.json"})
        ZmazStarsieSuboryAkoXDni(dir.filePath(QString::fromLatin1(mask)), kKeepFilesDays, false,
                                 m_services.clock);
}

void Startup::resetRunState()
{
    RunState &state = m_services.state;
    state.Partner = QStringLiteral("0");
    state.Heslo = QStringLiteral("0");
    state.PoznamkaKObj.clear();
    state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj = false;
}

void Startup::readSettingsAndLogStart()
{
    // Without a settings file nothing is read and the run keeps the values resetRunState set; the
    // start row is still logged.
    if (m_services.settings.exists()) {
        // A damaged file reads as defaults; the person is told what is wrong with it.
        const QString problem = m_services.settings.problem();
        if (!problem.isEmpty())
            m_services.dialogs.inform(problem);
        NacitajINI(m_services);
    }
    m_services.Logovanie(QStringLiteral("Spustenie programu"));
}

void Startup::prepareCentralSession()
{
    // Set before the session's other statements, so every later ORDER BY on this connection uses
    // it.
    m_services.db.exec(appstatements::kCzechSortOrder);
    RunState &state = m_services.state;
    state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek = true;
    // Only an exact "0" selects all goods; any other value, also the empty string GetINI returns
    // when nothing is found or reading failed, limits the lookup to goods in use.
    state.INI_PodmienkaImportObjPlatneKarty =
        m_services.GetINI(QStringLiteral("ImportObjPlatneKarty")) == QLatin1String("0")
            ? servicestatements::kAllGoods
            : servicestatements::kGoodsInUse;
    state.INI_PodmienkaObjPlatneKarty =
        m_services.GetINI(QStringLiteral("ObjPlatneKarty")) == QLatin1String("0")
            ? servicestatements::kAllGoods
            : servicestatements::kGoodsInUse;
}

void turnOffWarningBeep()
{
#ifdef Q_OS_WIN
    // FALSE turns the beep off for the whole system; SPIF_SENDCHANGE announces the change to other
    // programs.
    SystemParametersInfoW(SPI_SETBEEP, FALSE, nullptr, SPIF_SENDCHANGE);
#endif
}

void keepCentralConnectionAlive(Services &services)
{
    services.Logovanie(QStringLiteral("Partner: ") + services.state.Partner +
                       QStringLiteral("-nastal timer..."));
    // The rows are not read; the query only has to reach the database.
    services.db.query(appstatements::kKeepAlive);
}

} // namespace zef
