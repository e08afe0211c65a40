// The embedded route: a SQLite file (and its "-kelto" file for the
// wholesaler's side) opened through Qt's QSQLITE driver. Statements written
// in Oracle's dialect are translated, the Oracle functions and the package
// routines are registered on the connection, and the statements then run on
// SQLite's own API so that binds keep Oracle's rules ('' is NULL, dates as
// text). Dates come back as QDateTime, as from Oracle.

#include "centraldb/CentralDriver.h"
#include "centraldb/embedded/EmbeddedFiles.h"
#include "centraldb/embedded/Routines.h"
#include "centraldb/embedded/Schema.h"
#include "centraldb/embedded/Sqlite.h"
#include "platform/Clock.h"
#include "sqldialect/OracleDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <mutex>

namespace zef {

namespace {

using embedded::Statement;
using embedded::StatementCache;
using sqldialect::OracleTranslation;

// A second program writing at the same moment is waited for this long.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kMaxCachedTranslations = 4096;
// Page cache per database file (negative: KiB). The goods lookup scans the
// goods table; a wholesaler's whole goods master then stays in memory.
constexpr int kCacheKiB = -32768;

// Translations depend on the text only (the session's sort order is read at
// run time), so one cache serves every connection.
OracleTranslation translate(const QString &oracleSql)
{
    static QHash<QString, OracleTranslation> cache;
    static std::once_flag dateColumnsSet;
    std::call_once(dateColumnsSet, [] { sqldialect::setDateColumns(embedded::dateColumnNames()); });
    auto found = cache.constFind(oracleSql);
    if (found != cache.constEnd())
        return *found;
    OracleTranslation translation;
    try {
        translation = sqldialect::translateOracle(oracleSql);
    } catch (const sqldialect::SqlDialectError &error) {
        throw DbError(error.message(), oracleSql);
    }
    if (cache.size() >= kMaxCachedTranslations)
        cache.clear();
    return *cache.insert(oracleSql, translation);
}

QVariant findBind(const QVariantMap &binds, const QString &name, const QString &oracleSql)
{
    auto found = binds.constFind(name);
    if (found != binds.constEnd())
        return *found;
    found = binds.constFind(QLatin1Char(':') + name);
    if (found != binds.constEnd())
        return *found;
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it) {
        QString key = it.key();
        if (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    throw DbError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name), oracleSql);
}

void bindAll(Statement &statement, const QVariantMap &binds, const QString &oracleSql)
{
    for (int i = 1; i <= statement.parameterCount(); ++i) {
        QString name = statement.parameterName(i);
        if (name.startsWith(QLatin1Char(':')))
            name.remove(0, 1);
        statement.bind(i, findBind(binds, name, oracleSql));
    }
}

// Oracle hands dates back as dates, SQLite as the stored text: a column is a
// date when the translation says so by its syntax (sysdate, to_date, date
// arithmetic) or when it is a column declared DATE (also through "select *").
QList<bool> dateColumns(const Statement &statement, const OracleTranslation &translation)
{
    QList<bool> dates;
    for (int c = 0; c < statement.columnCount(); ++c)
        dates << (translation.dateResultColumns.contains(c) ||
                  statement.declaredType(c).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0);
    return dates;
}

QStringList columnNames(const Statement &statement)
{
    QStringList names;
    for (int c = 0; c < statement.columnCount(); ++c)
        names << statement.columnName(c).toUpper(); // as Oracle names them
    return names;
}

// The rows of one statement as SQLite steps through them.
class EmbeddedCursorSource final : public CentralCursor::Source {
public:
    EmbeddedCursorSource(std::unique_ptr<Statement> statement, QList<bool> dates, QString oracleSql)
        : m_statement(std::move(statement)), m_dates(std::move(dates)), m_sql(std::move(oracleSql))
    {
    }
    bool next(QVariantList &row) override
    {
        try {
            if (!m_statement->step())
                return false;
        } catch (const DbError &error) {
            throw DbError(error.message(), m_sql);
        }
        row.reserve(m_dates.size());
        for (int c = 0; c < m_dates.size(); ++c)
            row << (m_dates.at(c) ? embedded::dateValue(m_statement->column(c)) : m_statement->column(c));
        return true;
    }

private:
    std::unique_ptr<Statement> m_statement;
    QList<bool> m_dates;
    QString m_sql;
};

class EmbeddedDriver final : public CentralDriver {
public:
    EmbeddedDriver(CentralDbConfig config, const Clock &clock) : m_config(std::move(config)), m_clock(clock)
    {
    }
    ~EmbeddedDriver() override { close(); }

    QSqlDatabase open() override;
    void close() override;
    CentralDb::Result run(const QString &oracleSql, const QVariantMap &binds) override;
    CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates) override;
    void begin(int depth) override;
    void commit(int depth) override;
    void rollback(int depth) override;

private:
    void setUp(const QString &file);
    int userVersion(const char *schema);
    CentralDb::Result runTranslated(const OracleTranslation &translation, const QVariantMap &binds,
                                    const QString &oracleSql);
    CentralDb::Result runCall(const OracleTranslation &translation, const QVariantMap &binds,
                              const QString &oracleSql);

