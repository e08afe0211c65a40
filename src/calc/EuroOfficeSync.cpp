/*
 * Copies the EuroOffice shop's stock and then its sales into the central database for the partner.
 * run() opens the shop connection, reads the warehouse number from the server parameters and runs
 * the two phases in order. Each phase reads every shop row into memory with readAll, then feeds
 * the rows to its own CentralSyncWriter, with a status line per row and rowDone after each one.
 * Rows for which rowQuantity or rowDay yield nothing are skipped; both receive the local log.
 */
#include "calc/EuroOfficeSync.h"

#include "calc/CentralSyncWriter.h"
#include "calc/ShopQuantity.h"
#include "calc/SyncProgress.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"
#include "shopdb/EuroOfficeStatements.h"
#include "shopdb/ShopDb.h"

#include <vector>

namespace zef {

namespace {

using euroofficestatements::kSales;
using euroofficestatements::kStock;

// SQL Server's driver cannot tell a result's size before it is read, and the
// status shows it: the rows are taken first. A warehouse's stock is a few
// tens of thousands of short rows.
struct ShopRow {
    QString ean;
    QVariant quantity;
    QString day;
};

// Stock reads external_zasoba; sales read external_pocet and external_datum. Without a day the day
// index is -1 and every row's day stays empty.
std::vector<ShopRow> readAll(ShopConnection &shop, const QString &sql, const QVariant &sklad, bool withDay)
{
    std::vector<ShopRow> rows;
    ShopQuery query = shop.query(sql, {{QStringLiteral("sklad"), sklad}});
    const int ean = query.columnIndex(QStringLiteral("external_ean"));
    const int quantity =
        query.columnIndex(withDay ? QStringLiteral("external_pocet") : QStringLiteral("external_zasoba"));
    const int day = withDay ? query.columnIndex(QStringLiteral("external_datum")) : -1;
    while (query.next())
        rows.push_back({query.text(ean), query.value(quantity), day >= 0 ? query.text(day) : QString()});
    return rows;
}

} // namespace

EuroOfficeSync::EuroOfficeSync(Services &services, SyncProgress &progress, const SyncOptions &options)
    : m_services(services), m_progress(progress), m_options(options),
      m_shop(services.shopDb.DB_Connect_External)
{
}

bool EuroOfficeSync::run(int *phasesDone)
{
    m_progress.heading(QStringLiteral("Pripajam sa na MSSQL server..."));
    m_services.shopDb.ConnectToExternalDB();
    // The connect routine has said why; nothing can be read without it.
    if (!m_shop.isOpen())
        return false;
    const QVariant sklad = numberBind(m_services.GetINI(QStringLiteral("ExternalDB_Sklad")));
    m_progress.heading(QStringLiteral("Vyberam skladove zasoby..."));
    stockPhase(sklad);
    // A null phasesDone is allowed; the count is simply not kept.
    if (phasesDone)
        ++*phasesDone;
    m_progress.heading(QStringLiteral("Aktualizujem predaje..."));
    salesPhase(sklad);
    if (phasesDone)
        ++*phasesDone;
    return true;
}

void EuroOfficeSync::stockPhase(const QVariant &sklad)
{
    const std::vector<ShopRow> rows = readAll(m_shop, kStock, sklad, false);
    // last is the highest index, so three rows show (0/2), (1/2), (2/2); with no rows last is -1,
    // the loop is skipped and commit sends nothing.
    const int last = int(rows.size()) - 1;
    CentralSyncWriter writer(m_services.db, m_services.state.Partner, m_options.batchRows);
    for (int i = 0; i <= last; ++i) {
        const ShopRow &row = rows[size_t(i)];
        // Passed as a lambda, so the string is built only when the progress object calls it.
        m_progress.statusOnly([&] {
            return QStringLiteral("(%1/%2) Akt. zasobu tovaru s EAN kodom ").arg(i).arg(last) + row.ean;
        });
        if (const std::optional<double> quantity = rowQuantity(m_services.localLog, row.quantity, row.ean))
            writer.setZasoba(row.ean, *quantity);
        // Called for every row, skipped ones included, so batches are measured in shop rows.
        writer.rowDone();
    }
    writer.commit();
}

void EuroOfficeSync::salesPhase(const QVariant &sklad)
{
    const std::vector<ShopRow> rows = readAll(m_shop, kSales, sklad, true);
    const int last = int(rows.size()) - 1;
    CentralSyncWriter writer(m_services.db, m_services.state.Partner, m_options.batchRows);
    for (int i = 0; i <= last; ++i) {
        const ShopRow &row = rows[size_t(i)];
        m_progress.statusOnly([&] {
            return QStringLiteral("(%1/%2) Akt. predaj tovaru s EAN kodom ").arg(i).arg(last) + row.ean;
        });
        // A sale needs both a usable day and quantity; the day is checked first, so a bad day
        // never reaches rowQuantity.
        if (const std::optional<QDate> day = rowDay(m_services.localLog, row.day, row.ean)) {
            if (const std::optional<double> quantity =
                    rowQuantity(m_services.localLog, row.quantity, row.ean))
                writer.setPredaj(row.ean, *day, *quantity);
        }
        writer.rowDone();
    }
    // Sends and commits the last, partly full batch.
    writer.commit();
}

} // namespace zef
