#pragma once

#include "shopdb/ShopConnection.h"

#include <QSqlDatabase>

#include <functional>
#include <optional>

namespace zef {

class AppSettings;
class Dialogs;
class LocalLog;
class ServerParams;
struct RunState;

// The shop database (Oberon on MySQL or EuroOffice on SQL Server) and the
// chain cloud database. Every operation that needs one calls its connect
// routine first, which rebuilds the connection from the server parameters of
// that moment, reports its own failures and leaves the open state as its only
// result: the caller goes on only when the connection is open.
class ShopDb {
public:
    ShopDb(ServerParams &params, LocalLog &localLog, Dialogs &dialogs, const RunState &state,
           const AppSettings &settings);

    // Reads ExternalDB_Typ: "MSSQL2005" or "MYSQL" rebuild and open
    // DB_Connect_External; any other value leaves it as it is.
    void ConnectToExternalDB();
    // Rebuilds and opens DB_Connect_Cloud_Sorba from the Sorba_Cloud_* parameters.
    void ConnectToCloudSorbaDB();

    ShopConnection DB_Connect_External{QStringLiteral("DB_Connect_External")};
    ShopConnection DB_Connect_Cloud_Sorba{QStringLiteral("DB_Connect_Cloud_Sorba")};

    // EuroOffice's SQL Server cannot run on a test machine: a test points the
    // "MSSQL2005" connection at a SQLite file instead. The parameters are read
    // and checked as always; then the file is opened, prepare() runs on it
    // (registering the functions T-SQL needs) and every statement passes
    // through translate(). Unset, "MSSQL2005" goes through QODBC + FreeTDS.
    // errorCodes, when set, gives a failed statement's codes as SQL Server
    // would (see ShopConnection::setErrorCodes).
    struct MssqlStandIn {
        QString sqliteFile;
        std::function<void(QSqlDatabase &)> prepare;
        std::function<QString(const QString &)> translate;
        std::function<QString(const QSqlError &)> errorCodes = {};
    };
    void setMssqlStandIn(std::optional<MssqlStandIn> standIn) { m_mssqlStandIn = std::move(standIn); }

private:
    void connectMssql();
    void connectMysql();

    ServerParams &m_params;
    LocalLog &m_localLog;
    Dialogs &m_dialogs;
    const RunState &m_state;
    const AppSettings &m_settings;
    std::optional<MssqlStandIn> m_mssqlStandIn;
};

} // namespace zef
