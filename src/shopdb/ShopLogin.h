#pragma once

#include <QString>

namespace zef {

// What a shop or cloud connection is opened with, as the server parameters
// give it. The password lives here and in the driver only: it never goes
// into a message, a log line or an error.
struct ShopLogin {
    enum class Driver {
        MySql,        // Oberon and the chain cloud: QMYSQL
        MsSql,        // EuroOffice: QODBC + FreeTDS
        SqliteStandIn // EuroOffice in tests: a SQLite file behind the T-SQL translation
    };

    Driver driver = Driver::MySql;
    QString host;
    QString port; // "" = the driver's default
    QString database;
    QString user;
    QString password;
    QString odbcDriver = QStringLiteral("FreeTDS"); // MsSql: the unixODBC driver name
};

} // namespace zef
