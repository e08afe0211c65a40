#pragma once

#include "app/RunServices.h"
#include "support/CentralDbFixture.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>

#include <memory>

namespace zef::test {

// The services of one run for a test: a fresh central database (or one that
// cannot be reached), zef.ini and zef.log in a temporary folder, scripted
// dialogs, a recording shell and the Slovak regional format.
class ServicesFixture {
public:
    enum class Database { Reachable, Unreachable };

    explicit ServicesFixture(Database database = Database::Reachable,
                             CentralDbFixture::Data data = CentralDbFixture::Data::Empty);

    CentralDb &db() { return unreachable ? *unreachable : fx.db(); }
    QString iniPath() const { return dir.filePath(QStringLiteral("zef.ini")); }
    QString logPath() const { return dir.filePath(QStringLiteral("zef.log")); }

    // The first column of a query, as a whole number.
    int count(const QString &sql, const QVariantMap &binds = {});
    // A partner's working order as "kod_id:pocet", by kod_id.
    QStringList workingOrderItems(int partner);
    // The operations of the central log rows, oldest first.
    QStringList centralLogTexts();
    // The local log's lines without their time stamps.
    QStringList localLogTexts() const;

    QTemporaryDir dir;
    CentralDbFixture fx;
    std::unique_ptr<CentralDb> unreachable;
    ScriptedDialogs dialogs;
    RecordingShell shell;
    RunServices run;
    // The run's parts under the names the tests use.
    RunState &state = run.state;
    AppSettings &settings = run.settings;
    RegionalFormat &regional = run.regional;
    LocalLog &localLog = run.localLog;
    ServerParams &params = run.params;
    CentralLog &centralLog = run.centralLog;
    ShopDb &shopDb = run.shopDb;
    Services &services = run.services;
};

} // namespace zef::test
