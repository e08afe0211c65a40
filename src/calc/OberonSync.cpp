#include "calc/OberonSync.h"

#include "calc/CalcStatements.h"
#include "calc/CentralSyncWriter.h"
#include "calc/ShopConnectionLost.h"
#include "calc/ShopQuantity.h"
#include "calc/SyncProgress.h"
#include "platform/Feedback.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

#include <optional>

namespace zef {

namespace {

const QString kStockMark = QStringLiteral("KalkulaciaZasoby");
const QString kSalesMark = QStringLiteral("KalkulaciaPredaje");

// Oberon keeps a card's barcodes as "|code|" (stored length 10 to 15 for one
// code of 8 to 13 characters) or "|code||code|" (20 or 30 for two codes of 8
// or 13 characters).
QString singleCodeStock(const QString &sklad)
{
    return QStringLiteral("select substring(ean,2,length(ean)-2) as external_ean,MnozstvoZostatok as "
                          "external_zasoba from ") +
           oberonTable(QStringLiteral("skladovekarty"), sklad) +
           QStringLiteral(" where length(ean) in (10,11,12,13,14,15) and "
                          "DateTime_LastUpdate_Amount>:KalkulaciaZasoby");
}

QString twoCodeStock(const QString &sklad)
{
    return QStringLiteral(
               "select substring(ean,2,(Locate('||',ean)-2)) as "
               "external_ean1,substring(ean,(Locate('||',ean)+"
               "2),((Locate('|',ean,(Locate('||',ean)+2)))-(Locate('||',ean)+2))) as external_ean2,"
               "MnozstvoZostatok as external_zasoba from ") +
           oberonTable(QStringLiteral("SkladoveKarty"), sklad) +
           QStringLiteral(" where length(ean) in (20,30) and DateTime_LastUpdate_Amount>:KalkulaciaZasoby");
}

const QString kSalesFirstRun =
    QStringLiteral("select datum as external_datum,ean as external_ean,pocet as external_pocet from "
                   "zef_predaje_sum where datum>=date_sub(curdate(),interval 5 DAY)");
const QString kSalesSince =
    QStringLiteral("select datum as external_datum,ean as external_ean,pocet as external_pocet from "
                   "zef_predaje_sum where datum>=date_sub(curdate(),interval :dni DAY)");
const QString kSalesNone =
    QStringLiteral("select datum as external_datum,ean as external_ean,pocet as external_pocet from "
                   "zef_predaje_sum where 1=0 and datum>=date_sub(curdate(),interval :dni DAY)");

// The sales views read the bills of cash register 001 and the cards of
// warehouse 00001, whatever the shop's warehouse number.
const QString kCreateZefPredaje = QStringLiteral(
    "create or replace view zef_predaje as select date(stock_cashregister_bill_headers_001.DateTime_Bill) as "
    "datum, substring(skladovekarty00001.ean,2,length(skladovekarty00001.ean)-2) as ean"
    ", sum(stock_cashregister_bill_items_001.Amount_Unit) as pocet from stock_cashregister_bill_headers_001, "
    "stock_cashregister_bill_items_001, skladovekarty00001 "
    "where stock_cashregister_bill_headers_001.IDNum=stock_cashregister_bill_items_001.IDNum_Bill and "
    "stock_cashregister_bill_items_001.StockCard_IDNum=skladovekarty00001.idnum "
    "and stock_cashregister_bill_headers_001.DateTime_Bill>=date_sub(curdate(),interval 6 DAY) "
    "and length(skladovekarty00001.EAN) in (10,11,12,14,15) group by "
    "date(stock_cashregister_bill_headers_001.DateTime_Bill), "
    "substring(skladovekarty00001.ean,2,length(skladovekarty00001.ean)-2)");
const QString kCreateZefPredajeSum = QStringLiteral("create or replace view zef_predaje_sum as select "
                                                    "datum,ean,sum(pocet) as pocet from zef_predaje group by "
                                                    "datum,ean");

// MySQL's "no such table": here, the sales views of a shop that never synchronised.
const QString kNoSuchTable = QStringLiteral("1146");

QString stockStatus(int index, int count, const QString &ean)
{
    return QStringLiteral("(%1/%2) Akt. zásobu tovaru s EAN kódom ").arg(index + 1).arg(count) + ean;
}

} // namespace

OberonSync::OberonSync(Services &services, Feedback &feedback, SyncProgress &progress,
                       const SyncOptions &options)
    : m_services(services), m_feedback(feedback), m_progress(progress), m_options(options),
      m_shop(services.shopDb.DB_Connect_External)
{
}

bool OberonSync::stopRequested() const
{
    return m_services.state.SynchronizaciaUkoncenie_KliknutieNaZatvor || m_feedback.isCanceled();
}

OberonSync::Outcome OberonSync::run(int *phasesDone)
{
    // A stop asked for before this run has no effect on it.
    m_services.state.SynchronizaciaUkoncenie_KliknutieNaZatvor = false;
    m_feedback.resetCancel();
    m_progress.heading(QStringLiteral("Pripájam sa na MYSQL server AVU/Oberon..."));
    m_services.shopDb.ConnectToExternalDB();
    // The connect routine has told the person (or the log) why.
    if (!m_shop.isOpen())
        return Outcome::NotConnected;

    m_services.LogovanieSubor(QStringLiteral("Synchronizacia udajov zasoby - zaciatok"));
    // The stock phase's values are checked before its first row is read, so
    // a wrong one leaves both phases untouched.
    const QString sklad = m_services.GetINI(QStringLiteral("ExternalDB_Sklad"));
    oberonTable(QStringLiteral("skladovekarty"), sklad);
    const QString stockMark = stockMarkForRun(m_services.GetINI(kStockMark),
                                              m_services.GetINI(QStringLiteral("KalkulaciaPosunDni")));

    if (!stockPhase(sklad, stockMark))
        return Outcome::Stopped;
    if (phasesDone)
        ++*phasesDone;
    m_services.LogovanieSubor(QStringLiteral("Synchronizacia udajov zasoby - koniec"));
    m_services.LogovanieSubor(QStringLiteral("Synchronizacia udajov predaje - zaciatok"));
    m_progress.heading(QStringLiteral("Aktualizujem predaje..."));
    // The sales mark is read at the sales step: one that cannot be
    // understood ends the run there, with the stock and its mark stored.
    const SalesWindow sales = salesWindow(m_services.GetINI(kSalesMark), m_services.clock.now());
    if (!salesPhase(sales))
        return Outcome::Stopped;
    if (phasesDone)
        ++*phasesDone;
    m_services.LogovanieSubor(QStringLiteral("Synchronizacia udajov predaje - koniec"));
    return Outcome::Done;
}

bool OberonSync::stockPhase(const QString &sklad, const QString &stockMark)
{
    // One writer for both passes: the mark moves only when both are through.
    CentralSyncWriter writer(m_services.db, m_services.state.Partner, m_options.batchRows);
    m_progress.heading(QStringLiteral("Vyberam skladove zasoby..."));
    if (!singleCodePass(sklad, stockMark, writer))
        return false;
    m_progress.heading(QStringLiteral("Vyberam skladove zasoby s dvoma EAN kodmi..."));
    if (!twoCodePass(sklad, stockMark, writer))
        return false;
    writer.commit();
    moveMark(calcstatements::kMoveStockMark);
    return true;
}

bool OberonSync::singleCodePass(const QString &sklad, const QString &stockMark, CentralSyncWriter &writer)
{
    ShopQuery rows = shopQuery(singleCodeStock(sklad), {{kStockMark, stockMark}});
    const int count = rows.size();
    m_progress.startPass(count);
    for (int i = 0; nextRow(rows); ++i) {
        const QString ean = rows.text(0);
        m_progress.row(i, [&] { return stockStatus(i, count, ean); });
        if (stopRequested())
            return false;
        if (const std::optional<double> quantity = rowQuantity(m_services.localLog, rows.value(1), ean))
            writer.setZasoba(ean, *quantity);
        writer.rowDone();
    }
    return true;
}

bool OberonSync::twoCodePass(const QString &sklad, const QString &stockMark, CentralSyncWriter &writer)
{
    ShopQuery rows = shopQuery(twoCodeStock(sklad), {{kStockMark, stockMark}});
    const int count = rows.size();
    m_progress.startPass(count);
    for (int i = 0; nextRow(rows); ++i) {
        const QString first = rows.text(0);
        m_progress.row(i, [&] { return stockStatus(i, count, first); });
        if (stopRequested())
            return false;
        // Both codes of the card carry the card's stock.
        if (const std::optional<double> quantity = rowQuantity(m_services.localLog, rows.value(2), first)) {
            writer.setZasoba(first, *quantity);
            if (stopRequested())
                return false;
            writer.setZasoba(rows.text(1), *quantity);
        }
        writer.rowDone();
    }
    return true;
}

bool OberonSync::salesPhase(const SalesWindow &window)
{
    QString sql = kSalesFirstRun;
    QVariantMap binds;
    if (!window.firstRun) {
        // Only the mark's date counts: a second run on the same day sends
        // nothing; the statement still runs, so missing views are found.
        sql = window.days > 0 ? kSalesSince : kSalesNone;
        binds.insert(QStringLiteral("dni"), window.days);
    }

    CentralSyncWriter writer(m_services.db, m_services.state.Partner, m_options.batchRows);
    std::optional<ShopQuery> rows;
    try {
        rows.emplace(m_shop.query(sql, binds));
    } catch (const DbError &error) {
        if (error.nativeCode() != kNoSuchTable)
            rethrowShopError(error);
        // A shop that never synchronised has no sales views yet: they are
        // made now and read from the next run on.
        createSalesViews();
    }
    if (rows && !salesPass(*rows, writer))
        return false;
    writer.commit();
    moveMark(calcstatements::kMoveSalesMark);
    return true;
}

bool OberonSync::salesPass(ShopQuery &rows, CentralSyncWriter &writer)
{
    const int count = rows.size();
    m_progress.startPass(count);
    for (int i = 0; nextRow(rows); ++i) {
        const QString ean = rows.text(1);
        m_progress.row(i, [&] {
            return QStringLiteral("(%1/%2) Akt. predaj tovaru s EAN kódom ").arg(i + 1).arg(count) + ean;
        });
        if (stopRequested())
            return false;
        if (const std::optional<QDate> day = rowDay(m_services.localLog, rows.text(0), ean)) {
            if (const std::optional<double> quantity = rowQuantity(m_services.localLog, rows.value(2), ean))
                writer.setPredaj(ean, *day, *quantity);
        }
        writer.rowDone();
    }
    return true;
}

void OberonSync::createSalesViews()
{
    try {
        m_shop.exec(kCreateZefPredaje);
        m_shop.exec(kCreateZefPredajeSum);
    } catch (const DbError &error) {
        rethrowShopError(error);
    }
}

void OberonSync::moveMark(const QString &statement)
{
    // The central database's time less two hours: cards changed in the shop
    // while this run read them are read again next time. A partner with
    // only a default mark has no row of their own, and the mark stays.
    m_services.db.exec(statement, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
}

ShopQuery OberonSync::shopQuery(const QString &sql, const QVariantMap &binds)
{
    try {
        return m_shop.query(sql, binds);
    } catch (const DbError &error) {
        rethrowShopError(error);
    }
}

bool OberonSync::nextRow(ShopQuery &rows)
{
    try {
        return rows.next();
    } catch (const DbError &error) {
        rethrowShopError(error);
    }
}

} // namespace zef
