#pragma once

// The central statements of the calculation page, its parameter dialog and
// the stock and sales synchronisation. The calculation code sends these
// constants, and the schema test walks all() against the embedded database,
// so they are proven before that code lands.

#include <QStringList>

namespace zef::calcstatements {

// ---- Calculation page and order proposal ----------------------------------------

inline const QString kCategories = QStringLiteral(
    "select kategoria from minmax where partner=:CisloPartnera and min>0 group by kategoria order by "
    "kategoria");
inline const QString kProposal = QStringLiteral(
    "select karty.kod_id, karty.int_kod, karty.nazov, karty.vb, "
    "decode(karty.predaj_na_vb,0,'áno',1,'nie','nez') as ks_predaj, \n"
    "ZEF.GETZASOBA(:CisloPartnera,karty.kod_id) as zasoba, "
    "ZEF.GetPredaj(:CisloPartnera,karty.kod_id,:PocetDni) as predajxdni, \n"
    "ZEF.GetZasobaNaDni(:CisloPartnera,karty.kod_id,:PocetDni) as zasoba_dni, minmax.min, "
    "ZEF.GetNavrhObjednavky(:CisloPartnera,karty.kod_id,:PocetDni) as treba_objednat, "
    "ZEF.GETObj(:CisloPartnera,karty.kod_id) as objednane, \n"
    "minmax.objround as MOM from karty, minmax where karty.vb>=1 and karty.kod_id=minmax.kod_id and "
    "minmax.min>0 and minmax.partner=:CisloPartnera and minmax.kategoria=:Kategoria order by 3,2,1");
// The same for the cards that take part without a category (a minimum set on
// a card new to the calculation): '' is NULL, so they match no name.
inline const QString kProposalWithoutCategory = QStringLiteral(
    "select karty.kod_id, karty.int_kod, karty.nazov, karty.vb, "
    "decode(karty.predaj_na_vb,0,'áno',1,'nie','nez') as ks_predaj, \n"
    "ZEF.GETZASOBA(:CisloPartnera,karty.kod_id) as zasoba, "
    "ZEF.GetPredaj(:CisloPartnera,karty.kod_id,:PocetDni) as predajxdni, \n"
    "ZEF.GetZasobaNaDni(:CisloPartnera,karty.kod_id,:PocetDni) as zasoba_dni, minmax.min, "
    "ZEF.GetNavrhObjednavky(:CisloPartnera,karty.kod_id,:PocetDni) as treba_objednat, "
    "ZEF.GETObj(:CisloPartnera,karty.kod_id) as objednane, \n"
    "minmax.objround as MOM from karty, minmax where karty.vb>=1 and karty.kod_id=minmax.kod_id and "
    "minmax.min>0 and minmax.partner=:CisloPartnera and minmax.kategoria is null order by 3,2,1");
// Whether a category still has cards at all (another workstation may have
// renamed it or moved its cards out while it was shown).
inline const QString kCategoryCards =
    QStringLiteral("select count(*) from minmax where partner=:CisloPartnera and kategoria=:Kategoria");
inline const QString kCardsWithoutCategory =
    QStringLiteral("select count(*) from minmax where partner=:CisloPartnera and kategoria is null");

// ---- Calculation parameters and categories --------------------------------------
// Every procedure is called as a three-line anonymous block.

inline const QString kCardMinimum =
    QStringLiteral("select zef.getminimum(:partner,:kod_id) as minimum from dual");
inline const QString kCardOrderRounding =
    QStringLiteral("select zef.getobjround(:partner,:kod_id) as objround from dual");
inline const QString kSetMinimum =
    QStringLiteral("begin\nzef.setminmax(:partner,:kod_id,:minimum,'');\nend;");
inline const QString kSetOrderRounding =
    QStringLiteral("begin\nzef.setobjround(:partner,:kod_id,:objround);\nend;");
// A card moved out of its known category, or put into one.
inline const QString kMoveToCategory =
    QStringLiteral("begin\nzef.setkategoria(:partner,:kod_id,:minimum,:stara,:nova);\nend;");
inline const QString kPutIntoCategory =
    QStringLiteral("begin\nzef.setkategoria(:partner,:kod_id,:minimum,'',:nova);\nend;");
inline const QString kPutIntoFixedCategory =
    QStringLiteral("begin\nzef.setminmax(:partner,:kod_id,:minimum,'Nová kategória');\nend;");
// The working order's quantities become the minimums of a named category.
inline const QString kOrderIntoCategory =
    QStringLiteral("begin\nzef.setminmax(:partner,:kod_id,:minimum,:kategoria);\nend;");
inline const QString kRenameCategory =
    QStringLiteral("update minmax set kategoria=:nova where kategoria=:stara and partner=:partner");
inline const QString kNameCardsWithoutCategory =
    QStringLiteral("update minmax set kategoria=:nova where kategoria is null and partner=:partner");

// ---- Stock and sales synchronisation --------------------------------------------

inline const QString kCardByBarcode = QStringLiteral("select kod_id from ciarove_kody where ean=:ean");
// The same for many barcodes in one round trip: binds :e0 to :e<count-1>.
inline QString cardsByBarcodes(int count)
{
    QStringList binds;
    for (int i = 0; i < count; ++i)
        binds << QStringLiteral(":e%1").arg(i);
    return QStringLiteral("select ean,kod_id from ciarove_kody where ean in (") + binds.join(u',') + u')';
}
inline const QString kSetStock = QStringLiteral("begin\nzef.SetZasoba(:partner,:kod_id,:mnozstvo);\nend;");
inline const QString kSetSales =
    QStringLiteral("begin\nzef.SetPredaj(:partner,to_date(:den,'DD.MM.YYYY'),:kod_id,:mnozstvo);\nend;");
// The marks of the last finished passes: the central time less two hours.
inline const QString kMoveStockMark = QStringLiteral(
    "update ini set val=to_char(sysdate-2/24,'YYYY-MM-DD hh24:mi:ss') where ini='KalkulaciaZasoby' and "
    "partner=:partner");
inline const QString kMoveSalesMark = QStringLiteral(
    "update ini set val=to_char(sysdate-2/24,'YYYY-MM-DD hh24:mi:ss') where ini='KalkulaciaPredaje' and "
    "partner=:partner");

// The daily sales of one card from the day :den on, for the picture of a proposal
// line (the primary key partner, kod_id, den serves it).
inline const QString kDailySales =
    QStringLiteral("select den, pocet from predaje where partner=:partner and kod_id=:kod_id and "
                   "den>=to_date(:den,'DD.MM.YYYY') order by den");

// Whether the central database keeps those daily sales at all: the table is
// not among the ones every central database has.
inline const QString kDailySalesSource = QStringLiteral("select den, pocet from predaje where 1=0");

inline QStringList all()
{
    return {kCategories,
            kDailySales,
            kDailySalesSource,
            kProposal,
            kProposalWithoutCategory,
            kCategoryCards,
            kCardsWithoutCategory,
            kNameCardsWithoutCategory,
            kCardMinimum,
            kCardOrderRounding,
            kSetMinimum,
            kSetOrderRounding,
            kMoveToCategory,
            kPutIntoCategory,
            kPutIntoFixedCategory,
            kOrderIntoCategory,
            kRenameCategory,
            kCardByBarcode,
            cardsByBarcodes(3),
            kSetStock,
            kSetSales,
            kMoveStockMark,
            kMoveSalesMark};
}

} // namespace zef::calcstatements
