/*
 * Recognises a taken-key failure by splitting the driver's native code at semicolons, commas or
 * whitespace and matching any piece against three codes.
 */
#include "shopdb/TakenKey.h"

#include "platform/sql/DbError.h"

#include <QRegularExpression>

namespace zef {

bool isTakenKey(const DbError &error)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    for (const QString &code : error.nativeCode().split(separators, Qt::SkipEmptyParts))
        if (code == QLatin1String("2627") || code == QLatin1String("2601") || code == QLatin1String("23000"))
            return true;
    return false;
}

} // namespace zef
