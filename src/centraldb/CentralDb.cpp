/*
 * Owns the one central connection. open() builds a driver from the configured name, takes its
 * QSqlDatabase, optionally passes the driver through a wrapper, and keeps it until close(). Every
 * statement, cursor and unit-of-work call goes to the driver held in Impl, and most of them open
 * the connection first if it is not open yet. Moving to the alternate alias works by closing, so
 * the next open() builds an Oracle driver with m_alternate set. Inside a unit of work that close
 * waits until unitEnded() sees depth zero.
 */
#include "centraldb/CentralDb.h"

#include "centraldb/CentralDriver.h"

namespace zef {

struct CentralDb::Impl {
    std::unique_ptr<CentralDriver> driver;
    // Cleared before the driver closes, so no copy of the Qt connection is still held when the
    // driver gives it up.
    QSqlDatabase connection;
    // The move to the alternate alias waits for the open unit of work to end.
    bool reopenWhenUnitEnds = false;
    CentralDb::DriverWrapper wrapper;
};

CentralDb::CentralDb(CentralDbConfig config, const Clock &clock)
    : m_config(std::move(config)), m_clock(clock), m_impl(std::make_unique<Impl>())
{
}

CentralDb::~CentralDb()
{
    close();
}

bool CentralDb::isEmbedded() const
{
    // An empty name counts as embedded, and the match ignores case, so "Embedded" also selects the
    // embedded route.
    return m_config.driver.isEmpty() ||
           m_config.driver.compare(QLatin1String("embedded"), Qt::CaseInsensitive) == 0;
}

void CentralDb::open()
{
    // Calling open() again while a driver is held does nothing, which lets every entry point call
    // it freely.
    if (m_impl->driver)
        return;
    std::unique_ptr<CentralDriver> driver;
    if (isEmbedded())
        driver = makeEmbeddedDriver(m_config, m_clock);
    else if (m_config.driver.compare(QLatin1String("oracle"), Qt::CaseInsensitive) == 0)
        driver = makeOracleDriver(m_config, m_alternate);
    else
        throw DbError(QStringLiteral("Neznámy typ centrálnej databázy \"%1\" v nastaveniach "
                                     "(povolené sú \"embedded\" a \"oracle\").")
                          .arg(m_config.driver));
    // The connection comes from the unwrapped driver before any wrapping. If open() throws, the
    // local driver is destroyed and m_impl stays empty, so the next call tries again.
    m_impl->connection = driver->open();
    if (m_impl->wrapper)
        driver = m_impl->wrapper(std::move(driver));
    m_impl->driver = std::move(driver);
    resetUnits();
}

void CentralDb::setDriverWrapper(DriverWrapper wrapper)
{
    m_impl->wrapper = std::move(wrapper);
    // A driver that is already open is wrapped at once. Setting another wrapper wraps the already
    // wrapped driver again.
    if (m_impl->driver && m_impl->wrapper)
        m_impl->driver = m_impl->wrapper(std::move(m_impl->driver));
}

bool CentralDb::isOpen() const
{
    return m_impl->driver != nullptr;
}

void CentralDb::close()
{
    if (!m_impl->driver)
        return;
    m_impl->connection = QSqlDatabase();
    m_impl->driver->close();
    m_impl->driver.reset();
    // The pending move is dropped because this close already starts a new session on the next
    // open().
    m_impl->reopenWhenUnitEnds = false;
    resetUnits();
}

CentralDb::Result CentralDb::run(const QString &oracleSql, const QVariantMap &binds)
{
    open();
    return m_impl->driver->run(oracleSql, binds);
}

CentralCursor::CentralCursor(QStringList columns, std::unique_ptr<Source> source, QList<bool> storedDates)
    : m_columns(std::move(columns)), m_storedDates(std::move(storedDates)), m_source(std::move(source))
{
}

CentralCursor::~CentralCursor() = default;
CentralCursor::CentralCursor(CentralCursor &&) noexcept = default;
CentralCursor &CentralCursor::operator=(CentralCursor &&) noexcept = default;

bool CentralCursor::next()
{
    // After the last row the source is gone, so further calls return false without reading. row()
    // is empty then, because it was cleared on the final call.
    if (!m_source)
        return false;
    m_row.clear();
    if (m_source->next(m_row))
        return true;
    m_source.reset(); // the statement is given back at once
    return false;
}

CentralCursor CentralDb::cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates)
{
    open();
    return m_impl->driver->cursor(oracleSql, binds, dates);
}

SqlRows CentralDb::query(const QString &oracleSql, const QVariantMap &binds)
{
    return run(oracleSql, binds).rows;
}

int CentralDb::exec(const QString &oracleSql, const QVariantMap &binds)
{
    return run(oracleSql, binds).changed;
}

int CentralDb::execBatch(const QString &oracleSql, const QList<QVariantMap> &rows)
{
    // An empty list returns 0 without opening the connection.
    if (rows.isEmpty())
        return 0;
    // Each exec() call opens the connection if needed and runs one statement per set of values.
    if (!m_batching) {
        int changed = 0;
        for (const QVariantMap &binds : rows)
            changed += exec(oracleSql, binds);
        return changed;
    }
    open();
    return m_impl->driver->runBatch(oracleSql, rows);
}

// The default for drivers without array binding: one run() per set of values, summing the changed
// rows.
int CentralDriver::runBatch(const QString &oracleSql, const QList<QVariantMap> &rows)
{
    int changed = 0;
    for (const QVariantMap &binds : rows)
        changed += run(oracleSql, binds).changed;
    return changed;
}

void CentralDb::switchToAlternateAlias()
{
    // The flag is read by open(), which passes it to makeOracleDriver. It is set even when it is
    // already true.
    m_alternate = true;
    // The embedded database has one file and no aliases: the flag is kept so
    // the run behaves alike on both routes, but the connection stays, so a
    // failed parameter lookup inside a unit of work does not end that unit.
    if (isEmbedded())
        return;
    // Closing inside a unit of work would leave its remaining statements to
    // run in autocommit on a new session: the unit ends first.
    if (unitDepth() > 0)
        m_impl->reopenWhenUnitEnds = true;
    else
        close();
}

void CentralDb::unitEnded()
{
    // Acts only at the outermost level and only when a move was deferred by
    // switchToAlternateAlias().
    if (unitDepth() == 0 && m_impl->reopenWhenUnitEnds) {
        m_impl->reopenWhenUnitEnds = false;
        close();
    }
}

QSqlDatabase CentralDb::connection()
{
    open();
    return m_impl->connection;
}

void CentralDb::beginUnit(int depth)
{
    open();
    m_impl->driver->begin(depth);
}

void CentralDb::commitUnit(int depth)
{
    // Commit needs an open driver, but a rollback on a closed connection does nothing, so
    // unwinding after close() does not throw.
    if (!m_impl->driver)
        throw DbError(QStringLiteral("Transakcia na centrálnej databáze už nie je otvorená."));
    m_impl->driver->commit(depth);
}

void CentralDb::rollbackUnit(int depth)
{
    if (m_impl->driver)
        m_impl->driver->rollback(depth);
}

} // namespace zef
