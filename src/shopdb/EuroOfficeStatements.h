#pragma once

// The statements the program sends to EuroOffice (SQL Server): the stock and
// sales synchronisation, the stock cards for ordered goods and the order
// transfer. The code sends these constants, and the T-SQL translation test
// runs each of them on the EuroOffice stand-in, so the stand-in is proven on
// what the program really sends.

#include <QStringList>

namespace zef::euroofficestatements {

// ---- The stock and sales synchronisation ----------------------------------------------
// Stock of the warehouse, then its sales of today and the four days before, by barcode.

inline const QString kStock = QStringLiteral(
    "select ck.ck as external_ean,sz.mnozstvo as external_zasoba from sklad_zasoby "
    "sz,ciarove_kody ck where sz.sk_id=ck.sk_id and len(ck.ck) in (8,13) and sz.id_sklad=:sklad");
inline const QString kSales = QStringLiteral(
    "select dateadd(d, datediff(d,0, ul.datum), 0) as external_datum,ck.ck as external_ean, "
    "isnull(sum(uo.mnozstvo),0) as external_pocet from uhrady_l ul, uhrady_o uo, ciarove_kody ck "
    "\r\n"
    "where ul.id=uo.id_dokl and uo.sk_id=ck.sk_id and ul.kasa in (select id from kasy_popis where "
    "vydaj_sklad=:sklad) and (DATEDIFF(day, ul.datum, GETDATE()) <= 4) and ck.ck is not null "
    "\r\n"
    "and len(ck.ck) in (8,13) group by dateadd(d, datediff(d,0, ul.datum), 0), uo.sk_id,ck.ck");

// ---- Stock cards for ordered goods ----------------------------------------------------
// A card is created when neither its barcode nor its code is known; its id is
// read under an update lock kept until the card and its barcode are in.

inline const QString kCardBarcodeCount =
    QStringLiteral("select count(*) as pocet from ciarove_kody where ck=:ean");
inline const QString kCardCodeCount =
    QStringLiteral("select count(*) as pocet from sklad_karty where dod_kod=:int_kod");
inline const QString kLastCard =
    QStringLiteral("select max(id) as last_id from sklad_karty WITH (UPDLOCK, HOLDLOCK)");
inline const QString kInsertCard =
    QStringLiteral("insert into sklad_karty "
                   "(id,nazov,int_kod,dph,jednotka_p,dod_kod,jednotka_m,obal,zlomky_skala,c_1,"
                   "dodavatel) values (:id,:nazov,:int_kod,20,:pj,:int_kod,:pj,NULL,0,:cena,"
                   ":dodavatel)");
inline const QString kInsertCardBarcode =
    QStringLiteral("insert into ciarove_kody(sk_id,ck,balenie,id_sklad,skala) values "
                   "(:id,:ean,1,null,null)");

// ---- The order transfer ---------------------------------------------------------------
// The ids are read under an update lock kept until the document is complete.

inline const QString kLastDocument = QStringLiteral(
    "select top 1 id,rid from objd_l WITH (UPDLOCK, HOLDLOCK) where id_sklad=:id_sklad order by id desc");
inline const QString kInsertHeader =
    QStringLiteral("insert into objd_l (id,rid,partner,cislo_int,kod_op,datum_p,id_sklad,vystavil,datum_i) "
                   "values (:id,:rid,:partner,:cislo_int,10,:datum_p,:id_sklad,:vystavil,getdate())");
inline const QString kBarcodeCount =
    QStringLiteral("select count(*) as pocet from ciarove_kody where ck=:ck");
inline const QString kCodeCount =
    QStringLiteral("select count(*) as pocet from sklad_karty where dod_kod=:dod_kod");
inline const QString kCardByBoth = QStringLiteral(
    "select sklad_karty.id,sklad_karty.dph from ciarove_kody, sklad_karty where "
    "sklad_karty.id=ciarove_kody.sk_id and ciarove_kody.ck=:ck and sklad_karty.dod_kod=:dod_kod");
inline const QString kCardByBarcode =
    QStringLiteral("select sklad_karty.id,sklad_karty.dph from sklad_karty where "
                   "sklad_karty.id=(select top 1 sk_id from ciarove_kody where ck=:ck)");
inline const QString kCardByCode =
    QStringLiteral("select sklad_karty.id,sklad_karty.dph from sklad_karty where dod_kod=:dod_kod");
inline const QString kLastLine =
    QStringLiteral("select max(id) as last_id from objd_o WITH (UPDLOCK, HOLDLOCK)");
inline const QString kInsertLine =
    QStringLiteral("insert into objd_o (id_r,sk_id,mnozstvo,rid_o,id,dph,cena_s) "
                   "values (:id_r,:sk_id,:mnozstvo,:rid_o,:id,:dph,:cena_s)");
inline const QString kUseEkasa = QStringLiteral("use EKASA");
inline const QString kRecalculate = QStringLiteral("exec dbo.pOBJD_Prepocitaj :rid");
inline const QString kRecalculateBatch = QStringLiteral("use EKASA\nexec pOBJD_Prepocitaj :rid");

inline QStringList all()
{
    return {kStock,         kSales,        kCardBarcodeCount,  kCardCodeCount,
            kLastCard,      kInsertCard,   kInsertCardBarcode, kLastDocument,
            kInsertHeader,  kBarcodeCount, kCodeCount,         kCardByBoth,
            kCardByBarcode, kCardByCode,   kLastLine,          kInsertLine,
            kUseEkasa,      kRecalculate,  kRecalculateBatch};
}

} // namespace zef::euroofficestatements
