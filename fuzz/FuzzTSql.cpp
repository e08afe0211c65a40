// The T-SQL translator on a statement text, as the EuroOffice stand-in
// translates every statement the program sends to a shop's SQL Server.
// Beyond "no crash": the translation is the same the second time, and SQLite
// parses it (an empty database with the stand-in's functions: a table it does
// not know is fine, a syntax error is the translator's fault).

#include "FuzzCheck.h"
#include "sqldialect/TSqlDialect.h"

#include <QByteArray>

#include <sqlite3.h>

namespace {

sqlite3 *standIn()
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        zef::fuzz::fault("no in-memory database");
    zef::sqldialect::registerTSqlFunctions(db);
    return db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static sqlite3 *const db = standIn();
    const QString tsql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString sql;
    try {
        sql = zef::sqldialect::translateTSql(tsql);
    } catch (const zef::Error &) {
        return 0; // refused with a message
    }
    zef::fuzz::check(zef::sqldialect::translateTSql(tsql) == sql, "a statement translates the same twice");
    const QByteArray sqlite = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sqlite.constData(), int(sqlite.size()), &statement, nullptr) != SQLITE_OK &&
        zef::fuzz::isSyntaxError(sqlite3_errmsg(db)))
        zef::fuzz::fault("the translation is no SQLite statement:",
                         (sqlite + " -- " + sqlite3_errmsg(db)).constData());
    sqlite3_finalize(statement);
    return 0;
}
