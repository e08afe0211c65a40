#pragma once

#include "platform/Error.h"

#include <QString>
#include <QVariant>

namespace zef {

// A number the run state or a row holds as text (partner, kod_id, item id)
// is bound as a number, so it compares as Oracle compares it; anything else
// is bound as the text it is and simply matches nothing.
inline QVariant numberBind(const QString &text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(text);
}

// Text that must be a whole number (a typed quantity, a server parameter),
// as the classic conversion takes it: an error naming the text otherwise.
inline qint64 toInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace zef
