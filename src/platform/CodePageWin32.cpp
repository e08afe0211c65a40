/*
 * Implements the codepage backend on Windows. A code page name is turned into a number, then
 * MultiByteToWideChar or WideCharToMultiByte runs twice: once to measure the output and once to
 * fill it.
 */
#include "platform/CodePageBackend.h"

#include "platform/Error.h"

#include <QRegularExpression>

#include <windows.h>

namespace zef::codepage {

namespace {

// The code page number of a name as zef.ini gives it: "WINDOWS-1250",
// "CP1250", "1250", "UTF-8".
UINT codePageNumber(const QByteArray &name)
{
    const QByteArray upper = name.toUpper();
    if (upper == "UTF-8" || upper == "UTF8")
        return CP_UTF8;
    static const QRegularExpression number(QStringLiteral("^(?:WINDOWS-|CP|IBM)?(\\d{3,5})$"));
    const QRegularExpressionMatch match = number.match(QString::fromLatin1(upper));
    // For example, "cp1250" becomes "CP1250" and gives 1250, "IBM852" gives 852, and "latin2" does
    // not match, gives 0 and throws.
    const UINT codePage = match.hasMatch() ? match.captured(1).toUInt() : 0;
    if (codePage == 0 || !IsValidCodePage(codePage))
        throw Error(QStringLiteral("Kódová stránka %1 nie je podporovaná.").arg(QString::fromLatin1(name)));
    return codePage;
}

} // namespace

QString decode(const QByteArray &bytes, const QByteArray &codePageName)
{
    const UINT codePage = codePageNumber(codePageName);
    // A length of 0 (empty or failed input) yields an empty string, and the second call then
    // writes nothing.
    const int length = MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

QByteArray encode(const QString &text, const QByteArray &codePageName)
{
    const UINT codePage = codePageNumber(codePageName);
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    // The system's best-fit mapping transliterates as iconv's //TRANSLIT
    // does; the rest becomes "?".
    const char *unmappable = codePage == CP_UTF8 ? nullptr : "?";
    const int length =
        WideCharToMultiByte(codePage, 0, wide, int(text.size()), nullptr, 0, unmappable, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    WideCharToMultiByte(codePage, 0, wide, int(text.size()), bytes.data(), length, unmappable, nullptr);
    return bytes;
}

} // namespace zef::codepage
