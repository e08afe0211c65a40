#pragma once

#include "platform/sql/SqlTransaction.h"
#include "shopdb/ShopLogin.h"
#include "shopdb/ShopQuery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zef {

// One connection to a database outside the central one: the shop's
// (DB_Connect_External) or the chain cloud's (DB_Connect_Cloud_Sorba).
// open() throws away whatever it held and builds the connection anew from
// the login; the open state is the only result the connect routines leave.
//
// Statements are the shop system's own SQL with named binds (:name); every
// failure throws DbError with the driver's text, the statement and the
// server's error number (MySQL "1146" no such table, "2013" connection lost).
// No text that leaves this class holds the password.
class ShopConnection {
public:
    explicit ShopConnection(QString name);
    ~ShopConnection();
    ShopConnection(const ShopConnection &) = delete;
    ShopConnection &operator=(const ShopConnection &) = delete;

    // "DB_Connect_External" or "DB_Connect_Cloud_Sorba".
    const QString &name() const { return m_name; }

    // Closes the connection and forgets its settings.
    void close();
    // Builds the connection from login and opens it; false when the server
    // cannot be reached or refuses the login (lastError() says why).
    bool open(const ShopLogin &login);
    bool isOpen() const;
    ShopLogin::Driver driver() const { return m_login.driver; }
    // The settings of the last open(), also when it failed; empty after close().
    const ShopLogin &settings() const { return m_login; }
    // Why the last open() failed, in the driver's words (without the password).
    const QString &lastError() const { return m_lastError; }

    // Every statement passes through this before it reaches the driver: in
    // tests the EuroOffice stand-in turns T-SQL into SQLite here. Empty: the
    // statement goes as written. open() keeps it; close() clears it.
    void setTranslate(std::function<QString(const QString &)> translate)
    {
        m_translate = std::move(translate);
    }

    // Told of every statement before it reaches the driver. For tests: a
    // hook that throws DbError fails that statement as a lost connection
    // would. The program never sets one. Kept across open() and close(),
    // since the link is rebuilt at every use.
    void setStatementHook(std::function<void(const QString &)> hook) { m_statementHook = std::move(hook); }
    // Units of work on this connection; the statement hook is told of their
    // BEGIN and COMMIT too.
    ConnectionTransactions transactions() { return ConnectionTransactions(database(), m_statementHook); }
    // The error codes of a failed statement, as DbError::nativeCode carries
    // them: in tests the EuroOffice stand-in gives SQL Server's codes for
    // SQLite's errors here. Empty: the driver's own code. close() clears it.
    void setErrorCodes(std::function<QString(const QSqlError &)> codes) { m_errorCodes = std::move(codes); }

    // A statement that returns rows.
    ShopQuery query(const QString &sql, const QVariantMap &binds = {});
    // A statement that changes rows: how many it changed (-1 when unknown).
    int exec(const QString &sql, const QVariantMap &binds = {});
    // The first column of the first row; a null QVariant without a row.
    QVariant value(const QString &sql, const QVariantMap &binds = {});

    // The opened Qt connection, for models and for the tests' own checks.
    QSqlDatabase database() const;

    // The text with every occurrence of the current password blotted out.
    QString withoutPassword(const QString &text) const;

private:
    QSqlQuery run(const QString &sql, const QVariantMap &binds);
    QString errorCodes(const QSqlError &error) const;
    void afterMySqlOpen(QSqlDatabase &db);

    QString m_name;
    QString m_qtName; // unique per object: two services in one process do not share it
    ShopLogin m_login;
    QString m_lastError;
    std::function<QString(const QString &)> m_translate;
    std::function<void(const QString &)> m_statementHook;
    std::function<QString(const QSqlError &)> m_errorCodes;
};

} // namespace zef
