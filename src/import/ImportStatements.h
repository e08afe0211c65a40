#pragma once

// The central statements of the order import: the pending import (table
// objimport), the goods it orders and the statistics of what it could not
// order. The code sends these constants, and the schema test walks all()
// against the embedded database.

#include "services/ServiceStatements.h"

#include <QStringList>

namespace zef::importstatements {

// ---- The pending import ---------------------------------------------------------

inline const QString kPendingCount =
    QStringLiteral("select count(*) as pocet from objimport where partner=:partner");
inline const QString kDeletePending = QStringLiteral("delete from objimport where partner=:partner");
inline const QString kStorePendingLine =
    QStringLiteral("insert into objimport(int_kod,pocet,zef_identifikator,partner,poznamka) "
                   "values (:int_kod,:pocet,:zef_identifikator,:partner,:poznamka)");
// The shops of a bulk import, one identifier each.
inline const QString kShopIdentifiers = QStringLiteral(
    "select zef_identifikator from objimport where partner=:partner and zef_identifikator is not null "
    "group by zef_identifikator order by zef_identifikator");
// What is pending, per identifier (the lines without one together), for the
// log line of a run that could not import its file.
inline const QString kPendingByIdentifier =
    QStringLiteral("select zef_identifikator, count(*) from objimport where partner=:partner "
                   "group by zef_identifikator order by zef_identifikator");
// A shop's pending lines: none left after its unit, the order was sent.
inline const QString kShopLineCount = QStringLiteral(
    "select count(*) from objimport where partner=:partner and zef_identifikator=:zef_identifikator");
// One shop's lines as they are, kept while its order goes to the wholesaler.
inline const QString kShopLines =
    QStringLiteral("select int_kod,pocet,poznamka from objimport where partner=:partner and "
                   "zef_identifikator=:zef_identifikator");
inline const QString kDeleteShopLines =
    QStringLiteral("delete from objimport where partner=:partner and zef_identifikator=:zef_identifikator");

// The goods of the pending import, summed per card. The goods condition is
// one of servicestatements::goodsConditions(), checked by the caller before
// it is spliced in.
inline QString singleOrderItems(const QString &goodsCondition)
{
    return QStringLiteral("select karty.kod_id,sum(objimport.pocet) from objimport, karty "
                          "where objimport.partner=:partner and OBJIMPORT.INT_KOD=KARTY.INT_KOD and ") +
           goodsCondition + QStringLiteral(" group by karty.kod_id");
}

inline QString shopOrderItems(const QString &goodsCondition)
{
    return QStringLiteral(
               "select karty.kod_id,sum(objimport.pocet),min(objimport.poznamka) from objimport, karty "
               "where objimport.partner=:partner and OBJIMPORT.INT_KOD=KARTY.INT_KOD and ") +
           goodsCondition +
           QStringLiteral(" and OBJIMPORT.ZEF_IDENTIFIKATOR=:zef_identifikator group by karty.kod_id");
}

// ---- The report of an import (and its dry run) ----------------------------------
// Reads only.

// The lines of the pending import, for the report of a resume, the night
// record's comparison and the parked lines.
inline const QString kPendingLines =
    QStringLiteral("select int_kod, pocet, zef_identifikator, poznamka from objimport where partner=:partner "
                   "order by zef_identifikator, int_kod");

// The goods card of an internal code and whether the import's goods
// condition takes it (the condition as in shopOrderItems()), one round trip
// per code. Nothing over the link: an import with online prices off works
// while the link is down.
inline QString cardByInternalCode(const QString &goodsCondition)
{
    return QStringLiteral("select kod_id, nazov, case when ") + goodsCondition +
           QStringLiteral(" then 1 else 0 end, int_kod from karty where int_kod=:int_kod order by kod_id");
}

// A shop's order as it is sent: its working order.
inline const QString kWorkingOrderItems =
    QStringLiteral("select kod_id, pocet from obj where partner=:partner order by kod_id");

// The same for up to count codes at once (:c0, ...): a report of a bulk
// import reads its codes in a few round trips instead of one per code.
inline QString cardsByInternalCodes(const QString &goodsCondition, int count)
{
    return QStringLiteral("select kod_id, nazov, case when ") + goodsCondition +
           QStringLiteral(" then 1 else 0 end, int_kod from karty where int_kod in (") +
           servicestatements::bindNames(QStringLiteral(":c"), count) + QStringLiteral(") order by kod_id");
}

// The prices per piece without VAT the wholesaler gives the importing
// partner, for the goods of a report: one round trip for up to count codes.
inline QString partnerPricesOf(int count)
{
    return QStringLiteral("select kod_id, vamor_zef.getcenu3@kelto(kod_id,:rid,:id_partner) from karty "
                          "where kod_id in (") +
           servicestatements::bindNames(QStringLiteral(":k"), count) + u')';
}

// ---- Orders taken over from Oberon -----------------------------------------------
// The shop's barcodes and quantities (table objimportean) become pending
// import lines by the wholesaler's internal code.

inline const QString kStoreBarcodeLine =
    QStringLiteral("insert into objimportean(ean,pocet,partner) values (:ean,:pocet,:partner)");
inline const QString kDeleteBarcodeLines = QStringLiteral("delete from objimportean where partner=:partner");
inline const QString kBarcodeLinesToPending = QStringLiteral(
    "insert into objimport (int_kod,pocet,partner) select (select int_kod from karty where "
    "kod_id=(select kod_id from ciarove_kody where ean=objimportean.ean and rownum=1)),pocet,partner "
    "from objimportean where partner=:partner");

// ---- Statistics of the import ---------------------------------------------------

// The shop's name, found by the partner number that characters 1, 3, 5, 7
// and 9 of the line's identifier spell.
inline const QString kShopName = QStringLiteral(
    "where id=substr(oo.zef_identifikator,1,1)||substr(oo.zef_identifikator,3,1)||"
    "substr(oo.zef_identifikator,5,1)||substr(oo.zef_identifikator,7,1)||substr(oo.zef_identifikator,9,1)) "
    "as partnernazov \n");

// Pending lines whose card exists but is not in use.
inline const QString kBulkUnusedCards =
    QStringLiteral(
        "select kk.int_kod,kk.nazov, oo.pocet, oo.zef_identifikator,(select nazov from partneri \n") +
    kShopName +
    QStringLiteral("from objimport oo, karty kk where oo.int_kod=kk.int_kod and oo.partner=:partner and "
                   "kk.used=0 order by kk.int_kod");

// Pending lines whose internal code is no card at all.
inline const QString kBulkUnknownCodes =
    QStringLiteral("select oo.int_kod, oo.pocet, oo.zef_identifikator,(select nazov from partneri \n") +
    kShopName +
    QStringLiteral("from objimport oo where oo.int_kod not in (select int_kod from karty) and "
                   "oo.partner=:partner order by oo.int_kod");

inline const QString kSingleUnusedCards = QStringLiteral(
    "select kk.int_kod,kk.nazov, oo.pocet \n"
    "from objimport oo, karty kk where oo.int_kod=kk.int_kod and oo.partner=:partner and kk.used=0 "
    "order by kk.int_kod");

// The import orders of today and the two days before at the wholesaler.
inline const QString kRecentImportOrders = QStringLiteral(
    "select ol.datum,ol.id,ol.partner, ol.pocet_pol,(select nazov from miesta_dodania@kelto where "
    "rid=ol.miesto_dod) as parner_prevadzka,ol.suma_m, round(sum(((select hmotnost from sklad_karta@kelto "
    "where id=oo.kod_id)*oo.pocet)/1000),0) as hmotnost_kg \n"
    "from obj_odb_l@kelto ol, obj_odb_o@kelto oo where ol.rid=oo.rid_o and ol.datum>=trunc(sysdate)-2 and "
    "c_stamp.getuserc@kelto(ol.i_stamp)=1000 and ol.partner=34943 and ol.suma_m>0 \n"
    "group by ol.datum,ol.id,ol.partner, ol.pocet_pol,ol.miesto_dod,ol.suma_m order by ol.id");

// Every statement above, the goods statements once for each goods condition.
inline QStringList all()
{
    QStringList statements = {
        kPendingCount,       kDeletePending,         kStorePendingLine, kPendingByIdentifier,
        kShopIdentifiers,    kDeleteShopLines,       kShopLines,        kStoreBarcodeLine,
        kDeleteBarcodeLines, kBarcodeLinesToPending, kBulkUnusedCards,  kBulkUnknownCodes,
        kSingleUnusedCards,  kRecentImportOrders,    kPendingLines,     kShopLineCount};
    for (const QString &condition : servicestatements::goodsConditions())
        statements << singleOrderItems(condition) << shopOrderItems(condition)
                   << cardByInternalCode(condition);
    statements << partnerPricesOf(3);
    for (const QString &condition : servicestatements::goodsConditions())
        statements << cardsByInternalCodes(condition, 3);
    return statements;
}

} // namespace zef::importstatements