    CentralDbConfig m_config;
    const Clock &m_clock;
    QString m_connectionName;
    sqlite3 *m_handle = nullptr;
    sqldialect::OracleSession m_session;
    std::unique_ptr<StatementCache> m_statements;
    std::unique_ptr<embedded::RoutineHost> m_routines;
};

QSqlDatabase EmbeddedDriver::open()
{
    if (m_config.databaseFile.isEmpty())
        throw DbError(QStringLiteral("V nastaveniach nie je zadaný súbor centrálnej databázy."));
    const QString file = QFileInfo(m_config.databaseFile).absoluteFilePath();
    if (!QFileInfo(file).dir().exists())
        throw DbError(QStringLiteral("Priečinok centrálnej databázy %1 neexistuje.")
                          .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
    if (QFileInfo(file).isDir())
        throw DbError(QStringLiteral("Centrálna databáza %1 je priečinok, nie súbor.")
                          .arg(QDir::toNativeSeparators(file)));

    static int connections = 0;
    m_connectionName = QStringLiteral("zef-central-%1").arg(++connections);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(QStringLiteral("Ovládač QSQLITE pre centrálnu databázu nie je nainštalovaný."));
        }
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(QStringLiteral("Centrálnu databázu %1 nie je možné otvoriť: %2")
                              .arg(QDir::toNativeSeparators(file), message));
        }
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    }
    if (!m_handle) {
        close();
        throw DbError(QStringLiteral("Ovládač QSQLITE neposkytol spojenie na centrálnu databázu."));
    }
    try {
        setUp(file);
    } catch (const DbError &error) {
        close();
        throw DbError(QStringLiteral("Súbor centrálnej databázy %1 nie je možné použiť: %2")
                          .arg(QDir::toNativeSeparators(file), error.message()),
                      error.statement());
    }
    return QSqlDatabase::database(m_connectionName, false);
}

void EmbeddedDriver::setUp(const QString &file)
{
    sqlite3_extended_result_codes(m_handle, 1);
    sqlite3_busy_timeout(m_handle, kBusyTimeoutMs);
    // The translator quotes identifiers; SQLite would take a quoted name that
    // matches no column for a text literal, so a misspelt column would give
    // its own name instead of an error.
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    m_statements = std::make_unique<StatementCache>(m_handle);
    // Reading the catalogue first tells a file that is no database at once.
    embedded::execute(m_handle, "SELECT count(*) FROM main.sqlite_master");
    embedded::execute(m_handle, "PRAGMA main.journal_mode = WAL");
    embedded::execute(m_handle, "PRAGMA main.synchronous = NORMAL");
    embedded::execute(m_handle, "PRAGMA main.cache_size = " + QByteArray::number(kCacheKiB));
    embedded::execute(m_handle, "PRAGMA foreign_keys = ON");
    // Oracle's LIKE is case-sensitive.
    embedded::execute(m_handle, "PRAGMA case_sensitive_like = ON");
    if (userVersion("main") < embedded::kSchemaVersion)
        embedded::createCentralSchema(m_handle);
    {
        Statement attach(*m_statements, "ATTACH DATABASE ?1 AS kelto");
        attach.bind(1, embedded::keltoFileFor(file));
        attach.run();
    }
    embedded::execute(m_handle, "SELECT count(*) FROM kelto.sqlite_master");
    embedded::execute(m_handle, "PRAGMA kelto.journal_mode = WAL");
    embedded::execute(m_handle, "PRAGMA kelto.synchronous = NORMAL");
    embedded::execute(m_handle, "PRAGMA kelto.cache_size = " + QByteArray::number(kCacheKiB));
    if (userVersion("kelto") < embedded::kSchemaVersion)
        embedded::createKeltoSchema(m_handle);

    const Clock *clock = &m_clock;
    m_session.now = [clock] { return clock->now(); };
    sqldialect::registerOracleFunctions(m_handle, &m_session);
    m_routines = std::make_unique<embedded::RoutineHost>(m_handle, &m_session);
    m_routines->registerAll();
}

int EmbeddedDriver::userVersion(const char *schema)
{
    Statement version(*m_statements, QByteArray("PRAGMA ") + schema + ".user_version");
    return version.scalar().toInt();
}

void EmbeddedDriver::close()
{
    // Kept statements must be finalized before Qt closes the connection.
    if (m_routines)
        m_routines->release();
    if (m_statements)
        m_statements->clear();
    m_handle = nullptr;
    if (!m_connectionName.isEmpty()) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        m_connectionName.clear();
    }
    m_routines.reset();
    m_statements.reset();
}

CentralDb::Result EmbeddedDriver::run(const QString &oracleSql, const QVariantMap &binds)
{
    const OracleTranslation translation = translate(oracleSql);
    switch (translation.kind) {
    case OracleTranslation::Kind::SetNlsSort:
        // Not sent: the sort order is a flag of the connection that the
        // collation of every ORDER BY reads.
        m_session.nlsSort = translation.nlsSort;
        return {};
    case OracleTranslation::Kind::Call:
        return runCall(translation, binds, oracleSql);
    case OracleTranslation::Kind::Query:
    case OracleTranslation::Kind::Statement:
        break;
    }
    return runTranslated(translation, binds, oracleSql);
}

