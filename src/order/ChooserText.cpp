/*
 * Formats the goods chooser's cells and headings. The two price columns are parsed from the
 * query's text and shown as money through RegionalFormat, and every other field takes
 * RegionalFormat's default text. Headings map query column names to fixed labels.
 */
#include "order/ChooserText.h"

#include "platform/RegionalFormat.h"

namespace zef {

QString chooserCellText(const QString &field, const QVariant &value, const RegionalFormat &regional)
{
    if (field == QLatin1String("cena") || field == QLatin1String("c_1")) {
        bool ok = false;
        const double amount = value.toString().toDouble(&ok);
        // A price the wholesaler could not give stays as it came (empty).
        if (ok)
            return regional.formatMoney(amount);
    }
    return regional.fieldText(value);
}

QString chooserHeading(const QString &field)
{
    if (field == QLatin1String("int_kod"))
        return QStringLiteral("Kód");
    if (field == QLatin1String("nazov"))
        return QStringLiteral("Názov");
    if (field == QLatin1String("c_1"))
        return QStringLiteral("Zákl. cena");
    if (field == QLatin1String("akcie"))
        return QStringLiteral("Akcie");
    if (field == QLatin1String("cena"))
        return QStringLiteral("Cena");
    if (field == QLatin1String("skladom"))
        return QStringLiteral("Skladom");
    // A column with no label here gets an empty heading.
    return QString();
}

} // namespace zef
