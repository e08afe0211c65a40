/*
 * Connects the tests to the MariaDB server through Qt's SQL module. login() reads the server's
 * address and the test user from the INI file named by ZEF_TEST_MARIADB, and each MariaDbSession
 * opens its own named QMYSQL connection with that login. The session's exec(), value() and texts()
 * all go through one helper. With no binds that helper runs the statement directly; otherwise it
 * prepares the statement and binds each value. Any failure throws DbError. One shared atomic
 * counter numbers both the connection names and the unique database names.
 */
#include "support/MariaDbServer.h"

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/sql/DbError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace zef::test {

namespace {

// Process-wide and atomic, so connection names and database names stay distinct even when sessions
// are made from several threads; the first call returns 1.
int nextNumber()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

// Times as text, as the shop connection binds them.
QVariant bindable(const QVariant &value)
{
    // Dates and times go out as plain text with no zone, e.g. yyyy-MM-dd HH:mm:ss for a QDateTime;
    // any other value passes through unchanged.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value;
}

// Forward-only, because every caller reads the rows once, in order. A bind key may be given with
// or without its colon: "db" and ":db" both fill :db.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantMap &binds)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = query.exec(sql);
    } else {
        if (!query.prepare(sql))
            throw DbError(query.lastError().text(), sql, query.lastError().nativeErrorCode());
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            query.bindValue(it.key().startsWith(u':') ? it.key() : u':' + it.key(), bindable(it.value()));
        ok = query.exec();
    }
    if (!ok)
        throw DbError(query.lastError().text(), sql, query.lastError().nativeErrorCode());
    return query;
}

} // namespace

ShopLogin MariaDbServer::login()
{
    // Built once per process. If the lambda throws, C++ leaves the static uninitialised, so the
    // next call reads the file again and throws again.
    static const ShopLogin cached = [] {
        const QString file = qEnvironmentVariable("ZEF_TEST_MARIADB");
        if (file.isEmpty())
            throw Error(QStringLiteral("ZEF_TEST_MARIADB is not set: run this test through CTest, which "
                                       "starts the MariaDB server (fixture \"mariadb\")."));
        if (!QFileInfo::exists(file))
            throw Error(QStringLiteral("%1 is missing: the MariaDB fixture did not start "
                                       "(see the output of the test mariadb_start).")
                            .arg(file));
        // Reads the keys Host, Port, User and Password from section MariaDB; any missing key reads
        // as empty.
        IniFile ini(file);
        const QString section = QStringLiteral("MariaDB");
        ShopLogin login;
        login.driver = ShopLogin::Driver::MySql;
        login.host = ini.readString(section, QStringLiteral("Host"), QString());
        login.port = ini.readString(section, QStringLiteral("Port"), QString());
        login.user = ini.readString(section, QStringLiteral("User"), QString());
        login.password = ini.readString(section, QStringLiteral("Password"), QString());
        // The password may be empty; host, port and user may not.
        if (login.host.isEmpty() || login.port.isEmpty() || login.user.isEmpty())
            throw Error(QStringLiteral("%1 does not name the MariaDB server.").arg(file));
        return login;
    }();
    return cached;
}

QDateTime MariaDbServer::now()
{
    // A throwaway session with no database, closed again when the function returns.
    MariaDbSession session;
    // As text: the server's wall-clock time, with no time-zone conversion.
    return QDateTime::fromString(
        session.value(QStringLiteral("select date_format(now(), '%Y-%m-%d %H:%i:%s')")).toString(),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString MariaDbServer::uniqueDatabaseName(const QString &prefix)
{
    // For example, prefix "Oberon" in process 4321, with counter value 3 and random 42, gives
    // "oberon_4321_3_000042". The random part is padded to six digits and the whole name is
    // lower-cased.
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(nextNumber())
        .arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0'))
        .toLower();
}

MariaDbSession::MariaDbSession(const QString &database)
    : m_name(QStringLiteral("zef-test-mariadb-%1").arg(nextNumber()))
{
    const ShopLogin server = MariaDbServer::login();
    // Named by the counter, so several sessions can be open side by side. HighPrecision keeps
    // DECIMAL values exact instead of turning them into doubles.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_name);
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    db.setHostName(server.host);
    db.setPort(server.port.toInt());
    db.setUserName(server.user);
    db.setPassword(server.password);
    db.setDatabaseName(database);
    if (!db.open()) {
        const QString reason = db.lastError().text();
        // The handle is released before removeDatabase(), so Qt does not see the connection still
        // in use when it removes it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw Error(QStringLiteral("The test MariaDB server at %1:%2 refused the connection: %3")
                        .arg(server.host, server.port, reason));
    }
}

MariaDbSession::~MariaDbSession()
{
    {
        // The scoped handle is destroyed before removeDatabase(), so no copy of the connection
        // remains alive at removal.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase MariaDbSession::db() const
{
    return QSqlDatabase::database(m_name, false);
}

int MariaDbSession::exec(const QString &sql, const QVariantMap &binds)
{
    return run(db(), sql, binds).numRowsAffected();
}

QVariant MariaDbSession::value(const QString &sql, const QVariantMap &binds)
{
    QSqlQuery query = run(db(), sql, binds);
    // Only the first row is read; any further rows are ignored.
    return query.next() ? query.value(0) : QVariant();
}

QStringList MariaDbSession::texts(const QString &sql, const QVariantMap &binds)
{
    QSqlQuery query = run(db(), sql, binds);
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

qint64 MariaDbSession::connectionId()
{
    return value(QStringLiteral("select connection_id()")).toLongLong();
}

} // namespace zef::test
