#include "shopdb/ShopConnection.h"

#include "platform/sql/DbError.h"
#include "shopdb/MssqlConnectionString.h"
#include "shopdb/NamedBinds.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

namespace zef {

namespace {

// The wait for a server that does not answer: long enough for a shop's
// server on a slow line, short enough that the person is not left guessing.
constexpr int kConnectTimeoutSeconds = 10;
// A single statement may read a shop's whole card list; a server silent for
// longer than this is taken as gone instead of blocking the window forever.
constexpr int kReadTimeoutSeconds = 300;

QString uniqueQtName(const QString &name)
{
    static std::atomic<int> counter{0};
    return name + QLatin1Char('#') + QString::number(++counter);
}

QString qtDriverName(ShopLogin::Driver driver)
{
    switch (driver) {
    case ShopLogin::Driver::MySql:
        return QStringLiteral("QMYSQL");
    case ShopLogin::Driver::MsSql:
        return QStringLiteral("QODBC");
    case ShopLogin::Driver::SqliteStandIn:
        return QStringLiteral("QSQLITE");
    }
    return {};
}

// Times go to the shop server as text: QMYSQL would send a QDateTime in its
// own time zone handling, and the shop's columns hold local wall-clock time.
QVariant bindable(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value;
    }
}

QString blotted(const QString &text, const QString &password)
{
    if (password.isEmpty())
        return text;
    QString clean = text;
    clean.replace(password, QStringLiteral("***"));
    return clean;
}

} // namespace

ShopConnection::ShopConnection(QString name) : m_name(std::move(name)), m_qtName(uniqueQtName(m_name))
{
}

ShopConnection::~ShopConnection()
{
    close();
}

void ShopConnection::close()
{
    if (QSqlDatabase::contains(m_qtName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_qtName);
    }
    m_login = ShopLogin();
    m_translate = nullptr;
    m_errorCodes = nullptr;
}

bool ShopConnection::open(const ShopLogin &login)
{
    close();
    m_lastError.clear();
    m_login = login;

    const QString qtDriver = qtDriverName(login.driver);
    if (!QSqlDatabase::isDriverAvailable(qtDriver)) {
        m_lastError = QStringLiteral("Ovládač databázy %1 nie je nainštalovaný.").arg(qtDriver);
        return false;
    }

    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(qtDriver, m_qtName);
        // Oberon's quantities and prices are DECIMAL: read them as written,
        // not through a double.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        switch (login.driver) {
        case ShopLogin::Driver::MySql: {
            bool numeric = true;
            const int port = login.port.isEmpty() ? 3306 : login.port.toInt(&numeric);
            if (!numeric || port <= 0 || port > 65535) {
                m_lastError = QStringLiteral("Neplatný port databázového servera: %1").arg(login.port);
                break;
            }
            db.setHostName(login.host);
            db.setPort(port);
            db.setDatabaseName(login.database);
            db.setUserName(login.user);
            db.setPassword(login.password);
            // A lost connection must be seen as lost: a silent reconnect
            // would carry on in a new session, outside the open work.
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                                "MYSQL_OPT_WRITE_TIMEOUT=%2;MYSQL_OPT_RECONNECT=0")
                                     .arg(kConnectTimeoutSeconds)
                                     .arg(kReadTimeoutSeconds));
            opened = db.open();
            break;
        }
        case ShopLogin::Driver::MsSql:
            db.setDatabaseName(mssqlConnectionString(login));
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                                     .arg(kConnectTimeoutSeconds)
                                     .arg(kReadTimeoutSeconds));
            opened = db.open();
            break;
        case ShopLogin::Driver::SqliteStandIn:
            // QSQLITE would quietly create an empty file where none is.
            if (!QFileInfo(login.database).isFile()) {
                m_lastError = QStringLiteral("Súbor databázy %1 neexistuje.").arg(login.database);
                break;
            }
            db.setDatabaseName(login.database);
            opened = db.open();
            break;
        }
        if (!opened && m_lastError.isEmpty())
            m_lastError = withoutPassword(db.lastError().text());
        if (opened && login.driver == ShopLogin::Driver::MySql) {
            try {
                afterMySqlOpen(db);
            } catch (const DbError &e) {
                m_lastError = e.message();
                opened = false;
            }
        }
    }
    if (!opened) {
        // Closed, but the settings stay readable until the next rebuild.
        const ShopLogin settings = m_login;
        close();
        m_login = settings;
    }
    return opened;
}

