#pragma once

// The central statements of the chain's flyer and season workbook imports.
// The workbook code sends these constants, and the schema test walks all()
// against the embedded database, so they are proven before that code lands.

#include <QStringList>

namespace zef::workbookstatements {

// ---- Flyer ----------------------------------------------------------------------------

// A flyer replaces the previous one and every list the central database
// derived from it, in this order, even when the workbook has no rows.
inline QStringList flyerClearing()
{
    QStringList statements;
    for (const char *table : {"akcie_import", "sorba_letak_l", "sorba_letak_o", "sorba_vernostne_l",
                              "sorba_vernostne_o", "sorba_mini_l", "sorba_mini_o", "sorba_extra_o"})
        statements << QStringLiteral("delete from ") + QLatin1String(table);
    return statements;
}

// One flyer article; the binds are the workbook row (r) and its columns.
inline const QString kInsertFlyerArticle = QStringLiteral(
    "insert into akcie_import "
    "(id,int_kod,poznamka,nazov_tovar,nakup_mini,dph,cena,ean,datum_od,datum_do,nazov_akcie,platnost_"
    "vychod,platnost_stred_zapad,volitelny_sortiment) values "
    "(:r,:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10,:c11,:c12,:c14)");

// ---- Season ---------------------------------------------------------------------------

inline const QString kClearSeasonHead = QStringLiteral("delete from sorba_sezona_l");
inline const QString kClearSeasonArticles = QStringLiteral("delete from sorba_sezona_o");
inline const QString kInsertSeasonHead =
    QStringLiteral("insert into sorba_sezona_l (nazov,datum_od,datum_do) values (:nazov,:od,:do)");
inline const QString kInsertSeasonArticle =
    QStringLiteral("insert into sorba_sezona_o (id,ck,nazov,cena,int_kod,dph,poznamka) values "
                   "(:r,:c14,:c4,:cena,:c1,:c9,:c2)");

inline QStringList all()
{
    return flyerClearing() + QStringList{kInsertFlyerArticle, kClearSeasonHead, kClearSeasonArticles,
                                         kInsertSeasonHead, kInsertSeasonArticle};
}

} // namespace zef::workbookstatements
