#pragma once

// One scheduled start of the program for the job tests: its folder with
// zef.ini and zef.log, the central database behind a tap (a lock held by
// another workstation, a hook before each statement), headless dialogs that
// write every message into zef.log as the program's do, and the shop and
// cloud databases a case needs.

#include "app/RunServices.h"
#include "app/Startup.h"
#include "app/UnattendedDialogs.h"
#include "app/jobs/CommandLineJobs.h"
#include "app/widgets/TForm1.h"
#include "centraldb/CentralDriver.h"
#include "platform/CodePage.h"
#include "platform/sql/DbError.h"
#include "services/LocalLog.h"
#include "support/CentralDbFixture.h"
#include "support/MariaDbServer.h"
#include "support/OberonDatabase.h"
#include "support/RecordingFeedback.h"
#include "support/RecordingShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace zef::test::jobs {

inline const QString kIdentifier = QStringLiteral("1627384950"); // partner 12345, password 67890
inline const QString kHeslo = QStringLiteral("67890");
inline constexpr int kPartner = 12345;
inline const QString kNoIdentifier =
    QStringLiteral("V subore zef.ini nie je nastaveny ZEF identifikator partnera, uloha sa neda vykonat.");
// The password of a shop server nobody listens for.
inline const QString kUnreachablePassword = QStringLiteral("tajne-heslo-obchodu");

// The central database as the job sees it: another workstation holding the
// write lock longer than the busy timeout (every write fails as SQLite's
// would, reads go on), or a hook that runs before a statement (a test that
// breaks the shop's line while the job writes its figures).
class CentralTap : public CentralDriver {
public:
    struct Settings {
        bool locked = false;
        std::function<void(const QString &)> beforeStatement;
        // The same with the statement's bound values.
        std::function<void(const QString &, const QVariantMap &)> beforeBound;
    };
    CentralTap(std::unique_ptr<CentralDriver> inner, Settings &settings)
        : m_inner(std::move(inner)), m_settings(settings)
    {
    }

    QSqlDatabase open() override { return m_inner->open(); }
    void close() override { m_inner->close(); }
    CentralDb::Result run(const QString &sql, const QVariantMap &binds) override
    {
        if (m_settings.beforeStatement)
            m_settings.beforeStatement(sql);
        if (m_settings.beforeBound)
            m_settings.beforeBound(sql, binds);
        if (m_settings.locked && !reads(sql))
            throw DbError(QStringLiteral("database is locked"), sql, QStringLiteral("5"));
        return m_inner->run(sql, binds);
    }
    CentralCursor cursor(const QString &sql, const QVariantMap &binds, CursorDates dates) override
    {
        return m_inner->cursor(sql, binds, dates);
    }
    void begin(int depth) override
    {
        if (m_settings.locked)
            throw DbError(QStringLiteral("database is locked"), QStringLiteral("BEGIN IMMEDIATE"),
                          QStringLiteral("5"));
        m_inner->begin(depth);
    }
    void commit(int depth) override { m_inner->commit(depth); }
    void rollback(int depth) override { m_inner->rollback(depth); }

private:
    static bool reads(const QString &sql)
    {
        const QString text = sql.trimmed().toLower();
        return text.startsWith(QLatin1String("select")) || text.startsWith(QLatin1String("alter session"));
    }
    std::unique_ptr<CentralDriver> m_inner;
    Settings &m_settings;
};

// One scheduled start of the program: its folder with zef.ini and zef.log,
// the central database (or one that cannot be opened), headless dialogs
// that write every message into zef.log as the program's are, and the shop
// and cloud databases a row needs.
class Scheduled {
public:
    enum class Central { Reachable, Missing };

    explicit Scheduled(Central central = Central::Reachable)
        : missing(central == Central::Missing ? missingDatabase(dir.path(), fx.clock()) : nullptr),
          unattendedLog(logPath(), fx.clock()), dialogs(unattendedLog),
          run(iniPath(), logPath(), {fx.clock(), dialogs, shell}, &db(),
              RegionalFormat(QLocale(QStringLiteral("sk_SK"))))
    {
        fx.clock().setNow(MariaDbServer::now());
        fx.addPartner(kPartner, kHeslo);
        fx.db().setDriverWrapper([this](std::unique_ptr<CentralDriver> inner) {
            return std::make_unique<CentralTap>(std::move(inner), tap);
        });
    }

