/*
 * Builds the services of one run over a temporary folder and adds readers for checking their
 * effects. These readers cover the central tables through the fixture's queries, the central log
 * in the order it was written, and the local log file as plain texts.
 */
#include "support/ServicesFixture.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QSqlQuery>

namespace zef::test {

namespace {

// A database file in a folder that does not exist cannot be opened.
std::unique_ptr<CentralDb> unreachableDatabase(const QString &folder, const Clock &clock)
{
    CentralDbConfig config;
    config.driver = QStringLiteral("embedded");
    config.databaseFile = folder + QStringLiteral("/chyba/neexistuje/zef-central.db");
    return std::make_unique<CentralDb>(config, clock);
}

} // namespace

// dir is declared before unreachable, so its path exists when the unreachable database is made.
// With Database::Reachable, unreachable stays null and db() hands out the fixture's own database.
ServicesFixture::ServicesFixture(Database database, CentralDbFixture::Data data)
    : fx(data),
      unreachable(database == Database::Unreachable ? unreachableDatabase(dir.path(), fx.clock()) : nullptr),
      settings(iniPath()), localLog(logPath(), fx.clock()), params(db(), state, dialogs),
      centralLog(db(), state, dialogs),
      shopDb(params, localLog, dialogs, state, settings), services{state,  settings,   db(),     dialogs,
                                                                   shell,  fx.clock(), regional, localLog,
                                                                   params, centralLog, shopDb}
{
}

int ServicesFixture::count(const QString &sql, const QVariantMap &binds)
{
    // A first column that is not a number reads as 0, as QString::toInt gives.
    return fx.query(sql, binds).firstText().toInt();
}

QStringList ServicesFixture::workingOrderItems(int partner)
{
    const SqlRows rows =
        fx.query(QStringLiteral("select kod_id, pocet from obj where partner=:p order by kod_id"),
                 {{QStringLiteral("p"), partner}});
    QStringList items;
    for (int r = 0; r < rows.count(); ++r)
        items << rows.text(r, 0) + u':' + rows.text(r, 1);
    return items;
}

QStringList ServicesFixture::centralLogTexts()
{
    // Native SQLite, for the order in which the rows were written.
    QSqlQuery query(fx.db().connection());
    query.exec(QStringLiteral("SELECT operacia FROM logy ORDER BY rowid"));
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

QStringList ServicesFixture::localLogTexts() const
{
    QFile file(logPath());
    // No log file yet gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    // Decoded from the ANSI code page and split on CRLF, with blank lines dropped.
    for (const QString &line :
         CodePage::fromAnsi(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        texts << line.section(QStringLiteral(": "), 1, -1);
    return texts;
}

} // namespace zef::test
