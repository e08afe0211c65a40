#pragma once

#include <QByteArray>
#include <QString>

// The system's converter behind CodePage: iconv on Linux, the Windows code
// page functions on Windows. Invalid or unmappable input becomes "?", so a
// stray byte never loses the rest of a line; a name the system does not know
// throws Error.
namespace zef::codepage {

QString decode(const QByteArray &bytes, const QByteArray &codePageName);
// Characters the code page lacks are transliterated where the system can
// (č -> c), else "?".
QByteArray encode(const QString &text, const QByteArray &codePageName);

} // namespace zef::codepage
