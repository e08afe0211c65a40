#pragma once

#include "shopdb/ShopLogin.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zef::test {

// The throwaway MariaDB server that CTest starts for the tests of a folder
// with zef_add_tests(... FIXTURES mariadb). Its address and the test user's
// generated password are in the file named by ZEF_TEST_MARIADB. Without it
// (a test run outside CTest, a server that did not start) every call throws:
// such a test fails, it is never skipped.
class MariaDbServer {
public:
    // The test user's login, without a database.
    static ShopLogin login();

    // The server's clock: curdate(), now() and sysdate() in the shop
    // statements are real, so a test sets the central clock from this.
    static QDateTime now();

    // A database name nobody else uses (lower case, as the server stores it).
    static QString uniqueDatabaseName(const QString &prefix);
};

// A connection of the test's own to the server (QMYSQL, exact decimals), as
// the test user, to database ("" = none). For setting up rows and checking
// them beside the connection under test. Throws when it cannot be opened;
// every failing statement throws DbError.
class MariaDbSession {
public:
    explicit MariaDbSession(const QString &database = {});
    ~MariaDbSession();
    MariaDbSession(const MariaDbSession &) = delete;
    MariaDbSession &operator=(const MariaDbSession &) = delete;

    QSqlDatabase db() const;
    // The rows changed.
    int exec(const QString &sql, const QVariantMap &binds = {});
    // The first column of the first row; a null QVariant without a row.
    QVariant value(const QString &sql, const QVariantMap &binds = {});
    // The first column of every row, as text (NULL as "").
    QStringList texts(const QString &sql, const QVariantMap &binds = {});
    // This session's connection id, for KILL CONNECTION.
    qint64 connectionId();

private:
    QString m_name;
};

} // namespace zef::test
