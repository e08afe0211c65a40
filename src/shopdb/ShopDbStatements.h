#pragma once

// The central statements of the shop-database work: the ordered goods read
// for new stock cards and for the EuroOffice order. The shop-database code
// sends these constants, and the schema test walks all() against the embedded
// database, so they are proven before that code lands.

#include <QStringList>

namespace zef::shopdbstatements {

// ---- Stock cards for ordered goods, EuroOffice -------------------------------------
// With the wholesaler's price level 5 as the card price, or without a price.

inline const QString kOrderedGoodsWithPrice5 = QStringLiteral(
    "select (select ciarove_kody.ean from ciarove_kody where kod_id=obj.kod_id and rownum=1) as ean, "
    "karty.int_kod, karty.nazov, karty.vb, karty.pj,vamor_zef.getcenu5@kelto(karty.kod_id) as Cena5 from "
    "obj, karty where karty.kod_id=obj.kod_id and obj.partner=:partner order by obj.id");
inline const QString kOrderedGoods = QStringLiteral(
    "select (select ciarove_kody.ean from ciarove_kody where kod_id=obj.kod_id and rownum=1) as ean, "
    "karty.int_kod, karty.nazov, karty.vb, karty.pj from obj, karty where karty.kod_id=obj.kod_id and "
    "obj.partner=:partner order by obj.id");

// ---- Stock cards for ordered goods, Oberon -----------------------------------------
// Goods with a piece barcode of 8 or more characters take the wholesaler's
// code list; goods with a 5-character code take their internal code as their
// only code; goods without VAT are left out.

inline const QString kOrderedGoodsForOberon = QStringLiteral(
    "select ck.ean as ean, karty.int_kod, karty.nazov, "
    "obj.cena,karty.pj,vamor_zef.getcenu5@kelto(karty.kod_id) as Cena5, "
    "vamor.ZOZNAMKSEANKODOVODDPalickami@kelto(karty.kod_id) as KSEany, "
    "skl.dph,skl.hmotnost_netto,substr(url,1,instr(url,'/')-1) as "
    "JC_Jednotka,substr(url,instr(url,'/')+1,50) as JC_Hmotnost,"
    "decode(substr(skl.typ_t,1,4),'0800','Tabak','Other') as TypTovaru, "
    "vamor.GetMOPCsDPHZakladna@kelto(obj.kod_id,22) as MOC, skl.mnozstvo_alkoholu,skl.objem_netto,obj.id "
    "as OBJID, "
    "nvl((select to_char(nvl(int_kod,0)) from karty kartyobal where "
    "kartyobal.kod_id=karty.kod_id_obalu),'0') as obal "
    "from obj, karty, sklad_karta@kelto skl, ciarove_kody ck "
    "where ck.bal=1 and ck.kod_id=karty.kod_id and skl.id=karty.kod_id and karty.kod_id=obj.kod_id and "
    "length(ck.ean)>=8 and vamor.ZOZNAMKSEANKODOVODDPalickami@kelto(karty.kod_id) is not null and "
    "karty.dph<>0 and obj.partner=:partner union all "
    "select ck.ean as ean, karty.int_kod, karty.nazov, "
    "obj.cena,karty.pj,vamor_zef.getcenu5@kelto(karty.kod_id) as Cena5, '|'||karty.int_kod||'|' as "
    "KSEany, skl.dph,skl.hmotnost_netto,'kg' as JC_Jednotka,'1' as JC_Hmotnost,"
    "'Other' as TypTovaru, vamor.GetMOPCsDPHZakladna@kelto(obj.kod_id,22) as MOC, "
    "skl.mnozstvo_alkoholu,skl.objem_netto,obj.id as OBJID, '0' obal "
    "from obj, karty, sklad_karta@kelto skl, ciarove_kody ck "
    "where ck.bal=1 and ck.kod_id=karty.kod_id and skl.id=karty.kod_id and karty.kod_id=obj.kod_id and "
    "length(ck.ean)=5 and karty.dph<>0 and obj.partner=:partner2 order by OBJID");

// ---- Order transfer into EuroOffice --------------------------------------------------

inline const QString kOrderForEuroOffice = QStringLiteral(
    "select (select ciarove_kody.ean from ciarove_kody where kod_id=obj.kod_id and rownum=1) as ean, "
    "karty.int_kod, obj.pocet,obj.cena, obj.id from obj, karty where karty.kod_id=obj.kod_id and "
    "obj.partner=:partner");

inline QStringList all()
{
    return {kOrderedGoodsWithPrice5, kOrderedGoods, kOrderedGoodsForOberon, kOrderForEuroOffice};
}

} // namespace zef::shopdbstatements
