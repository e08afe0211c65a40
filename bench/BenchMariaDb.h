#pragma once

// A MariaDB server of the benchmark's own, started through the tests' fixture
// script unless the tests' one is named in ZEF_TEST_MARIADB. The benchmarks
// that talk to a shop database hold one for their whole run.

#include "support/OberonDatabase.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#ifndef ZEF_SOURCE_DIR
#error "a benchmark that starts MariaDB needs ZEF_SOURCE_DIR"
#endif

namespace zef {

class OwnMariaDb {
public:
    OwnMariaDb()
    {
        if (!qEnvironmentVariableIsEmpty("ZEF_TEST_MARIADB"))
            return;
        m_dir = std::make_unique<QTemporaryDir>();
        script(QStringLiteral("start"));
        qputenv("ZEF_TEST_MARIADB", m_dir->filePath(QStringLiteral("connection.ini")).toLocal8Bit());
    }
    ~OwnMariaDb()
    {
        if (m_dir)
            script(QStringLiteral("stop"));
    }
    OwnMariaDb(const OwnMariaDb &) = delete;
    OwnMariaDb &operator=(const OwnMariaDb &) = delete;

private:
    void script(const QString &action)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(
            QStringLiteral("bash"),
            {QStringLiteral(ZEF_SOURCE_DIR "/tests/support/mariadb-fixture.sh"), action, m_dir->path()});
        if (!process.waitForFinished(180000) || process.exitCode() != 0)
            qFatal("mariadb-fixture.sh %s failed", qPrintable(action));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Rows into a MariaDB table, rowsPerStatement a statement (the last ones
// when it goes); the values are the benchmark's own digits.
class BulkInsert {
public:
    BulkInsert(test::OberonDatabase &shop, QString head, int rowsPerStatement)
        : m_shop(shop), m_head(std::move(head)), m_rowsPerStatement(rowsPerStatement)
    {
    }
    ~BulkInsert() { flush(); }
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;
    void add(const QString &values)
    {
        m_values << u'(' + values + u')';
        if (m_values.size() >= m_rowsPerStatement)
            flush();
    }
    void flush()
    {
        if (m_values.isEmpty())
            return;
        m_shop.exec(m_head + m_values.join(u','));
        m_values.clear();
    }

private:
    test::OberonDatabase &m_shop;
    QString m_head;
    int m_rowsPerStatement;
    QStringList m_values;
};

} // namespace zef
