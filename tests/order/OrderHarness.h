#pragma once

#include "app/Services.h"
#include "platform/CodePage.h"
#include "support/CentralDbFixture.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QTemporaryDir>

namespace zef::test {

// One shop on a fresh central database with the services of a run: partner
// 12345 (delivery place "062000001", wholesaler partner 77), identified,
// prices off, Slovak format.
struct OrderHarness {
    OrderHarness()
    {
        fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("062000001"), QStringLiteral("Potraviny Jana"),
                      QStringLiteral("Hlavná 1"), QStringLiteral("501"));
        fx.addDeliveryPlace(QStringLiteral("062000001"), 77, QStringLiteral("Potraviny Jana"));
        state.splitIdentifier(QStringLiteral("1627384950"));
        state.Partner_Ext_Id = QStringLiteral("062000001");
        state.RID_MD = QStringLiteral("062000001");
        state.ID_Partner = QStringLiteral("77");
    }

    // Goods sold by the piece unless predajNaVb is given.
    void card(int kodId, const QString &intKod, const QString &nazov, double vb = 1, int predajNaVb = 0,
              int used = 1, int obal = 0)
    {
        fx.addCard(kodId, intKod, nazov, vb, predajNaVb, used, obal);
    }

    // kod_id:pocet of the working order, by kod_id.
    QStringList items(int partner = 12345)
    {
        const SqlRows rows = fx.query(QStringLiteral("select kod_id, pocet from obj where partner=:p order by kod_id"),
                                      {{QStringLiteral("p"), partner}});
        QStringList list;
        for (int r = 0; r < rows.count(); ++r)
            list << rows.text(r, 0) + u':' + rows.text(r, 1);
        return list;
    }

    void addItem(int id, int kodId, int pocet, int oznacenie = 0, const QVariant &cena = {})
    {
        fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena, celkom, oznacenie) "
                                     "VALUES (12345, ?, ?, ?, ?, ?, ?)"),
                      {id, kodId, pocet, cena, cena.isValid() ? QVariant(cena.toDouble() * pocet) : QVariant(),
                       oznacenie});
    }

    int count(const QString &sql, const QVariantMap &binds = {}) { return fx.query(sql, binds).firstText().toInt(); }

    // The local log's texts after the time stamp.
    QStringList localLogTexts()
    {
        QFile file(localLog.path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const QString &line : CodePage::fromAnsi(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            texts << line.section(QStringLiteral(": "), 1, -1);
        return texts;
    }
    QStringList centralLogTexts()
    {
        const SqlRows rows = fx.query(QStringLiteral("select operacia from logy order by datum"));
        QStringList texts;
        for (int r = 0; r < rows.count(); ++r)
            texts << rows.text(r, 0);
        return texts;
    }

    CentralDbFixture fx;
    QTemporaryDir dir;
    RunState state;
    AppSettings settings{dir.filePath(QStringLiteral("zef.ini"))};
    ScriptedDialogs dialogs;
    RecordingShell shell;
    RegionalFormat regional{QLocale(QStringLiteral("sk_SK"))};
    LocalLog localLog{dir.filePath(QStringLiteral("zef.log")), fx.clock()};
    ServerParams params{fx.db(), state, dialogs};
    CentralLog centralLog{fx.db(), state, dialogs};
    Services services{state, settings, fx.db(), dialogs, shell, fx.clock(), regional, localLog, params, centralLog};
};

} // namespace zef::test
