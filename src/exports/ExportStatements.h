#pragma once

// The central statements of the overviews and exports: the overview lists,
// an overview's configuration record and the goods of the VAT maintenance.
// The export code sends these constants, and the schema test walks all()
// against the embedded database, so they are proven before that code lands.

#include <QStringList>

namespace zef::exportstatements {

// The page lists the overviews in use; the automatic job counts its
// position argument in the list of all of them.
inline const QString kOverviews =
    QStringLiteral("select pp.id, pp.nazov from prehlady pp where nvl(used,1)=1 order by poradie,id");
inline const QString kAllOverviews = QStringLiteral("select pp.id, pp.nazov from prehlady pp order by id");

inline const QString kOverviewRecord =
    QStringLiteral("select * from payments where partner=:partner and id_prehladu=:id");

// The VAT rates to move onto the shop's cards: from the goods master, then
// from the central list of rates.
inline const QString kVatRatesOfGoods = QStringLiteral(
    "select k.nazov as nazov,ck.ean as ean,k.dph as dph,k.int_kod as int_kod from karty k, ciarove_kody "
    "ck where k.kod_id=ck.kod_id and k.used=1 and k.dph<>0 and length(ck.ean)>=8");
inline const QString kVatRatesOfList =
    QStringLiteral("select nazov,ean,dph,used from karty_dph where used=1 and dph<>0 and length(ean)>=8");

inline QStringList all()
{
    return {kOverviews, kAllOverviews, kOverviewRecord, kVatRatesOfGoods, kVatRatesOfList};
}

} // namespace zef::exportstatements
