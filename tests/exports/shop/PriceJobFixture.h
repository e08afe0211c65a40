#pragma once

#include "../ExportHarness.h"

#include "platform/CodePage.h"
#include "support/MariaDbServer.h"
#include "support/OberonDatabase.h"

#include <QFile>

#include <memory>

namespace zef::test {

// A partner with a price job (type "4", "7" or "8") on an Oberon shop
// database of the test server; the chain cloud is a second database there.
struct PriceJobFixture {
    ExportHarness x;
    OberonDatabase shop;
    std::unique_ptr<CloudSorbaDatabase> cloud;
    static constexpr int kOverview = 4;

    explicit PriceJobFixture(const QString &typ, bool withCloud = false, bool withFolder = true)
    {
        shop.writeShopParams(x.h.fx);
        // The chain's prices are written only over a link switched on.
        if (typ == QLatin1String("4"))
            x.h.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"));
        if (withCloud) {
            cloud = std::make_unique<CloudSorbaDatabase>();
            cloud->writeCloudParams(x.h.fx);
        }
        if (withFolder)
            x.makeFolder();
        ExportHarness::Record r;
        r.typ = typ;
        r.cesta = x.folder();
        r.fileNameSql = QStringLiteral("select 'zmeny.txt' from dual");
        x.addRecord(kOverview, r);
    }

    exports::ExportOutcome run(qint64 capacity = -1) { return x.run(kOverview, true, capacity); }
    QString report() const { return x.folder() + QStringLiteral("zmeny.txt"); }
    // The audit trail of type "7" beside the report.
    QString audit() const { return x.folder() + QStringLiteral("zmeny-audit.txt"); }
    // A file as text (the reports are written in the ANSI code page).
    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? CodePage::fromAnsi(file.readAll())
                                              : QStringLiteral("<missing>");
    }
    QString reportText() const { return fileText(report()); }
    QString auditText() const { return fileText(audit()); }
    // A card column as the server's exact text ("" for NULL).
    QString cardText(int idnum, const QString &column)
    {
        const QStringList texts = shop.texts(
            QStringLiteral("select %1 from SkladoveKarty00001 where idnum=:i").arg(column), {{"i", idnum}});
        return texts.value(0);
    }
    // Ends the shop connection of the run from the test's own session: the
    // next statement of the job fails as on a lost line.
    void killShopConnection()
    {
        const QVariant id = x.h.shopDb.DB_Connect_External.value(QStringLiteral("select connection_id()"));
        shop.exec(QStringLiteral("KILL CONNECTION ") + QString::number(id.toLongLong()));
    }
    static QDateTime serverDay(int days)
    {
        return QDateTime(MariaDbServer::now().date().addDays(days), QTime(0, 0));
    }
};

} // namespace zef::test
