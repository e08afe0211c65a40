#pragma once

// A MariaDB server of the benchmark's own, started through the tests' fixture
// script unless the tests' one is named in ZEF_TEST_MARIADB. The benchmarks
// that talk to a shop database hold one for their whole run.

#include <QProcess>
#include <QString>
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

} // namespace zef
