#pragma once

#include "platform/sql/DbError.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zef {

class Clock;

// The rows a query returned, by column name (without regard to case) or position.
class SqlRows {
public:
    QStringList columns;
    QList<QVariantList> rows;

    int count() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // -1 when there is no such column.
    int columnIndex(const QString &name) const;
    QVariant value(int row, int column) const;
    // Throws DbError for an unknown column.
    QVariant value(int row, const QString &column) const;
    // NULL gives "", a date the program's form "dd.MM.yyyy HH:mm:ss", other
    // values their QVariant text (numbers with a point).
    QString text(int row, int column) const;
    QString text(int row, const QString &column) const;
    // First column of the first row, "" without a row.
    QString firstText() const;
};

// Where the central database is: zef.ini, section "CentralDB".
struct CentralDbConfig {
    QString driver = QStringLiteral("embedded"); // "embedded" or "oracle"
    QString databaseFile;                        // embedded: absolute path of the file
    QString alias = QStringLiteral("ZEF");       // oracle: the database alias
    QString alternateAlias = QStringLiteral("ZEFx");
    QString user;
    QString password;
};

// The central connection DB_Connect_Oracle_ZEF: opened on first use, kept open.
// Statements are written in Oracle's dialect with named binds (:name); on the
// embedded database they are translated to SQLite first. An empty text bound
// is stored as NULL, as Oracle does. Every failure throws DbError.
class CentralDb {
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
    // Any other statement, an "ALTER SESSION" or the three-line anonymous
    // block "begin" / call / "end;": the number of rows changed.
    int exec(const QString &oracleSql, const QVariantMap &binds = {});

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

    // A write transaction (BEGIN IMMEDIATE on the embedded database):
    // commits in commit(), rolls back when it leaves scope uncommitted.
    class Transaction {
    public:
        explicit Transaction(CentralDb &db);
        ~Transaction();
        Transaction(const Transaction &) = delete;
        Transaction &operator=(const Transaction &) = delete;
        void commit();

    private:
        CentralDb &m_db;
        bool m_done = false;
    };

    // The underlying Qt connection (opened), for models and tools.
    QSqlDatabase connection();

    struct Impl;

private:
    // After the outermost unit of work ended: a pending move to the
    // alternate alias takes place now.
    void unitEnded();

    CentralDbConfig m_config;
    const Clock &m_clock;
    bool m_alternate = false;
    std::unique_ptr<Impl> m_impl;
};

} // namespace zef
