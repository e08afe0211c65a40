#pragma once

#include "import/OrderImport.h"
#include "import/ProgressWindow.h"
#include "services/Services.h"
#include "support/ServicesFixture.h"

#include <QFile>

#include <QTemporaryDir>
#include <functional>

namespace zef::test {

// Records what the import shows in its progress window.
class RecordingProgressWindow : public ProgressWindow {
public:
    void showWindow() override
    {
        visible = true;
        ++shown;
    }
    void closeWindow() override { visible = false; }
    void setNadpis1(const QString &text) override { nadpis1 = text; }
    void setNadpis2(const QString &text) override { nadpis2 = text; }
    void setLabel1(const QString &text) override
    {
        label1 = text;
        labels1 << text;
    }
    void setLabel2(const QString &text) override { label2 = text; }
    void setLabel3(const QString &text) override { label3 = text; }
    void setRange(int minimum, int maximum) override
    {
        this->minimum = minimum;
        this->maximum = maximum;
    }
    void setPosition(int value) override
    {
        position = value;
        if (onPosition)
            onPosition();
    }

    bool visible = false;
    int shown = 0;
    QString nadpis1, nadpis2, label1, label2, label3;
    QStringList labels1;
    int minimum = 0, maximum = 0, position = 0;
    std::function<void()> onPosition; // what the person does while the bar moves
};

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

    RecordingProgressWindow window;
    OrderImport import{services, window};
};

} // namespace zef::test