void ShopConnection::afterMySqlOpen(QSqlDatabase &db)
{
    // The shop's statements take curdate() and sysdate() as the shop's own
    // time. Some Qt versions move the session to UTC on connect; bring it
    // back to the server's setting when that happened.
    QSqlQuery zone(db);
    if (!zone.exec(QStringLiteral("select @@session.time_zone, @@global.time_zone")) || !zone.next())
        throw DbError(withoutPassword(zone.lastError().text()));
    if (zone.value(0).toString() != zone.value(1).toString()) {
        QSqlQuery reset(db);
        if (!reset.exec(QStringLiteral("set time_zone = default")))
            throw DbError(withoutPassword(reset.lastError().text()));
    }
}

bool ShopConnection::isOpen() const
{
    return QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

QSqlDatabase ShopConnection::database() const
{
    return QSqlDatabase::database(m_qtName, false);
}

QString ShopConnection::withoutPassword(const QString &text) const
{
    return blotted(text, m_login.password);
}

QString ShopConnection::errorCodes(const QSqlError &error) const
{
    return m_errorCodes ? m_errorCodes(error) : error.nativeErrorCode();
}

QSqlQuery ShopConnection::run(const QString &sql, const QVariantMap &binds)
{
    if (!isOpen())
        throw DbError(QStringLiteral("Spojenie %1 nie je otvorené.").arg(m_name), sql);
    if (m_statementHook)
        m_statementHook(sql);
    QString text = sql;
    if (m_translate) {
        // A statement the translation refuses is refused as the server would
        // refuse it: a DbError the caller reports, not an error of its own kind.
        try {
            text = m_translate(sql);
        } catch (const DbError &) {
            throw;
        } catch (const Error &error) {
            throw DbError(withoutPassword(error.message()), sql);
        }
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QStringList names = namedBindsIn(text);
    bool ok = false;
    if (names.isEmpty()) {
        // Without binds the plain text protocol: one round trip, and MySQL
        // takes statements there (create view, use) that it will not prepare.
        ok = query.exec(text);
    } else {
        if (!query.prepare(text)) {
            const QSqlError error = query.lastError();
            throw DbError(withoutPassword(error.text()), sql, errorCodes(error));
        }
        for (const QString &name : names) {
            auto found = binds.constFind(name);
            if (found == binds.cend())
                found = binds.constFind(QLatin1Char(':') + name);
            // A value the caller forgot is an error, never a silent NULL.
            if (found == binds.cend())
                throw DbError(QStringLiteral("Hodnota pre :%1 chýba.").arg(name), sql);
            query.bindValue(QLatin1Char(':') + name, bindable(found.value()));
        }
        ok = query.exec();
    }
    if (!ok) {
        const QSqlError error = query.lastError();
        throw DbError(withoutPassword(error.text()), sql, errorCodes(error));
    }
    return query;
}

ShopQuery ShopConnection::query(const QString &sql, const QVariantMap &binds)
{
    // The rows may be read after the connection was rebuilt: they keep the
    // password they must hide, not the connection.
    return ShopQuery(run(sql, binds), sql,
                     [password = m_login.password](const QString &text) { return blotted(text, password); });
}

int ShopConnection::exec(const QString &sql, const QVariantMap &binds)
{
    return run(sql, binds).numRowsAffected();
}

QVariant ShopConnection::value(const QString &sql, const QVariantMap &binds)
{
    ShopQuery rows = query(sql, binds);
    return rows.next() ? rows.value(0) : QVariant();
}

} // namespace zef
