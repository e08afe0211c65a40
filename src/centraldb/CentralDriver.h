#pragma once

// What differs between the two routes to the central database: the embedded
// SQLite file (statements translated from Oracle's dialect, routines in C++)
// and the production Oracle database (statements sent as they stand).

#include "centraldb/CentralDb.h"

#include <memory>

namespace zef {

class CentralDriver {
public:
    virtual ~CentralDriver() = default;

    // Opens the connection; throws DbError with a text the person can act on.
    virtual QSqlDatabase open() = 0;
    virtual void close() = 0;

    virtual CentralDb::Result run(const QString &oracleSql, const QVariantMap &binds) = 0;
    virtual CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates) = 0;
    // One statement run once for each set of values, in their order: the
    // rows changed in all. Oracle's client sends the whole array in one round
    // trip; a driver without that runs the sets one by one (the default).
    virtual int runBatch(const QString &oracleSql, const QList<QVariantMap> &rows);

    // Write transactions; depth 0 is the outermost (a real transaction),
    // deeper levels are savepoints inside it.
    virtual void begin(int depth) = 0;
    virtual void commit(int depth) = 0;
    virtual void rollback(int depth) = 0;
};

std::unique_ptr<CentralDriver> makeEmbeddedDriver(const CentralDbConfig &config, const Clock &clock);
std::unique_ptr<CentralDriver> makeOracleDriver(const CentralDbConfig &config, bool alternateAlias);

} // namespace zef
