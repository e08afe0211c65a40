#pragma once

// The central statements of the ordering road: the working order, the goods
// lookup, adding goods, sending and the invoice prefill. The code sends these
// constants, and the schema test walks all() against the embedded database.

#include "services/ServiceStatements.h"

#include <QStringList>

namespace zef::orderstatements {

// ---- The working order (table obj, the partner's rows) ---------------------

// The grid's rows, newest item first.
inline const QString kWorkingOrderRows = QStringLiteral(
    "select karty.int_kod,karty.nazov,obj.pocet,obj.id,obj.cena,(obj.cena*obj.pocet) as celkom,karty.kod_id,"
    "ZEF.GETZASOBA(:partner,karty.kod_id) as zasoba,karty.zasoba as zasoba_kelto, "
    "decode(karty.predaj_na_vb,0,'Áno','Nie') as ks_predaj, karty.vb, zef.geturlobrazok(karty.kod_id) as "
    "urlobrazok, "
    "ZEF.GETMINIMUM(:partner2,karty.kod_id) as minimum, decode(oznacenie,0,'',1,'*') as oznacenie, "
    "karty.c_1,ZEF.GETAKCIE(karty.kod_id) as akcie from obj,karty where karty.kod_id=obj.kod_id "
    "and obj.partner=:partner3 order by obj.id desc");
inline const QString kWorkingOrderTotals = QStringLiteral(
    "select round(nvl(sum(obj.cena*obj.pocet),0),2) as obj_celkom,count(*) as obj_pocet, "
    "nvl(sum(oznacenie),0) as ozn_pocet, round(nvl(sum((obj.cena*(1+(karty.dph/100)))*obj.pocet),0),2) as "
    "obj_sdph, "
    "round(1.03*nvl(sum((obj.cena*(1+(karty.dph/100)))*obj.pocet),0),2) as obj_listky from obj, karty "
    "where obj.kod_id=karty.kod_id and obj.partner=:partner");
// The grid's rows with the totals line on each, in one round trip (an
// empty order has no row, and its totals are all 0).
inline const QString kWorkingOrderWithTotals =
    QStringLiteral("select r.*, t.obj_celkom, t.obj_pocet, t.ozn_pocet, t.obj_sdph, t.obj_listky from (") +
    kWorkingOrderRows + QStringLiteral(") r, (") +
    QString(kWorkingOrderTotals).replace(QStringLiteral(":partner"), QStringLiteral(":partner4")) +
    QStringLiteral(") t order by r.id desc");
inline const QString kItemCount = QStringLiteral("select count(*) from obj where partner=:partner");
inline const QString kUnmarkItem =
    QStringLiteral("update obj set oznacenie=0 where oznacenie=1 and id=:id and partner=:partner");
inline const QString kMarkItem =
    QStringLiteral("update obj set oznacenie=1 where oznacenie=0 and id=:id and partner=:partner");
inline const QString kMarkedCount = QStringLiteral(
    "select nvl(count(*),0) as pocet_oznacenych from obj where obj.partner=:partner and oznacenie=1");
inline const QString kDeleteItem = QStringLiteral("delete from obj where id=:id and partner=:partner");
inline const QString kDeleteMarked = QStringLiteral("delete from obj where oznacenie=1 and partner=:partner");
// Empties the working order: the scissors, a sent order, an invoice prefill,
// an imported order.
inline const QString kDeleteWorkingOrder = QStringLiteral("delete from obj where partner=:partner");
// The deposit packaging of the goods a deletion is about to remove.
inline const QString kPackagingOfItem =
    QStringLiteral("select distinct karty.kod_id_obalu from obj, karty where "
                   "obj.kod_id=karty.kod_id and obj.partner=:partner "
                   "and obj.id=:id and karty.kod_id_obalu<>0");
inline const QString kPackagingOfMarked =
    QStringLiteral("select distinct karty.kod_id_obalu from obj, karty where "
                   "obj.kod_id=karty.kod_id and obj.partner=:partner "
                   "and obj.oznacenie=1 and karty.kod_id_obalu<>0");

// ---- Goods lookup --------------------------------------------------------------
// The goods condition is one of servicestatements::goodsConditions(), checked
// by the caller before it is spliced in.

inline QString goodsSelect(const QString &goodsCondition)
{
    return QStringLiteral("select int_kod,nazov,kod_id,vb,decode(predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
                          "zasoba as skladom from karty where rownum=1 and ") +
           goodsCondition;
}

inline QString goodsByBarcode(const QString &goodsCondition)
{
    return goodsSelect(goodsCondition) +
           QStringLiteral(" and kod_id in (select kod_id from ciarove_kody where rownum=1 and ean=:ean)");
}

// How many pieces a barcode stands for (1 for a single piece, more for a
// carton's code): the same first row of the code the lookup took.
inline const QString kBarcodePieces =
    QStringLiteral("select bal from ciarove_kody where rownum=1 and ean=:ean");

inline QString goodsByInternalCode(const QString &goodsCondition)
{
    return goodsSelect(goodsCondition) + QStringLiteral(" and int_kod=:int_kod");
}

// Only whether some goods match the name counts (the chooser lists them).
inline QString goodsNameMatches(const QString &goodsCondition)
{
    return QStringLiteral("select int_kod,nazov,kod_id from karty where ") + goodsCondition +
           QStringLiteral(" and nazov_bez_diakritiky like :pattern and rownum=1");
}

// A code the lookup found nothing for, asked among the goods out of use
// (used not 1): a discarded card is named to the worker instead of "not found".
inline const QString kDiscardedGoods =
    QStringLiteral("select int_kod,nazov from karty where rownum=1 and nvl(used,0)<>1 and "
                   "(kod_id in (select kod_id from ciarove_kody where ean=:ean) or int_kod=:int_kod)");

// The chooser's three groups: goods of earlier orders ("OBJ."), names starting
// with the text, names containing it elsewhere; each price is the partner's
// own from the wholesaler.
inline const QString kChooserRows = QStringLiteral(
    "select '1' as zotr,'OBJ.' as popis,karty.int_kod,karty.nazov,karty.kod_id,karty.vb,"
    "decode(karty.predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
    "to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid1,:idp1),'FM99999990.0000') as cena,"
    "karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as c_1,zef.getakcie(karty.kod_id) as "
    "akcie "
    "from obj_o, karty, obj_l where karty.used=1 and obj_l.id=obj_o.id and obj_l.partner=:partner "
    "and obj_o.kod_id=karty.kod_id and karty.nazov_bez_diakritiky like :contains1 "
    "group by karty.int_kod,karty.nazov,karty.kod_id,karty.vb,decode(karty.predaj_na_vb,0,'Áno','Nie'),"
    "karty.zasoba,karty.c_1,zef.getakcie(karty.kod_id) union all "
    "select '2' as zotr,'    ' as popis,int_kod,nazov,kod_id,karty.vb,"
    "decode(karty.predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
    "to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid2,:idp2),'FM99999990.0000') as cena,"
    "karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
    "c_1,zef.getakcie(karty.kod_id) as akcie "
    "from karty where used=1 and nazov_bez_diakritiky like :starts2 union all "
    "select '3' as zotr,'    ' as popis,int_kod,nazov,kod_id,karty.vb,"
    "decode(karty.predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
    "to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid3,:idp3),'FM99999990.0000') as cena,"
    "karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
    "c_1,zef.getakcie(karty.kod_id) as akcie "
    "from karty where used=1 and nazov_bez_diakritiky like :contains3 "
    "and nazov_bez_diakritiky not like :starts3 order by 1,nazov");

// ---- Adding goods and quantities -----------------------------------------------

inline const QString kAllowedGoods =
    QStringLiteral("select kk.int_kod as int_kod,kk.nazov as nazov from povolene_polozky pp, karty kk "
                   "where pp.kod_id=kk.kod_id and pp.kod_id=:kod_id");
inline const QString kGoodsName =
    QStringLiteral("select kk.int_kod as int_kod,kk.nazov as nazov from karty kk where kk.kod_id=:kod_id");
inline const QString kIsPackaging =
    QStringLiteral("select kod_id from karty x1 where x1.kod_id in (select x2.kod_id_obalu from karty x2 "
                   "where x2.kod_id_obalu<>0) and x1.kod_id=:kod_id");
// The same question for every goods at once: the deposit packaging goods.
inline const QString kPackagingGoods =
    QStringLiteral("select kod_id from karty x1 where x1.kod_id in (select x2.kod_id_obalu from karty x2 "
                   "where x2.kod_id_obalu<>0)");
inline const QString kGoodsFacts = QStringLiteral(
    "select round(vb) as vb,predaj_na_vb,nvl(kod_id_obalu,0) from karty where used=1 and kod_id=:kod_id");
inline const QString kExistingItem =
    QStringLiteral("select id from obj where partner=:partner and kod_id=:kod_id");
// With online prices the item carries the partner's price from the wholesaler.
inline const QString kInsertItemOnline = QStringLiteral(
    "insert into obj(id,kod_id,pocet,partner,cena,celkom) values ((select nvl(max(id),0)+1 from obj "
    "where partner=:partner),:kod_id,:pocet,:partner2,vamor_zef.getcenu3@kelto(:kod_id2,:rid,:id_partner),"
    "(vamor_zef.getcenu3@kelto(:kod_id3,:rid2,:id_partner2))*(:pocet2))");
inline const QString kInsertItem =
    QStringLiteral("insert into obj(id,kod_id,pocet,partner) values ((select nvl(max(id),0)+1 from obj "
                   "where partner=:partner),:kod_id,:pocet,:partner2)");
inline const QString kUpdateItemOnline =
    QStringLiteral("update obj set pocet=:pocet,cena=vamor_zef.getcenu3@kelto(:kod_id2,:rid,:id_partner), "
                   "celkom=(vamor_zef.getcenu3@kelto(:kod_id3,:rid2,:id_partner2))*(:pocet2) "
                   "where partner=:partner and kod_id=:kod_id");
inline const QString kUpdateItem =
    QStringLiteral("update obj set pocet=:pocet where partner=:partner and kod_id=:kod_id");
inline const QString kDeleteGoods =
    QStringLiteral("delete from obj where partner=:partner and kod_id=:kod_id");
inline const QString kPackagingPieces =
    QStringLiteral("select nvl(sum(pocet),0) as pocet_obalov from obj, karty where obj.kod_id=karty.kod_id "
                   "and obj.partner=:partner and karty.kod_id_obalu=:kod_id_obalu");
inline const QString kInternalCode = QStringLiteral("select int_kod from karty where kod_id=:kod_id");
// What an entry asks of goods k before it writes, in one round trip: whether
// it is deposit packaging (kIsPackaging), its facts (kGoodsFacts; fakty 0:
// none) and whether the working order has it (kExistingItem). A run that
// knows the packaging goods already asks without the first.
inline const QString kGoodsBeforeEntry = QStringLiteral(
    "select (select count(*) from karty x1 where x1.kod_id in (select x2.kod_id_obalu from karty x2 where "
    "x2.kod_id_obalu<>0) and x1.kod_id=:k0) as je_obal, "
    "(select count(*) from karty where used=1 and kod_id=:k1) as fakty, "
    "(select round(vb) from karty where used=1 and kod_id=:k2) as vb, "
    "(select predaj_na_vb from karty where used=1 and kod_id=:k3) as predaj_na_vb, "
    "(select nvl(kod_id_obalu,0) from karty where used=1 and kod_id=:k4) as obal, "
    "(select count(*) from obj where partner=:partner and kod_id=:k5) as polozka from dual");
// The same facts, whether the goods are allowed, and the largest quantity of
// the goods in the partner's latest sent orders (obj_l ids only grow, so the
// highest ids are the latest), as columns for goods k: a bound value
// (":k0", ...) or a column of an enclosing query. binds names the binds of
// the partner, orders the sent orders that count (a whole number, checked by
// the caller).
inline QString entryFactsColumns(const QStringList &k, const QString &partner1, const QString &partner2,
                                 int orders)
{
    return QStringLiteral("(select count(*) from karty x1 where x1.kod_id in (select x2.kod_id_obalu from "
                          "karty x2 where x2.kod_id_obalu<>0) and x1.kod_id=") +
           k.at(0) + QStringLiteral(") as je_obal, (select count(*) from karty where used=1 and kod_id=") +
           k.at(1) + QStringLiteral(") as fakty, (select round(vb) from karty where used=1 and kod_id=") +
           k.at(2) + QStringLiteral(") as f_vb, (select predaj_na_vb from karty where used=1 and kod_id=") +
           k.at(3) +
           QStringLiteral(") as f_predaj_na_vb, (select nvl(kod_id_obalu,0) from karty where used=1 and "
                          "kod_id=") +
           k.at(4) + QStringLiteral(") as f_obal, (select count(*) from obj where partner=") + partner1 +
           QStringLiteral(" and kod_id=") + k.at(5) +
           QStringLiteral(") as polozka, (select count(*) from povolene_polozky pp, karty kk where "
                          "pp.kod_id=kk.kod_id and pp.kod_id=") +
           k.at(6) + QStringLiteral(") as povolene, (select max(oo.pocet) from obj_o oo where oo.kod_id=") +
           k.at(7) + QStringLiteral(" and oo.id in (select hl.id from (select id from obj_l where partner=") +
           partner2 + QStringLiteral(" order by id desc) hl where rownum<=") + QString::number(orders) +
           QStringLiteral(")) as najviac");
}
inline QString goodsBeforeEntryWithHistory(int orders)
{
    QStringList k;
    for (int i = 0; i < 8; ++i)
        k << QStringLiteral(":k%1").arg(i);
    return QStringLiteral("select ") +
           entryFactsColumns(k, QStringLiteral(":fp1"), QStringLiteral(":fp2"), orders) +
           QStringLiteral(" from dual");
}
// A lookup's statement with the entry's facts of the goods it finds (and,
// for a barcode, the pieces the code stands for): the order page's scan and
// its quantity then need no read in between.
inline QString withEntryFacts(const QString &lookup, int orders, bool barcodePieces)
{
    return QStringLiteral("select g.*, ") +
           entryFactsColumns(QStringList(8, QStringLiteral("g.kod_id")), QStringLiteral(":fp1"),
                             QStringLiteral(":fp2"), orders) +
           (barcodePieces
                ? QStringLiteral(", (select bal from ciarove_kody where rownum=1 and ean=:ean2) as bal")
                : QString()) +
           QStringLiteral(" from (") + lookup + QStringLiteral(") g");
}
inline const QString kGoodsBeforeEntryInRun =
    QStringLiteral("select 0 as je_obal, "
                   "(select count(*) from karty where used=1 and kod_id=:k1) as fakty, "
                   "(select round(vb) from karty where used=1 and kod_id=:k2) as vb, "
                   "(select predaj_na_vb from karty where used=1 and kod_id=:k3) as predaj_na_vb, "
                   "(select nvl(kod_id_obalu,0) from karty where used=1 and kod_id=:k4) as obal, "
                   "(select count(*) from obj where partner=:partner and kod_id=:k5) as polozka from dual");
// The pieces of the packaging's goods (kPackagingPieces) and whether the
// working order has the packaging item, in one round trip.
inline const QString kPackagingBeforeEntry = QStringLiteral(
    "select (select nvl(sum(pocet),0) from obj, karty where obj.kod_id=karty.kod_id and "
    "obj.partner=:partner and karty.kod_id_obalu=:kod_id_obalu) as pocet_obalov, "
    "(select count(*) from obj where partner=:partner2 and kod_id=:kod_id) as polozka from dual");

// ---- Filling a working order emptied in the same unit of work -------------------
// (a shop of the bulk import): the goods' facts for many goods in one round
// trip (binds :k0 to :k<count-1>; used is checked by the caller, as the facts
// of goods out of use still name their packaging), and the items sent as one
// array with the numbers the "max(id)+1" of the single inserts gives them.

inline QString goodsFactsOf(int count)
{
    return QStringLiteral("select kod_id,used,round(vb) as vb,predaj_na_vb,nvl(kod_id_obalu,0) from karty "
                          "where kod_id in (") +
           servicestatements::bindNames(QStringLiteral(":k"), count) + u')';
}
inline QString allowedGoodsOf(int count)
{
    return QStringLiteral("select pp.kod_id from povolene_polozky pp, karty kk where pp.kod_id=kk.kod_id and "
                          "pp.kod_id in (") +
           servicestatements::bindNames(QStringLiteral(":k"), count) + u')';
}
inline const QString kInsertNumberedItemOnline = QStringLiteral(
    "insert into obj(id,kod_id,pocet,partner,cena,celkom) values (:id,:kod_id,:pocet,:partner2,"
    "vamor_zef.getcenu3@kelto(:kod_id2,:rid,:id_partner),(vamor_zef.getcenu3@kelto(:kod_id3,:rid2,"
    ":id_partner2))*(:pocet2))");
inline const QString kInsertNumberedItem =
    QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (:id,:kod_id,:pocet,:partner2)");

// ---- Sending -------------------------------------------------------------------------

inline const QString kMaxOrderNumber = QStringLiteral("select max(id) from obj_l");
inline const QString kInsertOrderHeader =
    QStringLiteral("insert into obj_l(id, partner) values (:id,:partner)");
inline const QString kInsertOrderLines = QStringLiteral(
    "insert into obj_o(id, id_r, kod_id, pocet) select :id as id,obj.id as id_r, obj.kod_id as kod_id, "
    "obj.pocet as pocet from obj where partner=:partner");
// The order goes to the wholesaler's order intake and is processed there.
inline const QString kHandOverOrder = QStringLiteral(
    "insert into "
    "vamor_zef_obj@kelto(stav,cislo_obj,datum,idr,kod_id,pocet,cena,miesto_dod,poznamka,ext_dokument) "
    "select 0 as stav,:cislo_obj as cislo_obj,trunc(sysdate) as datum,obj.id as idr, obj.kod_id as kod_id, "
    "obj.pocet as pocet,0 as cena, (select ext_id from partneri where id=:partner) as miesto_dod,"
    ":poznamka as poznamka, :ext_dokument as ext_dokument from obj where partner=:partner2");
inline const QString kProcessOrder = QStringLiteral("begin\nvamor_zef.spraczefobj@kelto(:cislo_obj);\nend;");
// Withdrawing an order the wholesaler's routine did not process, and
// replacing its lines when it is handed over again under its number.
inline const QString kWithdrawHandOver =
    QStringLiteral("delete from vamor_zef_obj@kelto where cislo_obj=:cislo_obj");
inline const QString kDeleteOrderLines = QStringLiteral("delete from obj_o where id=:id");
inline const QString kDeleteOrderHeader = QStringLiteral("delete from obj_l where id=:id");
inline const QString kWholesalerOrder = QStringLiteral(
    "select id from obj_odb_l@kelto where datum>sysdate-2 and rownum=1 and ext_dokument=:ext_dokument");

// ---- Prefilling from a wholesaler invoice ------------------------------------------

// The working order holds one line per goods: goods on several invoice lines
// (a deposit packaging under each bottle, say) become one line with the
// quantities and totals summed, and the price their total gives (the mean of
// the lines' prices by quantity), so price times quantity is the total.
inline const QString kCopyInvoice = QStringLiteral(
    "insert into obj (partner,id,kod_id,pocet,cena,celkom) select :partner,min(id_r),kod_id,sum(pocet),"
    "decode(sum(pocet),0,max(cena),sum(pocet*cena)/sum(pocet)),sum(pocet*cena) from faktura_obsah@kelto fo, "
    "faktura_list@kelto fl where fl.rid=fo.rid_o and fl.miesto_dod=:rid_md and fo.rid_o=:rid_o group by "
    "kod_id");
// Goods on more than one line of the invoice, for the local log.
inline const QString kRepeatedInvoiceGoods = QStringLiteral(
    "select kod_id, count(*) as riadkov, sum(pocet) as pocet from faktura_obsah@kelto fo, "
    "faktura_list@kelto fl where fl.rid=fo.rid_o and fl.miesto_dod=:rid_md and fo.rid_o=:rid_o "
    "group by kod_id having count(*) > 1 order by kod_id");

// Every statement above, the goods statements once for each goods condition.
inline QStringList all()
{
    QStringList statements = {
        kWorkingOrderRows,
        kWorkingOrderTotals,
        kItemCount,
        kUnmarkItem,
        kMarkItem,
        kMarkedCount,
        kDeleteItem,
        kDeleteMarked,
        kDeleteWorkingOrder,
        kPackagingOfItem,
        kPackagingOfMarked,
        kChooserRows,
        kAllowedGoods,
        kGoodsName,
        kIsPackaging,
        kPackagingGoods,
        kGoodsFacts,
        kExistingItem,
        kInsertItemOnline,
        kInsertItem,
        kUpdateItemOnline,
        kUpdateItem,
        kDeleteGoods,
        kPackagingPieces,
        kInternalCode,
        kMaxOrderNumber,
        kInsertOrderHeader,
        kInsertOrderLines,
        kHandOverOrder,
        kProcessOrder,
        kWholesalerOrder,
        kCopyInvoice,
        kRepeatedInvoiceGoods,
        kBarcodePieces,
        kWithdrawHandOver,
        kDeleteOrderLines,
        kDeleteOrderHeader,
        kWorkingOrderWithTotals,
    };
    statements << goodsBeforeEntryWithHistory(20);
    statements << goodsFactsOf(3) << allowedGoodsOf(3) << kInsertNumberedItemOnline << kInsertNumberedItem
               << kGoodsBeforeEntry << kGoodsBeforeEntryInRun << kPackagingBeforeEntry;
    statements << kDiscardedGoods;
    for (const QString &condition : servicestatements::goodsConditions())
        statements << goodsByBarcode(condition) << goodsByInternalCode(condition)
                   << goodsNameMatches(condition) << withEntryFacts(goodsByBarcode(condition), 20, true)
                   << withEntryFacts(goodsByInternalCode(condition), 20, false);
    return statements;
}

} // namespace zef::orderstatements
