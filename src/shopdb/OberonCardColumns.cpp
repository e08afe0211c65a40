/*
 * Asks INFORMATION_SCHEMA whether each of two columns exists on the warehouse's card table. Any
 * column that is missing is added as VARCHAR(250). likeLiteral makes the configured database name
 * match only literally inside the schema pattern.
 */
#include "shopdb/OberonCardColumns.h"

#include "services/Services.h"
#include "shopdb/CardCreationSettings.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

namespace zef {

QString likeLiteral(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // With backslash as the escape character, "shop_1" becomes "shop\_1", so the "_" matches
        // only an underscore.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

void ensureOberonCardColumns(Services &services, const CardCreationSettings &settings)
{
    const QString table = oberonTable(QStringLiteral("SkladoveKarty"), settings.INI_ExternalDB_Sklad);
    ShopConnection &shop = services.shopDb.DB_Connect_External;
    for (const QString column : {QStringLiteral("Katalog"), QStringLiteral("NazovDodavatel")}) {
        const QString pocet =
            shop.value(QStringLiteral(
                           "SELECT COUNT(*) as Pocet FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                           ":tabulka AND COLUMN_NAME = :stlpec and TABLE_SCHEMA like :databaza"),
                       {{QStringLiteral("tabulka"), table},
                        {QStringLiteral("stlpec"), column},
                        {QStringLiteral("databaza"),
                         u'%' + likeLiteral(settings.INI_ExternalDB_Database) + u'%'}})
                .toString();
        // The count is compared as text, so only an exact "0" leads to the ALTER.
        if (pocet == QLatin1String("0"))
            shop.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD ") + column +
                      QStringLiteral(" VARCHAR(250)"));
    }
}

} // namespace zef
