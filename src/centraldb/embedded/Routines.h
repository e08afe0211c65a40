#pragma once

// The stored routines of the central database (package zef) and of the
// wholesaler's side behind the link (vamor_zef, vamor, c_stamp), as C++
// functions registered on every embedded connection under the names the
// translator emits: "zef.getzasoba", "vamor_zef.getcenu3@kelto", ...

#include "centraldb/embedded/Sqlite.h"

#include <QDateTime>
#include <QVariant>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace zef::sqldialect {
struct OracleSession;
}

namespace zef::embedded {

// A routine's failure; the text starts with an Oracle error code, as the
// production database would report it.
class RoutineError : public std::runtime_error {
public:
    explicit RoutineError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

class RoutineHost;

// The arguments of one call and the connection it runs on.
class RoutineCall {
public:
    RoutineCall(const char *name, int argc, sqlite3_value **argv, RoutineHost &host);

    int count() const { return m_argc; }
    bool isNull(int index) const;
    // Oracle converts a text argument to a number or fails with ORA-01722.
    std::optional<double> number(int index) const;
    double requiredNumber(int index) const;
    QVariant key(int index) const; // a required whole number (partner, kod_id)
    QString text(int index) const; // NULL gives a null text
    // The day of a date argument (text 'YYYY-MM-DD HH:MM:SS', as to_date
    // gives it, or 'YYYY-MM-DD').
    QDate requiredDay(int index) const;

    // The session's clock, whole seconds.
    QDateTime now() const;

    // Nested statements on the same connection (they see its transaction).
    QVariant scalar(const QByteArray &sql, std::initializer_list<QVariant> values);
    std::vector<QVariantList> rows(const QByteArray &sql, std::initializer_list<QVariant> values);
    int run(const QByteArray &sql, std::initializer_list<QVariant> values);

private:
    [[noreturn]] void failArgument(int index, const QString &what) const;

    const char *m_name;
    int m_argc;
    sqlite3_value **m_argv;
    RoutineHost &m_host;
};

using RoutineFunction = QVariant (*)(RoutineCall &);

struct RoutineDefinition {
    const char *name; // lower case, "package.routine"
    int argumentCount;
    bool throughLink; // also registered as "package.routine@kelto"
    RoutineFunction function;
    // The routine ends with a COMMIT of its own, as the wholesaler's may.
    // Called over the link while the caller's transaction holds changes it
    // fails with ORA-02074, as on Oracle: such a commit must come from the
    // transaction's parent session.
    bool commits = false;
};

const std::vector<RoutineDefinition> &zefRoutines();
const std::vector<RoutineDefinition> &keltoRoutines();

// The routines of one connection and the statements they keep prepared.
class RoutineHost {
public:
    RoutineHost(sqlite3 *db, sqldialect::OracleSession *session);
    ~RoutineHost();
    RoutineHost(const RoutineHost &) = delete;
    RoutineHost &operator=(const RoutineHost &) = delete;

    // Registers zefRoutines() and keltoRoutines(). Throws DbError.
    void registerAll();
    // Finalizes the kept statements; must run before the connection closes.
    void release();

    StatementCache &statements() { return m_statements; }
    // The session's clock, read once per statement of the connection (as
    // Oracle's sysdate): a routine called for every row sees one moment.
    QDateTime now() const;
    void statementStarts() { m_nowKnown = false; }

    // The caller's unit of work (BEGIN .. COMMIT/ROLLBACK of the connection):
    // a routine that commits may not be called over the link while it holds
    // changes.
    void unitBegins();
    void unitEnds() { m_unitOpen = false; }
    bool unitHoldsChanges() const;

private:
    struct Entry {
        RoutineDefinition definition;
        RoutineHost *host;
        bool throughLink; // registered under the name with "@kelto"
    };
    static void invoke(sqlite3_context *context, int argc, sqlite3_value **argv);

    sqlite3 *m_db;
    sqldialect::OracleSession *m_session;
    StatementCache m_statements;
    std::vector<std::unique_ptr<Entry>> m_entries;
    mutable QDateTime m_now;
    mutable bool m_nowKnown = false;
    bool m_unitOpen = false;
    long long m_changesAtUnitStart = 0;
};

} // namespace zef::embedded
