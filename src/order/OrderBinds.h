#pragma once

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

} // namespace zef
