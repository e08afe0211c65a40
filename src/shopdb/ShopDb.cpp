#include "shopdb/ShopDb.h"

#include "platform/Dialogs.h"
#include "services/AppSettings.h"
#include "services/LocalLog.h"
#include "services/RunState.h"
#include "services/ServerParams.h"

namespace zef {

namespace {

// Shown by both shop paths and by the cloud path whenever their host parameter is empty.
const QString kNoServer =
    QStringLiteral("Chyba! Nie je správne zadefinovaný databázový server, na ktorý sa program pripája.\n\r"
                   "Zadajte IP adresu na MSSQL server.");
// A warning only: an empty warehouse number alone does not stop the connection from opening.
const QString kNoSklad = QStringLiteral("Chyba! Nie je definovane cislo skladu na externej databaze.");

QString portOrDefault(const QString &port)
{
    // An empty port parameter gives "3306", the usual MySQL port; any other text passes to the
    // login unchanged.
    return port.isEmpty() ? QStringLiteral("3306") : port;
}

} // namespace

// Only references are kept, so the parameters, log, dialogs, run state and settings must outlive
// this object.
ShopDb::ShopDb(ServerParams &params, LocalLog &localLog, Dialogs &dialogs, const RunState &state,
               const AppSettings &settings)
    : m_params(params), m_localLog(localLog), m_dialogs(dialogs), m_state(state), m_settings(settings)
{
}

void ShopDb::ConnectToExternalDB()
{
    // The type is read anew on every call, so a changed parameter takes effect at the next
    // connect.
    const QString typ = m_params.GetINI(QStringLiteral("ExternalDB_Typ"));
    // Exact and case-sensitive: "mysql" is no shop system and changes nothing.
    if (typ == QLatin1String("MSSQL2005"))
        connectMssql();
    else if (typ == QLatin1String("MYSQL"))
        connectMysql();
}

void ShopDb::connectMssql()
{
    // Closed first, so a return on an empty host leaves the connection closed rather than open on
    // the previous settings.
    DB_Connect_External.close();
    ShopLogin login;
    login.driver = ShopLogin::Driver::MsSql;
    // The ODBC driver name comes from the settings and replaces ShopLogin's own default.
    login.odbcDriver = m_settings.mssqlOdbcDriver();
    login.user = m_params.GetINI(QStringLiteral("ExternalDB_User"));
    login.password = m_params.GetINI(QStringLiteral("ExternalDB_Password"));
    login.database = m_params.GetINI(QStringLiteral("ExternalDB_Database"));
    login.host = m_params.GetINI(QStringLiteral("ExternalDB_IP"));
    const QString sklad = m_params.GetINI(QStringLiteral("ExternalDB_Sklad"));

    // Both checks run before the early return, so an empty host and an empty warehouse number each
    // raise their own error dialog.
    if (login.host.isEmpty())
        m_dialogs.error(kNoServer);
    if (sklad.isEmpty())
        m_dialogs.error(kNoSklad);
    if (login.host.isEmpty())
        return;

    if (m_mssqlStandIn) {
        login.driver = ShopLogin::Driver::SqliteStandIn;
        login.database = m_mssqlStandIn->sqliteFile;
    }
    bool opened = DB_Connect_External.open(login);
    // The hooks are installed only on a connection that opened; prepare is skipped when unset,
    // while translate and errorCodes are passed on as they are.
    if (opened && m_mssqlStandIn) {
        QSqlDatabase db = DB_Connect_External.database();
        if (m_mssqlStandIn->prepare)
            m_mssqlStandIn->prepare(db);
        DB_Connect_External.setTranslate(m_mssqlStandIn->translate);
        DB_Connect_External.setErrorCodes(m_mssqlStandIn->errorCodes);
    }
    // Shown in the unattended job too: EuroOffice shops run no synchronisation job.
    if (!opened)
        m_dialogs.inform(QStringLiteral("Nepodarilo sa pripojiť na Vašu databázu MSSQL. Prosím skúste "
                                        "reštart počítača, na ktorom beží databáza."));
}

void ShopDb::connectMysql()
{
    // Same reason as on the SQL Server path: an early return must not leave the old connection
    // open.
    DB_Connect_External.close();
    ShopLogin login;
    login.driver = ShopLogin::Driver::MySql;
    login.user = m_params.GetINI(QStringLiteral("ExternalDB_User"));
    login.password = m_params.GetINI(QStringLiteral("ExternalDB_Password"));
    login.database = m_params.GetINI(QStringLiteral("ExternalDB_Database"));
    login.host = m_params.GetINI(QStringLiteral("ExternalDB_IP"));
    login.port = portOrDefault(m_params.GetINI(QStringLiteral("ExternalDB_Port")));
    const QString sklad = m_params.GetINI(QStringLiteral("ExternalDB_Sklad"));
    // Logged before the checks, so the log shows each attempt even when the host is missing.
    m_localLog.LogovanieSubor(QStringLiteral("Pripajanie sa ConnectToExternalDB..."));

    if (login.host.isEmpty())
        m_dialogs.error(kNoServer);
    if (sklad.isEmpty())
        m_dialogs.error(kNoSklad);
    if (login.host.isEmpty())
        return;

    // A successful open ends here; everything below reports a failure.
    if (DB_Connect_External.open(login))
        return;
    // The unattended synchronisation job gets a log line instead of a dialog that nobody would
    // close.
    if (m_state.isSynchroJob()) {
        m_localLog.LogovanieSubor(
            QStringLiteral("Automat-Synchro: Nepodarilo sa pripojiť na databázu MYSQL, nedostupna IP: ") +
            login.host);
    } else {
        // The message names the host and database from the parameters; the password from the login
        // stays out of it.
        m_dialogs.inform(
            QStringLiteral("Nepodarilo sa pripojiť na Vašu databázu MYSQL. Nedostupný server: ") +
            login.host + QStringLiteral(", prípadne definovaná databáza: ") + login.database +
            QStringLiteral(". Prosím skúste reštart počítača, na ktorom beží databáza, prípadne "
                           "kontaktujte support emailom na ") +
            m_settings.supportEmail());
    }
}

void ShopDb::ConnectToCloudSorbaDB()
{
    // Closed first for the same reason as the shop connection.
    DB_Connect_Cloud_Sorba.close();
    ShopLogin login;
    login.driver = ShopLogin::Driver::MySql;
    login.user = m_params.GetINI(QStringLiteral("Sorba_Cloud_User"));
    login.password = m_params.GetINI(QStringLiteral("Sorba_Cloud_Password"));
    login.database = m_params.GetINI(QStringLiteral("Sorba_Cloud_Database"));
    login.host = m_params.GetINI(QStringLiteral("Sorba_Cloud_IP"));
    login.port = portOrDefault(m_params.GetINI(QStringLiteral("Sorba_Cloud_Port")));

    // Unlike the shop paths, the cloud connection needs no warehouse number, so only the host is
    // checked and an empty host returns at once.
    if (login.host.isEmpty()) {
        m_dialogs.error(kNoServer);
        return;
    }
    if (DB_Connect_Cloud_Sorba.open(login))
        return;
    // As on the MySQL shop path, the synchronisation job logs its failure instead of showing a
    // dialog.
    if (m_state.isSynchroJob()) {
        m_localLog.LogovanieSubor(
            QStringLiteral(
                "Automat-Synchro: Nepodarilo sa pripojiť na Sorba-Cloud databázu MYSQL, nedostupna IP: ") +
            login.host);
    } else {
        // The host and database in this message are the chain's published
        // names, not the configured settings.
        m_dialogs.inform(
            QStringLiteral("Nepodarilo sa pripojiť na SORBA-Cloud databázu MYSQL. Nedostupný server: ") +
            m_settings.sorbaCloudServer() +
            QStringLiteral(", prípadne definovaná databáza: oberon_potraviny_sorba. Prosím skúste reštart "
                           "počítača, taktiež skontrolujte svoje pripojenie na internet. V opačnom prípade "
                           "kontaktujte náš support na ") +
            m_settings.supportEmail() + QStringLiteral("."));
    }
}

} // namespace zef
