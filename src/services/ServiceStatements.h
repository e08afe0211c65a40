#pragma once

// The central statements of the services floor: the partner's row, the
// server parameters, the central log; and the two goods conditions every
// subsystem splices into its goods statements. The code sends these
// constants, and the schema test walks all() against the embedded database.

#include <QStringList>

namespace zef::servicestatements {

// The partner a 10-character identifier names: the login of the run, the
// shops of a bulk import, the card register.
inline const QString kPartnerByLogin =
    QStringLiteral("select id, ext_id, nazov, ulica, ext_cislo from partneri where id=:id and heslo=:heslo");

// The delivery place of the partner and the wholesaler's partner number
// behind it, for online prices.
inline const QString kPartnerDeliveryPlace = QStringLiteral("select ext_id from partneri where id=:partner");
inline const QString kWholesalerPartner =
    QStringLiteral("select id_partner from miesta_dodania@kelto where rid=:rid");

// A server parameter: the partner's own value, else the service-wide default.
inline const QString kPartnerParameter =
    QStringLiteral("select val from ini where upper(ini)=upper(:nazov) and partner=:partner");
inline const QString kDefaultParameter =
    QStringLiteral("select val from ini_default where upper(ini)=upper(:nazov)");
// Both of the above in one round trip: the partner's rows (poradie 1) before
// the default's (poradie 2).
inline const QString kParameter = QStringLiteral(
    "select 1 as poradie, val from ini where upper(ini)=upper(:nazov) and partner=:partner union all "
    "select 2 as poradie, val from ini_default where upper(ini)=upper(:nazov2) order by 1");

// Several parameters at once (binds :n0... and :d0... the same names): the
// partner's rows (poradie 1) before the defaults (poradie 2).
// The bind names prefix0, prefix1, ... up to count, comma-separated: the
// list of an "in (...)" that one round trip fills with many values.
inline QString bindNames(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << prefix + QString::number(i);
    return names.join(u',');
}

inline QString parametersOf(int count)
{
    QStringList own, defaults;
    for (int i = 0; i < count; ++i) {
        own << QStringLiteral("upper(:n%1)").arg(i);
        defaults << QStringLiteral("upper(:d%1)").arg(i);
    }
    return QStringLiteral("select 1 as poradie, upper(ini) as nazov, val from ini where upper(ini) in (") +
           own.join(u',') +
           QStringLiteral(") and partner=:partner union all select 2 as poradie, upper(ini) as nazov, val "
                          "from ini_default where upper(ini) in (") +
           defaults.join(u',') + QStringLiteral(") order by 1");
}

inline const QString kCentralLogRow = QStringLiteral(
    "insert into logy (partner,datum,verzia,ip,operacia) values (:partner,sysdate,:verzia,:ip,:operacia)");

// The goods conditions of the run state (INI_PodmienkaObjPlatneKarty for
// ordering, INI_PodmienkaImportObjPlatneKarty for the import) are fragments
// of SQL chosen at start-up from a server parameter. Only these two forms are
// ever spliced into a statement; anything else is refused.
inline const QString kGoodsInUse = QStringLiteral(" KARTY.USED=1 ");
inline const QString kAllGoods = QStringLiteral(" 1=1 ");

inline QStringList goodsConditions()
{
    return {kGoodsInUse, kAllGoods};
}

inline bool isGoodsCondition(const QString &condition)
{
    return condition == kGoodsInUse || condition == kAllGoods;
}

inline QStringList all()
{
    return {kPartnerByLogin, kPartnerDeliveryPlace, kWholesalerPartner, kPartnerParameter, kDefaultParameter,
            kParameter,      parametersOf(2),       kCentralLogRow};
}

} // namespace zef::servicestatements
