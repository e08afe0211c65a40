#pragma once

#include "import/OrderImport.h"
#include "services/Services.h"
#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"

#include <QFile>

#include <QTemporaryDir>
#include <functional>

namespace zef::test {

// The partner who imports and the services of one run on a fresh central
// database: partner 11111 (password 22222), prices off, Slovak format.
struct ImportHarness : ServicesFixture {
    static QString identifier(const QString &partner, const QString &heslo)
    {
        QString id;
        for (int i = 0; i < 5; ++i)
            id += QString(partner.at(i)) + heslo.at(i);
        return id;
    }

    ImportHarness()
    {
        fx.addPartner(11111, QStringLiteral("22222"), QStringLiteral("MD-IMP"), QStringLiteral("Centrála"));
        state.splitIdentifier(identifier(QStringLiteral("11111"), QStringLiteral("22222")));
        statistics().setFolder(dir.path());
    }

    ImportStatistics &statistics() { return import.statistics(); }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    int pending() { return count(QStringLiteral("select count(*) from objimport")); }
    // kod_id -> pocet of a partner's working order, as "kod:pocet" sorted by kod_id.
    QStringList workingOrder(int partner) { return workingOrderItems(partner); }

    RecordingFeedback window;
    OrderImport import{services, window};
};

} // namespace zef::test
