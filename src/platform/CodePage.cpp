/*
 * Holds the process-wide name of the ANSI code page and converts between it and QString through
 * codepage::decode and codepage::encode. On top of that it builds text-file reading: the
 * byte-order mark, or else the ANSI page, decides the decoding, and splitLines cuts the text into
 * lines. writeAnsiLines does the reverse, joining lines with CR LF, encoding them in the ANSI page
 * and writing them through QSaveFile.
 */
#include "platform/CodePage.h"

#include "platform/CodePageBackend.h"
#include "platform/Error.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <mutex>

namespace zef {

namespace {

QByteArray g_ansiName = QByteArrayLiteral("WINDOWS-1250");
// Guards g_ansiName, since setAnsiName and every conversion may run on different threads.
std::mutex g_mutex;

} // namespace

void CodePage::setAnsiName(const QByteArray &iconvName)
{
    std::lock_guard lock(g_mutex);
    // An empty name restores the default; other names are stored upper-cased.
    g_ansiName = iconvName.isEmpty() ? QByteArrayLiteral("WINDOWS-1250") : iconvName.toUpper();
}

QByteArray CodePage::ansiName()
{
    std::lock_guard lock(g_mutex);
    return g_ansiName;
}

QString CodePage::fromAnsi(const QByteArray &bytes)
{
    // Empty input returns at once without calling the backend, so an unknown code page name does
    // not throw for it.
    if (bytes.isEmpty())
        return {};
    return codepage::decode(bytes, ansiName());
}

QByteArray CodePage::toAnsi(const QString &text)
{
    if (text.isEmpty())
        return {};
    return codepage::encode(text, ansiName());
}

QString decodeTextBytes(const QByteArray &bytes)
{
    // A UTF-8 mark is three bytes and is dropped before decoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    // Without a byte-order mark the bytes are taken as ANSI.
    return CodePage::fromAnsi(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // For example, "a\r\nb\n" gives ["a","b"], and "a\n\nb" gives ["a","","b"].
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Text after the last line end forms a final line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QStringList readTextFileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(path, file.errorString()));
    return splitLines(decodeTextBytes(file.readAll()));
}

void writeAnsiLines(const QString &path, const QStringList &lines)
{
    // The new content goes to a file of its own and replaces the old one only
    // when complete: a full disk or a crash leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(path, file.errorString()));
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = CodePage::toAnsi(text);
    // A short write or a failed commit throws; the old file stays untouched, because only commit
    // replaces it.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(path, file.errorString()));
}

} // namespace zef