    CentralDb &db() { return missing ? *missing : fx.db(); }
    QString iniPath() const { return dir.filePath(QStringLiteral("zef.ini")); }
    QString logPath() const { return dir.filePath(QStringLiteral("zef.log")); }
    QString out() const { return dir.filePath(QStringLiteral("out/")); }

    // Starts the program with the arguments after its name; the exit code.
    int start(const QStringList &arguments)
    {
        const QStringList all = QStringList{QStringLiteral("zef")} + arguments;
        if (!identifier.isEmpty())
            run.settings.saveIdentifikator(identifier);
        if (viaWindow) {
            // The program's own path: the main window's start-up, then the job.
            QDir::setCurrent(dir.path());
            TForm1 window(run.services, all);
            window.show();
            if (!QTest::qWaitFor([&] { return window.isStartupFinished(); }))
                return -1;
            QTest::qWait(10);
            return window.exitCode();
        }
        // The start-up's steps the jobs rely on, then the job as the window starts it.
        run.state.arguments = all;
        run.state.splitIdentifier(run.settings.identifikator());
        Startup(run.services).prepareCentralSession();
        JobContext context{run.services, feedback};
        return exitCodeOf(CommandLineJobs::standard().run(context, all));
    }

    // zef.log as written, and its lines without their time stamps.
    QString logText() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? CodePage::fromAnsi(file.readAll()) : QString();
    }
    QStringList logLines() const
    {
        QStringList lines;
        for (const QString &line : logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.section(QStringLiteral(": "), 1, -1);
        return lines;
    }

    // The lines that say a job failed: the headless dialogs' errors and the
    // jobs' stop lines ("Chyba", "skoncila chybou"). A scheduler's operator
    // reads these. (The messages a window would show, "Hlasenie", are the
    // program's own texts and stay beside them.)
    QStringList errorLines() const
    {
        QStringList errors;
        for (const QString &line : logLines())
            if (line.contains(QLatin1String("Chyba")) || line.contains(QLatin1String("skoncila chybou")))
                errors << line;
        return errors;
    }

    int count(const QString &sql) { return fx.query(sql).firstText().toInt(); }
    QString centralText(const QString &sql) { return fx.query(sql).firstText(); }

    // The shop's Oberon database on the test server, as the partner's.
    OberonDatabase &oberon()
    {
        if (!shop) {
            shop = std::make_unique<OberonDatabase>();
            shop->writeShopParams(fx, kPartner);
        }
        return *shop;
    }
    CloudSorbaDatabase &sorbaCloud()
    {
        if (!cloud) {
            cloud = std::make_unique<CloudSorbaDatabase>();
            cloud->writeCloudParams(fx, kPartner);
        }
        return *cloud;
    }
    // Ends the job's shop connection from the test's own session: the job's
    // next statement fails as on a lost line.
    void killShopConnection()
    {
        const QVariant id = run.shopDb.DB_Connect_External.value(QStringLiteral("select connection_id()"));
        shop->exec(QStringLiteral("KILL CONNECTION ") + QString::number(id.toLongLong()));
    }
    // Passwords that must never reach the log.
    QStringList passwords() const
    {
        QStringList list{kHeslo, kIdentifier, kUnreachablePassword};
        if (shop)
            list << shop->login().password;
        if (cloud)
            list << cloud->login().password;
        return list;
    }

    QTemporaryDir dir;
    CentralDbFixture fx;
    std::unique_ptr<CentralDb> missing;
    LocalLog unattendedLog;
    UnattendedDialogs dialogs;
    RecordingShell shell;
    RunServices run;
    RecordingFeedback feedback;
    CentralTap::Settings tap;
    std::unique_ptr<OberonDatabase> shop;
    std::unique_ptr<CloudSorbaDatabase> cloud;
    QString identifier = kIdentifier;
    bool viaWindow = false;

private:
    // A database file in a folder that does not exist cannot be opened.
    static std::unique_ptr<CentralDb> missingDatabase(const QString &folder, const Clock &clock)
    {
        CentralDbConfig config;
        config.driver = QStringLiteral("embedded");
        config.databaseFile = folder + QStringLiteral("/chyba/neexistuje/zef-central.db");
        return std::make_unique<CentralDb>(config, clock);
    }
};

} // namespace zef::test::jobs
