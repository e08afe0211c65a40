/*
 * Copies one shop's pending lines out of the central database as named-parameter rows and later
 * writes them back in one batch. Each row carries the partner and identifier the read was keyed
 * on, so restore stores them under the same shop.
 */
#include "import/ShopLines.h"

#include "centraldb/CentralDb.h"
#include "import/ImportStatements.h"

namespace zef {

ShopLines ShopLines::read(CentralDb &db, const QVariant &importingPartner, const QString &identifier)
{
    const SqlRows rows =
        db.query(importstatements::kShopLines, {{QStringLiteral("partner"), importingPartner},
                                                {QStringLiteral("zef_identifikator"), identifier}});
    ShopLines lines;
    // Query columns 0, 1 and 2 are taken as code, pieces and note.
    for (int r = 0; r < rows.count(); ++r)
        lines.m_lines.append({{QStringLiteral("int_kod"), rows.value(r, 0)},
                              {QStringLiteral("pocet"), rows.value(r, 1)},
                              {QStringLiteral("zef_identifikator"), identifier},
                              {QStringLiteral("partner"), importingPartner},
                              {QStringLiteral("poznamka"), rows.value(r, 2)}});
    return lines;
}

void ShopLines::restore(CentralDb &db) const
{
    // When nothing was read, no batch is run.
    if (!m_lines.isEmpty())
        db.execBatch(importstatements::kStorePendingLine, m_lines);
}

} // namespace zef
