#pragma once

// The central database speaks Oracle in production; on these machines it is an
// embedded SQLite file. Every central statement is written in Oracle's dialect
// and passes through translateOracle() before SQLite sees it; the functions
// registered by registerOracleFunctions() give the translated text Oracle's
// meaning (dates, '' as NULL, number formats, Czech sort order).

#include "sqldialect/SqlDialectError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace zef::sqldialect {

struct OracleTranslation {
    enum class Kind { Query, Statement, SetNlsSort, Call };
    Kind kind = Kind::Statement;
    QString sql;           // SQLite text (for Call: a "SELECT <call expression>" that runs the routine)
    QString nlsSort;       // for SetNlsSort ("ALTER SESSION SET NLS_SORT=XCZECH" -> "XCZECH"); sql empty
    QStringList bindNames; // bind names in order of appearance, without ':' (equal to the input's)
    // For a query: positions (from 0) of the result columns that hold dates by
    // their syntax (a DATE column, sysdate, to_date, trunc of a date, date
    // arithmetic). SQLite hands them back as stored text; Oracle as dates.
    QList<int> dateResultColumns;
};

// Oracle's NUMBER holds magnitudes below 1e126; beyond is ORA-01426 (numeric overflow).
constexpr double kOracleNumberLimit = 1e126;

// Thread-safe, cacheable by text. Throws SqlDialectError for anything it does not understand.
OracleTranslation translateOracle(const QString &oracleSql);

// Column names that hold dates (declared DATE in the schema), so that
// `datum+1` is date arithmetic. Names compare case-insensitively. Set once at
// start-up, before statements are translated; translations already cached by
// callers are not affected.
void setDateColumns(const QStringList &names);
QStringList dateColumns();

// Per-connection state the functions read.
struct OracleSession {
    QString nlsSort; // "" = binary order; "XCZECH" = Czech order in ora_nls
    std::function<QDateTime()>
        now; // the injectable clock; ora_sysdate() = now() truncated to seconds, local time
};

// Registers all ora_* functions and the collation ora_nls on one connection. session must outlive db.
void registerOracleFunctions(sqlite3 *db, OracleSession *session);

} // namespace zef::sqldialect
