#pragma once

#include "platform/sql/DbError.h"
#include "platform/sql/SqlRows.h"
#include "platform/sql/SqlTransaction.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace zef {

class CentralDriver;
class Clock;

// How a cursor hands over the date columns of the embedded database, which
// stores dates as text 'YYYY-MM-DD HH:MM:SS' in local time.
enum class CursorDates {
    AsDateTime,   // QDateTime, as Oracle gives them
    AsStoredText, // the stored text itself; isStoredDate() names the columns.
                  // An export of a million dated rows would otherwise spend
                  // most of its time working out local time per value.
};

// The rows of one central query read forward one at a time, for results too
// large to hold in memory (an export of a million lines). It must not outlive
// the CentralDb that opened it, and the connection stays busy until it ends.
class CentralCursor {
public:
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool next(QVariantList &row) = 0;
    };
    CentralCursor(QStringList columns, std::unique_ptr<Source> source, QList<bool> storedDates = {});
    ~CentralCursor();
    CentralCursor(CentralCursor &&) noexcept;
    CentralCursor &operator=(CentralCursor &&) noexcept;

    const QStringList &columns() const { return m_columns; }
    // The next row; false after the last. A row that cannot be read throws DbError.
    bool next();
    // The current row's values, by position.
    const QVariantList &row() const { return m_row; }
    // True for a date column whose values are the stored text (CursorDates::AsStoredText).
    bool isStoredDate(int column) const { return m_storedDates.value(column, false); }
    const QList<bool> &storedDates() const { return m_storedDates; }

private:
    QStringList m_columns;
    QList<bool> m_storedDates;
    std::unique_ptr<Source> m_source;
    QVariantList m_row;
};

// Where the central database is: zef.ini, section "CentralDB".
struct CentralDbConfig {
    QString driver = QStringLiteral("embedded"); // "embedded" or "oracle"
    QString databaseFile;                        // embedded: absolute path of the file
    QString alias = QStringLiteral("ZEF");       // oracle: the database alias
    QString alternateAlias = QStringLiteral("ZEFx");
    QString user;
    QString password;
    // oracle only: the rows the client fetches per round trip of a query.
    int prefetchRows = kDefaultPrefetchRows;
    // Large enough that the goods lookup, the working order and a category
    // of the calculation come in one round trip and an export of a million
    // rows in a few hundred, small enough for the client's memory.
    static constexpr int kDefaultPrefetchRows = 5000;
};

// The central connection DB_Connect_Oracle_ZEF: opened on first use, kept open.
// Statements are written in Oracle's dialect with named binds (:name); on the
// embedded database they are translated to SQLite first. An empty text bound
// is stored as NULL, as Oracle does. Every failure throws DbError.
class CentralDb : public TransactionHost {
public:
    CentralDb(CentralDbConfig config, const Clock &clock);
    ~CentralDb();
    CentralDb(const CentralDb &) = delete;
    CentralDb &operator=(const CentralDb &) = delete;

    const CentralDbConfig &config() const { return m_config; }
    bool isEmbedded() const;
    const Clock &clock() const { return m_clock; }

    // Opens the connection if needed. Throws DbError.
    void open();
    bool isOpen() const;
    void close();

    // A query: the rows it returned.
    SqlRows query(const QString &oracleSql, const QVariantMap &binds = {});
    // A query read row by row (same translation, binds and errors as query()).
    CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds = {},
                         CursorDates dates = CursorDates::AsDateTime);
    // Any other statement, an "ALTER SESSION" or the three-line anonymous
    // block "begin" / call / "end;": the number of rows changed.
    int exec(const QString &oracleSql, const QVariantMap &binds = {});
    // One statement (not a query) run once for each set of values, in their
    // order, as exec() would run them one after another: the rows changed in
    // all. Over the network the whole array goes in one round trip, so a
    // statement repeated per row costs one round trip per batch.
    int execBatch(const QString &oracleSql, const QList<QVariantMap> &rows);

    // For tests: with batching off every set of values of execBatch() runs
    // as a statement of its own and the look-ups that read many keys at once
    // ask per key, as before batching, so a test can compare the outcomes.
    void setBatching(bool on) { m_batching = on; }
    bool batching() const { return m_batching; }

    // Either of the above, telling which it was: a query gives its rows
    // (columns even without rows), any other statement the rows changed.
    struct Result {
        bool isQuery = false;
        SqlRows rows;
        int changed = 0;
    };
    Result run(const QString &oracleSql, const QVariantMap &binds = {});

    // After a failed parameter lookup the run continues on the alternate
    // alias ("ZEFx"); reopens the connection on it.
    void switchToAlternateAlias();
    bool usesAlternateAlias() const { return m_alternate; }

    // A unit of work (BEGIN IMMEDIATE on the embedded database): commits in
    // commit(), rolls back when it leaves scope uncommitted; nested units are
    // savepoints.
    using Transaction = SqlTransaction;

    // The underlying Qt connection (opened), for models and tools.
    QSqlDatabase connection();

    // Wraps the driver when the connection opens (now, if it is open): every
    // statement, cursor and unit of work then passes through the wrapper.
    // For tests and benchmarks (a statement that fails on purpose, counted
    // round trips, a simulated network delay); the program never sets one.
    using DriverWrapper = std::function<std::unique_ptr<CentralDriver>(std::unique_ptr<CentralDriver>)>;
    void setDriverWrapper(DriverWrapper wrapper);

    struct Impl;

protected:
    void beginUnit(int depth) override;
    void commitUnit(int depth) override;
    void rollbackUnit(int depth) override;
    // After the outermost unit of work ended: a pending move to the
    // alternate alias takes place now.
    void unitEnded() override;

private:
    CentralDbConfig m_config;
    const Clock &m_clock;
    bool m_alternate = false;
    bool m_batching = true;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zef
