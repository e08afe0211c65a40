#include "shopdb/OberonTables.h"

#include "platform/Error.h"

namespace zef {

bool isValidOberonSklad(const QString &ExternalDB_Sklad)
{
    if (ExternalDB_Sklad.isEmpty() || ExternalDB_Sklad.size() > 9)
        return false;
    for (const QChar c : ExternalDB_Sklad) {
        // Only the ASCII digits: QChar::isDigit() would also pass Arabic or
        // full-width digits, which Oberon never puts in a table name.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString oberonTable(const QString &base, const QString &ExternalDB_Sklad)
{
    if (!isValidOberonSklad(ExternalDB_Sklad))
        throw Error(QStringLiteral("Číslo skladu (ExternalDB_Sklad) môže obsahovať iba číslice: ") +
                    ExternalDB_Sklad);
    return base + ExternalDB_Sklad;
}

} // namespace zef
