/*
 * Writes each text as UTF-8 plus a newline, to standard output or standard error.
 */
#include "workbooks/tool/Commands.h"

#include <cstdio>

namespace zef::workbooktool {

void writeOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void writeError(const QString &text)
{
    // Flushing first makes printed lines appear before the error.
    std::fflush(stdout);
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace zef::workbooktool
