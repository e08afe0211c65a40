#pragma once

// The shop statements of the price jobs (chain cloud prices, thirty-day
// minimum prices, VAT rates). Every price, barcode pattern and rate is a
// bound value; only the warehouse number, checked to be digits, is part of
// a table name (S below).

#include <QString>
#include <QStringList>

namespace zef::pricestatements {

// --- Chain cloud prices -------------------------------------------------

// Promotion rules of priority up to 50 (the imported price-rule files) that
// began and ended more than six months ago.
inline const QString kDeleteOldRuleItems50 = QStringLiteral(
    "delete from stock_extendedsalepricing_stockcarditems where IDNum_Parent in (select idnum from "
    "stock_extendedsalepricing where datebegin < date_sub(now(), interval 6 month) and dateend < "
    "date_sub(now(), interval 6 month) and priority<=50)");
inline const QString kDeleteOldRules50 = QStringLiteral(
    "delete from stock_extendedsalepricing where datebegin < date_sub(now(), interval 6 month) "
    "and dateend < date_sub(now(), interval 6 month) and priority<=50");

inline const QString kCloudCards =
    QStringLiteral("select * from skladovekarty00001 where cenapredajna1>0.01 and cenapredajsdph1>0.01 and "
                   "length(ean) in (10,15)");

// :ean is "%" + the cloud card's barcode list + "%".
inline QString shopPriceOfBarcode(const QString &cards)
{
    return QStringLiteral("select CenaPredajSDPH1 from ") + cards +
           QStringLiteral(" where ean like :ean limit 1");
}
inline QString cloudPriceUpdate(const QString &cards)
{
    return QStringLiteral("update ") + cards +
           QStringLiteral(
               " set cenapredajna1=:p1,CenaPredajSDPH1=:p1v,datetime_lastupdate_saleprices=sysdate() "
               "where ean like :ean");
}
inline const QString kRuleItemPriceUpdate = QStringLiteral(
    "update stock_extendedsalepricing_stockcarditems set priceout_withoutvat=:p1,priceout_withvat=:p1v where "
    "stockcard_barcode like :ean and IDNum_Parent in (select idnum from stock_extendedsalepricing where "
    "priority<=50)");

// --- Thirty-day minimum prices -------------------------------------------

// The chain's flyer rules ("Leták S...") that began and ended more than six months ago.
inline const QString kDeleteOldFlyerRuleItems = QStringLiteral(
    "delete from stock_extendedsalepricing_stockcarditems where IDNum_Parent in (select idnum from "
    "stock_extendedsalepricing where datebegin < date_sub(now(), interval 6 month) and dateend < "
    "date_sub(now(), interval 6 month) and name like 'Leták S%')");
inline const QString kDeleteOldFlyerRules = QStringLiteral(
    "delete from stock_extendedsalepricing where datebegin < date_sub(now(), interval 6 month) "
    "and dateend < date_sub(now(), interval 6 month)  and name like 'Leták S%'");

inline QString minPriceView(const QString &S)
{
    return QStringLiteral(
               "create or replace view zef_min_cena_30days as select sk.idnum as sk_idnum,min(sk.id) as "
               "sk_id,min(sk.idnumsklad) as sk_idnumsklad,min(sk.CenaPredajSDPH1) as "
               "sk_c1_sdph,min(sk.CenaPredajSDPH4) as sk_c4_sdph,round(min(sp.cenasdphbezzlavy/"
               "sp.mnozstvovydaj),2) as min_cena  from skladpohyby") +
           S + QStringLiteral(" sp, skladovekarty") + S +
           QStringLiteral(" sk where  sp.IDZKnihy=3 and sp.IDSkladKarta=sk.IDNum and sp.mnozstvovydaj>0 and "
                          "sp.cenasdphbezzlavy>0 and ") +
           QStringLiteral(
               "Datum>date_sub((select datebegin from stock_extendedsalepricing where datebegin >= "
               "date_sub(now(), interval 6 month)  ") +
           QStringLiteral("order by id desc limit 1),interval 30 DAY) and datum<(select datebegin from "
                          "stock_extendedsalepricing where datebegin >= date_sub(now(), interval 6 month)  "
                          "order by id desc limit 1) group by sk.idnum");
}

inline QString minPriceCardView(const QString &S)
{
    return QStringLiteral(
               "create or replace view zef_min_cena_30days_sk as select "
               "sk.idnum,sk.id,sk.idnumsklad,sk.CenaPredajSDPH1,sk.CenaPredajSDPH4,sk.ean,sk.nazov, "
               "(select min_cena from zef_min_cena_30days where sk_idnum=sk.IDNum ) as "
               "min_cena_30day from skladovekarty") +
           S + QStringLiteral(" sk;");
}

// The cards in a promotion that has not ended, by their own key, so the
// report lists them in the same order at every run. The card's minimum
// (min_cena_30day) is left out: the job takes it from the day-by-day lowest
// prices it reads for the report anyway (see dailyMinimumPrices), so the
// sales are read once and not a second time through the grouping view.
inline const QString kCardsInValidPromotion =
    QStringLiteral("select idnum, nazov, ean, CenaPredajSDPH1, CenaPredajSDPH4 from zef_min_cena_30days_sk "
                   "where ean in (select StockCard_BarCode from "
                   "stock_extendedsalepricing_stockcarditems where IDNum_Parent in (select idnum from "
                   "stock_extendedsalepricing where DateEnd >= curdate())) order by idnum");

// The rule whose start the sales window ends at, as the views find it.
inline const QString kReferenceRule = QStringLiteral(
    "select idnum, id, name, datebegin, date_sub(datebegin, interval 30 DAY) as window_from from "
    "stock_extendedsalepricing where datebegin >= date_sub(now(), interval 6 month)  order by "
    "id desc limit 1");

// Per card of a group of listed cards (:c0, :c1, ... by idnum) and day, the
// lowest unit price of the sales the view zef_min_cena_30days counts: the
// same books, quantities, prices and rounding, the window bounded exactly as
// there by the reference rule (:r1 and :r2, its idnum), so the lowest of a card's
// days is the view's min_cena (rounding to cents keeps the order of prices).
// A group at a time: the shop's index of movements by card and date finds
// them, and the server groups a bounded number of rows in memory.
inline QString dailyMinimumPrices(const QString &S, int cards)
{
    QStringList keys;
    for (int i = 0; i < cards; ++i)
        keys << QStringLiteral(":c") + QString::number(i);
    return QStringLiteral("select sp.IDSkladKarta as idnum, date(sp.Datum) as den, "
                          "round(min(sp.cenasdphbezzlavy/sp.mnozstvovydaj),2) as cena from skladpohyby") +
           S + QStringLiteral(" sp where sp.IDSkladKarta in (") + keys.join(u',') +
           QStringLiteral(
               ") and sp.IDZKnihy=3 and sp.mnozstvovydaj>0 and sp.cenasdphbezzlavy>0 and "
               "sp.Datum>(select date_sub(datebegin, interval 30 DAY) from stock_extendedsalepricing where "
               "idnum=:r1) and sp.Datum<(select datebegin from stock_extendedsalepricing where idnum=:r2) "
               "group by sp.IDSkladKarta, date(sp.Datum) order by 1, 2");
}

// --- VAT rates -----------------------------------------------------------

// The card's state before and after the VAT maintenance, for its report.
inline QString vatCardState(const QString &cards)
{
    return QStringLiteral("select idnum, nazov, ean, SadzbaDPH, SadzbaDPHNakup, ZaokruhlenieCP, "
                          "CenaPredajSDPH1, cenapredajna1 from ") +
           cards + QStringLiteral(" order by idnum");
}

inline QString taggedCardCount(const QString &cards)
{
    return QStringLiteral("select count(*) as pocet from ") + cards +
           QStringLiteral(" where CustomsTariffCode in ('23','19','5')");
}

// A central barcode matches a card that carries it as one whole code of its
// list (:vzor = "%|" + code + "|%") or as its only, undelimited text.
inline const QString kVatOfBarcode =
    QStringLiteral(" set SadzbaDPH=:dph where (ean like :vzor or ean = :ean)");

} // namespace zef::pricestatements