CentralDb::Result EmbeddedDriver::runTranslated(const OracleTranslation &translation,
                                                const QVariantMap &binds, const QString &oracleSql)
{
    CentralDb::Result result;
    try {
        Statement statement(*m_statements, translation.sql.toUtf8());
        bindAll(statement, binds, oracleSql);
        m_routines->statementStarts();
        result.isQuery = translation.kind == OracleTranslation::Kind::Query;
        if (result.isQuery) {
            result.rows.columns = columnNames(statement);
            const QList<bool> dates = dateColumns(statement, translation);
            while (statement.step()) {
                QVariantList row;
                row.reserve(result.rows.columns.size());
                for (int c = 0; c < result.rows.columns.size(); ++c)
                    row << (dates.at(c) ? embedded::dateValue(statement.column(c)) : statement.column(c));
                result.rows.rows << row;
            }
        } else {
            statement.run();
            result.changed = statement.changes();
        }
    } catch (const DbError &error) {
        // The person and the log get the statement as the program wrote it.
        throw DbError(error.message(), oracleSql);
    }
    return result;
}

CentralDb::Result EmbeddedDriver::runCall(const OracleTranslation &translation, const QVariantMap &binds,
                                          const QString &oracleSql)
{
    // A PL/SQL block that fails undoes its own writes; a write that spans
    // several statements takes the writer's lock first (BEGIN IMMEDIATE), so
    // a second program waits instead of failing half-way.
    const bool inTransaction = sqlite3_get_autocommit(m_handle) == 0;
    // Kept prepared: a unit of work that calls a routine per row (the
    // synchronisation) would otherwise parse both for every call.
    auto control = [this](const char *sql) { Statement(*m_statements, QByteArray(sql)).run(); };
    control(inTransaction ? "SAVEPOINT zef_call" : "BEGIN IMMEDIATE");
    try {
        OracleTranslation call = translation;
        call.kind = OracleTranslation::Kind::Query;
        runTranslated(call, binds, oracleSql);
        control(inTransaction ? "RELEASE zef_call" : "COMMIT");
    } catch (...) {
        sqlite3_exec(m_handle, inTransaction ? "ROLLBACK TO zef_call; RELEASE zef_call" : "ROLLBACK", nullptr,
                     nullptr, nullptr);
        throw;
    }
    return {};
}

CentralCursor EmbeddedDriver::cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates)
{
    const OracleTranslation translation = translate(oracleSql);
    if (translation.kind != OracleTranslation::Kind::Query) {
        // Only a query has rows to walk; anything else runs as it would
        // anywhere and gives none.
        run(oracleSql, binds);
        return CentralCursor({}, nullptr);
    }
    try {
        auto statement = std::make_unique<Statement>(*m_statements, translation.sql.toUtf8());
        bindAll(*statement, binds, oracleSql);
        m_routines->statementStarts();
        QStringList columns = columnNames(*statement);
        QList<bool> dateFlags = dateColumns(*statement, translation);
        if (dates == CursorDates::AsStoredText) {
            // The rows keep the stored text; the cursor names the date columns.
            QList<bool> converted(dateFlags.size(), false);
            return CentralCursor(
                std::move(columns),
                std::make_unique<EmbeddedCursorSource>(std::move(statement), std::move(converted), oracleSql),
                std::move(dateFlags));
        }
        return CentralCursor(std::move(columns), std::make_unique<EmbeddedCursorSource>(
                                                     std::move(statement), std::move(dateFlags), oracleSql));
    } catch (const DbError &error) {
        throw DbError(error.message(), oracleSql);
    }
}

void EmbeddedDriver::begin(int depth)
{
    embedded::execute(m_handle, depth == 0 ? QByteArray("BEGIN IMMEDIATE")
                                           : "SAVEPOINT zef_tx_" + QByteArray::number(depth));
    if (depth == 0)
        m_routines->unitBegins();
}

void EmbeddedDriver::commit(int depth)
{
    embedded::execute(m_handle,
                      depth == 0 ? QByteArray("COMMIT") : "RELEASE zef_tx_" + QByteArray::number(depth));
    if (depth == 0)
        m_routines->unitEnds();
}

void EmbeddedDriver::rollback(int depth)
{
    if (!m_handle)
        return;
    const QByteArray name = "zef_tx_" + QByteArray::number(depth);
    if (depth == 0 && m_routines)
        m_routines->unitEnds();
    embedded::execute(m_handle,
                      depth == 0 ? QByteArray("ROLLBACK") : "ROLLBACK TO " + name + "; RELEASE " + name);
}

} // namespace

std::unique_ptr<CentralDriver> makeEmbeddedDriver(const CentralDbConfig &config, const Clock &clock)
{
    return std::make_unique<EmbeddedDriver>(config, clock);
}

} // namespace zef
