#pragma once

// EuroOffice shops keep their stock in Microsoft SQL Server, which cannot run
// on these machines. Tests (and a test configuration of the program) use a
// SQLite file with EuroOffice's tables instead: every T-SQL statement passes
// through translateTSql() before SQLite sees it, and the functions registered
// by registerTSqlFunctions() give the translated text SQL Server's meaning
// (dates, LEN, case-insensitive text comparison, '' is not NULL).

#include "sqldialect/SqlDialectError.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QSqlDatabase;
struct sqlite3;

namespace zef::sqldialect {

// The table in which the SQLite stand-in records every stored-procedure call
// (`exec dbo.pOBJD_Prepocitaj 'rid'` becomes a row ('pOBJD_Prepocitaj',
// 'rid')), so a test can see that EuroOffice was asked to recalculate. The
// stand-in's schema holds it:
//   standin_calls(seq INTEGER PRIMARY KEY, proc TEXT NOT NULL, arg TEXT)
inline constexpr char kStandInCallsTable[] = "standin_calls";

// Translates one T-SQL statement, or a batch whose statements other than
// `use EKASA` amount to one, into one SQLite statement. Named binds `:name`
// pass through with their names and order. `use EKASA` alone becomes a
// statement that does nothing. Dates are text 'YYYY-MM-DD HH:MM:SS'.
// Thread-safe. Throws SqlDialectError for anything outside the subset the
// program sends.
QString translateTSql(const QString &tsql);

// What GETDATE() reads: the shop server's local time. Empty = the system clock.
using TSqlClock = std::function<QDateTime()>;

// Registers the tsql_* functions and the collation tsql_ci that translated
// statements call, on one connection (functions belong to a connection:
// register them on every connection opened on a stand-in file). Throws
// SqlDialectError when SQLite refuses.
void registerTSqlFunctions(sqlite3 *db, TSqlClock now = {});
// The same on an open QSQLITE connection.
void registerTSqlFunctions(const QSqlDatabase &db, TSqlClock now = {});

} // namespace zef::sqldialect
