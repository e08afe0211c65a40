#pragma once

// The central statements of the card register: the partner's own cards
// (table ciselnik_kariet), the wholesaler's goods master and the registers of
// other partners. The card-register code sends these constants, and the
// schema test walks all() against the embedded database, so they are proven
// before that code lands.

#include <QStringList>

namespace zef::cardstatements {

inline const QString kCardCount =
    QStringLiteral("select count(*) as pocet from ciselnik_kariet where partner=:partner");

// The partner's own card by its till item code (a code shorter than 8
// characters) or by its barcode.
inline const QString kOwnCardByItemCode = QStringLiteral(
    "select ck.dod_kod,ck.nazov,ck.hmotnost,ck.mj,ck.ean,ck.kod_polozky,ck.dph,ck.cena, "
    "ck.jc_mj,ck.jc_koeficient, ck.mnozstvo,ck.nakup from ciselnik_kariet ck where rownum=1 and "
    "partner=:partner and ck.kod_polozky=:kod");
inline const QString kOwnCardByBarcode = QStringLiteral(
    "select ck.dod_kod,ck.nazov,ck.hmotnost,ck.mj,ck.ean,ck.kod_polozky,ck.dph,ck.cena, "
    "ck.jc_mj,ck.jc_koeficient, ck.mnozstvo,ck.nakup from ciselnik_kariet ck where rownum=1 and "
    "partner=:partner and ck.ean=:kod");

// The wholesaler's card by a barcode, with the unit price taken from its
// url; when that url holds no number, the same card without a unit price.
inline const QString kWholesalerCard = QStringLiteral(
    "select sk.int_kod,sk.nazov,sk.hmotnost_netto/1000 as hmotnost,sk.p_jednotka as MJ, bku.bal, "
    "bku.skratka as ean, sk.dph, substr(sk.url,1,instr(sk.url,'/')-1) as jc_mj, "
    "substr(sk.url,instr(sk.url,'/')+1,200)/1000 as jc_koeficient "
    "from sklad_karta@kelto sk, b_kod_u@kelto bku where rownum=1 and sk.id=bku.kod_id and "
    "bku.skratka=:kod");
inline const QString kWholesalerCardWithoutUnitPrice = QStringLiteral(
    "select sk.int_kod,sk.nazov,sk.hmotnost_netto/1000 as hmotnost,sk.p_jednotka as MJ, bku.bal, "
    "bku.skratka as ean, sk.dph, 'ks' as jc_mj, '0' as jc_koeficient "
    "from sklad_karta@kelto sk, b_kod_u@kelto bku where rownum=1 and sk.id=bku.kod_id and "
    "bku.skratka=:kod");

// The other partners' cards with the barcode, the register of highest
// priority first; the caller takes the first. (A rownum=1 condition would be
// applied before the ordering in Oracle and pick any card.)
inline const QString kOtherPartnersCard =
    QStringLiteral("select ck.dod_kod,ck.nazov,ck.hmotnost,ck.mj,ck.ean,ck.kod_polozky,ck.dph,ck.cena, "
                   "ck.jc_mj,ck.jc_koeficient, ck.mnozstvo,ck.nakup,ck.partner from ciselnik_kariet ck where "
                   "ck.ean=:kod order by priorita desc");

// Saving a card: a card with the same barcode or item code is replaced.
inline const QString kInsertCard = QStringLiteral(
    "insert into ciselnik_kariet "
    "(partner,nazov,ean,kod_polozky,mj,dph,cena,jc_mj,jc_koeficient,dod_kod,hmotnost,mnozstvo,nakup) "
    "values (:partner,:nazov,:ean,:kod,:mj,:dph,:cena,:jcmj,:jck,:dod,:hm,:mn,:nakup)");
inline const QString kDeleteCardByCodes =
    QStringLiteral("delete from ciselnik_kariet where partner=:partner and (ean=:ean or kod_polozky=:kod)");

inline QStringList all()
{
    return {kCardCount,
            kOwnCardByItemCode,
            kOwnCardByBarcode,
            kWholesalerCard,
            kWholesalerCardWithoutUnitPrice,
            kOtherPartnersCard,
            kInsertCard,
            kDeleteCardByCodes};
}

} // namespace zef::cardstatements
