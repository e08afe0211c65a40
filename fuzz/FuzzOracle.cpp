// The Oracle-dialect translator on a statement text, as the embedded central
// database translates every central statement (and what `zef-centraldb sql`
// is typed). Beyond "no crash": the translation is the same the second time;
// what it gives prepares on the embedded schema, or SQLite refuses it for a
// name it does not know, never for its syntax; a query then runs (with every
// bind NULL, a bounded number of steps, undone after) on Oracle's functions
// and the package routines without crashing.

#include "FuzzCheck.h"
#include "centraldb/embedded/Routines.h"
#include "centraldb/embedded/Schema.h"
#include "sqldialect/OracleDialect.h"

#include <QByteArray>

#include <sqlite3.h>

#include <memory>

namespace {

using zef::sqldialect::OracleTranslation;

// An in-memory embedded central database with the wholesaler's side attached.
struct Database {
    sqlite3 *db = nullptr;
    zef::sqldialect::OracleSession session;
    std::unique_ptr<zef::embedded::RoutineHost> routines;

    Database()
    {
        if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
            sqlite3_exec(db, "ATTACH DATABASE ':memory:' AS kelto", nullptr, nullptr, nullptr) != SQLITE_OK)
            zef::fuzz::fault("no in-memory database");
        zef::embedded::createCentralSchema(db);
        zef::embedded::createKeltoSchema(db);
        session.now = [] { return QDateTime(QDate(2024, 3, 1), QTime(10, 30)); };
        zef::sqldialect::registerOracleFunctions(db, &session);
        routines = std::make_unique<zef::embedded::RoutineHost>(db, &session);
        routines->registerAll();
        zef::sqldialect::setDateColumns(zef::embedded::dateColumnNames());
        // A query that would run for long is stopped: the fuzzer looks for faults, not slow statements.
        sqlite3_progress_handler(
            db, 1000, [](void *steps) { return ++*static_cast<int *>(steps) > 100 ? 1 : 0; }, &m_steps);
    }
    int m_steps = 0;
};

void run(Database &database, sqlite3_stmt *statement)
{
    if (!sqlite3_stmt_readonly(statement))
        return;
    sqlite3_exec(database.db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    database.m_steps = 0;
    for (int rows = 0; rows < 100 && sqlite3_step(statement) == SQLITE_ROW; ++rows) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            sqlite3_column_text(statement, c);
    }
    sqlite3_exec(database.db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Database database;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    OracleTranslation translation;
    try {
        translation = zef::sqldialect::translateOracle(sql);
    } catch (const zef::Error &) {
        return 0; // refused with a message
    }
    const OracleTranslation again = zef::sqldialect::translateOracle(sql);
    zef::fuzz::check(again.sql == translation.sql && again.kind == translation.kind &&
                         again.bindNames == translation.bindNames &&
                         again.dateResultColumns == translation.dateResultColumns,
                     "a statement translates the same twice");
    if (translation.sql.isEmpty())
        return 0;
    const QByteArray sqlite = translation.sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(database.db, sqlite.constData(), int(sqlite.size()), &statement, nullptr) !=
        SQLITE_OK) {
        const char *message = sqlite3_errmsg(database.db);
        if (zef::fuzz::isSyntaxError(message))
            zef::fuzz::fault("the translation is no SQLite statement:",
                             (sqlite + " -- " + message).constData());
        return 0;
    }
    if (statement)
        run(database, statement);
    sqlite3_finalize(statement);
    return 0;
}
