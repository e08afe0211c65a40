#include "platform/sql/SqlTransaction.h"

#include "platform/sql/DbError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace zef {

void TransactionHost::addUnitEndListener(UnitEndListener *listener)
{
    m_listeners.push_back(listener);
}

void TransactionHost::removeUnitEndListener(UnitEndListener *listener)
{
    std::erase(m_listeners, listener);
}

void TransactionHost::resetUnits()
{
    const bool wasOpen = m_depth > 0;
    m_depth = 0;
    if (wasOpen)
        endOutermost(false);
}

void TransactionHost::endOutermost(bool committed)
{
    unitEnded();
    // A copy: a listener may register or remove listeners while it is told.
    const std::vector<UnitEndListener *> listeners = m_listeners;
    for (UnitEndListener *listener : listeners) {
        try {
            listener->outermostUnitEnded(committed);
        } catch (...) {
            // Often called while an error leaves the unit: that error is
            // the one to report.
        }
    }
}

SqlTransaction::SqlTransaction(TransactionHost &host) : m_host(host), m_depth(host.m_depth)
{
    m_host.beginUnit(m_depth);
    m_host.m_depth = m_depth + 1;
}

SqlTransaction::~SqlTransaction()
{
    // The connection was closed meanwhile (its units ended with it), or the
    // unit already ended.
    if (m_done || m_host.m_depth != m_depth + 1)
        return;
    m_host.m_depth = m_depth;
    try {
        m_host.rollbackUnit(m_depth);
    } catch (...) {
        // Leaving scope because of an error already on its way: a failed
        // rollback must not replace it.
    }
    if (m_depth == 0)
        m_host.endOutermost(false);
}

void SqlTransaction::commit()
{
    if (m_done)
        return;
    if (m_host.m_depth != m_depth + 1)
        throw DbError(QStringLiteral("Transakcia už nie je otvorená."));
    // Counted as done only once the commit went through: a commit that fails
    // (a full disk, a check made at commit) leaves the unit open, and leaving
    // scope must then roll it back instead of keeping the writer's lock.
    m_host.commitUnit(m_depth);
    m_host.m_depth = m_depth;
    m_done = true;
    if (m_depth == 0)
        m_host.endOutermost(true);
}

void SqlTransaction::rollback()
{
    if (m_done)
        return;
    if (m_host.m_depth != m_depth + 1)
        throw DbError(QStringLiteral("Transakcia už nie je otvorená."));
    m_host.m_depth = m_depth;
    m_done = true;
    try {
        m_host.rollbackUnit(m_depth);
    } catch (...) {
        if (m_depth == 0)
            m_host.unitEnded();
        throw;
    }
    if (m_depth == 0)
        m_host.unitEnded();
}

bool ConnectionTransactions::isSqlServer() const
{
    return m_db.driverName() == QLatin1String("QODBC");
}

void ConnectionTransactions::execControl(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        throw DbError(query.lastError().text(), sql, query.lastError().nativeErrorCode());
}

void ConnectionTransactions::beginUnit(int depth)
{
    tellControl(depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT zef_tx_%1").arg(depth));
    if (depth == 0) {
        if (m_db.driverName() == QLatin1String("QSQLITE")) {
            execControl(QStringLiteral("BEGIN IMMEDIATE"));
        } else if (!m_db.transaction()) {
            const QSqlError error = m_db.lastError();
            throw DbError(error.text(), QStringLiteral("BEGIN"), error.nativeErrorCode());
        }
        return;
    }
    execControl(
        (isSqlServer() ? QStringLiteral("SAVE TRANSACTION zef_tx_%1") : QStringLiteral("SAVEPOINT zef_tx_%1"))
            .arg(depth));
}

void ConnectionTransactions::commitUnit(int depth)
{
    tellControl(depth == 0 ? QStringLiteral("COMMIT")
                           : QStringLiteral("RELEASE SAVEPOINT zef_tx_%1").arg(depth));
    if (depth == 0) {
        if (m_db.driverName() == QLatin1String("QSQLITE")) {
            execControl(QStringLiteral("COMMIT"));
        } else if (!m_db.commit()) {
            const QSqlError error = m_db.lastError();
            throw DbError(error.text(), QStringLiteral("COMMIT"), error.nativeErrorCode());
        }
        return;
    }
    // SQL Server keeps a savepoint until the transaction ends.
    if (!isSqlServer())
        execControl(QStringLiteral("RELEASE SAVEPOINT zef_tx_%1").arg(depth));
}

void ConnectionTransactions::rollbackUnit(int depth)
{
    if (depth == 0) {
        if (m_db.driverName() == QLatin1String("QSQLITE")) {
            execControl(QStringLiteral("ROLLBACK"));
        } else if (!m_db.rollback()) {
            const QSqlError error = m_db.lastError();
            throw DbError(error.text(), QStringLiteral("ROLLBACK"), error.nativeErrorCode());
        }
        return;
    }
    if (isSqlServer()) {
        execControl(QStringLiteral("ROLLBACK TRANSACTION zef_tx_%1").arg(depth));
    } else {
        execControl(QStringLiteral("ROLLBACK TO SAVEPOINT zef_tx_%1").arg(depth));
        execControl(QStringLiteral("RELEASE SAVEPOINT zef_tx_%1").arg(depth));
    }
}

} // namespace zef
