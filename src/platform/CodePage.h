#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zef {

// The shops' files and logs are in the Windows ANSI code page (Windows-1250
// unless zef.ini says otherwise). Conversion goes through the system: iconv
// on Linux, the code page functions on Windows.
class CodePage {
public:
    static void setAnsiName(const QByteArray &iconvName);
    static QByteArray ansiName();

    static QString fromAnsi(const QByteArray &bytes);
    // A character the code page lacks becomes "?".
    static QByteArray toAnsi(const QString &text);
};

// Decodes a whole text file's bytes: a byte-order mark selects UTF-8 or
// UTF-16 (LE/BE), otherwise the ANSI code page applies.
QString decodeTextBytes(const QByteArray &bytes);

// Splits text into lines ending at CR, LF or CR LF. A final line ending does
// not start a further, empty line.
QStringList splitLines(const QString &text);

// Reads a text file as decodeTextBytes + splitLines. Throws FileError.
QStringList readTextFileLines(const QString &path);

// Writes lines each followed by CR LF, in the ANSI code page. Throws FileError.
void writeAnsiLines(const QString &path, const QStringList &lines);

} // namespace zef
