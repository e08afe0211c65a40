#pragma once

#include <QSqlDatabase>

#include <functional>

#include <vector>

namespace zef {

// Told each time the outermost unit of work of a host has ended, so that what
// had to wait for it (a message to the person, a log row that must outlive a
// rollback) can happen now.
class UnitEndListener {
public:
    virtual ~UnitEndListener() = default;
    // committed: false when the unit was rolled back or its connection lost.
    virtual void outermostUnitEnded(bool committed) = 0;
};

// A connection that runs units of work: the outermost is a real
// transaction, nested ones are savepoints inside it. SqlTransaction drives it.
class TransactionHost {
public:
    virtual ~TransactionHost() = default;

    // How many units are open now (0: autocommit).
    int unitDepth() const { return m_depth; }

    // The listener stays registered until removed; it must be removed
    // before it is destroyed.
    void addUnitEndListener(UnitEndListener *listener);
    void removeUnitEndListener(UnitEndListener *listener);

protected:
    // depth 0 is the outermost unit. Each throws DbError on failure.
    virtual void beginUnit(int depth) = 0;
    virtual void commitUnit(int depth) = 0;
    virtual void rollbackUnit(int depth) = 0;
    // Called once the outermost unit has ended (committed or rolled back).
    virtual void unitEnded() {}
    // The connection was closed: no unit is open any more (an open one is
    // lost with the connection, as a rollback).
    void resetUnits();

private:
    friend class SqlTransaction;
    void endOutermost(bool committed);

    int m_depth = 0;
    std::vector<UnitEndListener *> m_listeners;
};

// One unit of work on a host: commit() makes it last; leaving scope without
// it (an error on its way) rolls it back, so a failure half-way leaves
// nothing half-written.
class SqlTransaction {
public:
    explicit SqlTransaction(TransactionHost &host);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();
    // Undoes the unit now, where its caller goes on afterwards (a row of an
    // import that the database turned away). Throws DbError when that fails:
    // the connection has then ended the whole transaction itself (SQLite does
    // on a full disk), and the work before this unit is gone as well.
    void rollback();

private:
    TransactionHost &m_host;
    int m_depth;
    bool m_done = false;
};

// Units of work on any Qt connection (the shop's MariaDB or SQL Server, a
// SQLite file): BEGIN (IMMEDIATE on SQLite, so a read followed by a write
// cannot fail on another writer), savepoints for nested units.
class ConnectionTransactions : public TransactionHost {
public:
    explicit ConnectionTransactions(QSqlDatabase db = {}) : m_db(std::move(db)) {}
    // controlHook is told of each BEGIN, COMMIT and savepoint before it is
    // sent (a connection's statement hook: tests fail them as a lost line
    // would); a rollback is never failed, since it is how a failure is undone.
    ConnectionTransactions(QSqlDatabase db, std::function<void(const QString &)> controlHook)
        : m_db(std::move(db)), m_controlHook(std::move(controlHook))
    {
    }
    // A new connection (the shop link is rebuilt at every use).
    void setConnection(QSqlDatabase db)
    {
        m_db = std::move(db);
        resetUnits();
    }
    QSqlDatabase connection() const { return m_db; }

protected:
    void beginUnit(int depth) override;
    void commitUnit(int depth) override;
    void rollbackUnit(int depth) override;

private:
    void execControl(const QString &sql);
    void tellControl(const QString &sql)
    {
        if (m_controlHook)
            m_controlHook(sql);
    }
    bool isSqlServer() const;
    QSqlDatabase m_db;
    std::function<void(const QString &)> m_controlHook;
};

} // namespace zef
