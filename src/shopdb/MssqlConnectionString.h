#pragma once

#include "shopdb/ShopLogin.h"

namespace zef {

// One ODBC connection-string value between braces, a "}" inside doubled:
// a ";" or "}" in a password can then neither end the value nor add a keyword.
QString odbcBraced(const QString &value);

// The whole ODBC connection string for EuroOffice's SQL Server, through
// FreeTDS (Linux) or a Microsoft driver (Windows: "SQL Server", which still
// speaks to SQL Server 2005). Built here rather than by QODBC, which appends
// UID and PWD unbraced. TDS 7.2 is the protocol of SQL Server 2005.
QString mssqlConnectionString(const ShopLogin &login);

} // namespace zef
