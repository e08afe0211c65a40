#pragma once

// Thin helpers over the SQLite C API for the embedded central database: the
// statements of the connection and the nested statements of the routines run
// here, with Oracle's rule that an empty text is NULL.

#include "centraldb/CentralDb.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace zef::embedded {

// Dates are stored as text 'YYYY-MM-DD HH:MM:SS' in local time.
QString dateText(const QDateTime &moment);
QString dateText(const QDate &day);
// A stored date as the date (local time) that Oracle hands back; any other
// value (NULL, a text of another form) unchanged.
QVariant dateValue(const QVariant &stored);

// Prepared statements of one connection, kept for reuse by their text.
class StatementCache {
public:
    explicit StatementCache(sqlite3 *db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    sqlite3 *db() const { return m_db; }
    // A statement ready to bind; one still running (a routine inside the
    // statement that uses the same text) gives a fresh one.
    sqlite3_stmt *take(const QByteArray &sql);
    void give(const QByteArray &sql, sqlite3_stmt *stmt);
    // Finalizes every statement; must run before the connection closes.
    void clear();

private:
    sqlite3 *m_db;
    QHash<QByteArray, sqlite3_stmt *> m_idle;
};

// One statement run. Throws DbError with SQLite's text on failure.
class Statement {
public:
    Statement(StatementCache &cache, const QByteArray &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    int parameterCount() const;
    // ":name" as written, or "" for a positional parameter.
    QString parameterName(int index) const;
    // index from 1; an empty text is bound as NULL, dates as text.
    void bind(int index, const QVariant &value);
    void bindAll(std::initializer_list<QVariant> values);

    // true while there is a row.
    bool step();
    int columnCount() const;
    QString columnName(int column) const;
    // The type a result column is declared with in its table ("DATE"), or ""
    // for an expression.
    QString declaredType(int column) const;
    QVariant column(int column) const;
    // Rows changed by this statement (after its last step).
    int changes() const;

    // Ready to run again with new values.
    void reset();

    // Convenience: runs to the end; the first column of the first row.
    QVariant scalar();
    void run();

private:
    [[noreturn]] void fail() const;

    StatementCache &m_cache;
    QByteArray m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

// A statement without values (pragmas, transaction control). Throws DbError.
void execute(sqlite3 *db, const QByteArray &sql);

} // namespace zef::embedded
