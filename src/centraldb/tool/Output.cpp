/*
 * Writes each text as one UTF-8 line; writeError flushes the standard output first, so earlier
 * output comes before the message.
 */
#include "centraldb/tool/Commands.h"

namespace zef::tool {

void writeOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void writeError(const QString &text)
{
    std::fflush(stdout);
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace zef::tool
