#include "platform/CodePage.h"

#include "platform/Error.h"

#include <QFile>
#include <QStringDecoder>

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace zef {

namespace {

QByteArray g_ansiName = QByteArrayLiteral("WINDOWS-1250");
std::mutex g_mutex;

// Runs iconv over the whole input. Invalid or unmappable input is replaced by
// "?" so that a stray byte never loses the rest of a line.
QByteArray convert(const QByteArray &input, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw Error(QStringLiteral("Kódová stránka %1 nie je podporovaná.")
                        .arg(QString::fromLatin1(from == QByteArray("UTF-8") ? to : from)));
    QByteArray out;
    out.reserve(input.size() * 2 + 16);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, int(sizeof buffer - outLeft));
        if (rc == size_t(-1) && errno != E2BIG) {
            // EILSEQ / EINVAL: write "?" (the same byte in UTF-8 and every
            // ANSI code page) and skip the offending input.
            out.append('?');
            // Skip one input unit: one byte, or for UTF-8 input the whole character.
            size_t skip = 1;
            if (QByteArray(from) == "UTF-8") {
                const auto lead = static_cast<unsigned char>(*in);
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                skip = std::min(skip, inLeft);
            }
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

void CodePage::setAnsiName(const QByteArray &iconvName)
{
    std::lock_guard lock(g_mutex);
    g_ansiName = iconvName.isEmpty() ? QByteArrayLiteral("WINDOWS-1250") : iconvName.toUpper();
}

QByteArray CodePage::ansiName()
{
    std::lock_guard lock(g_mutex);
    return g_ansiName;
}

QString CodePage::fromAnsi(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    return QString::fromUtf8(convert(bytes, "UTF-8", ansiName().constData()));
}

QByteArray CodePage::toAnsi(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QByteArray name = ansiName() + "//TRANSLIT";
    return convert(text.toUtf8(), name.constData(), "UTF-8");
}

QString decodeTextBytes(const QByteArray &bytes)
{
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
    return CodePage::fromAnsi(bytes);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(path, file.errorString()));
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = CodePage::toAnsi(text);
    if (file.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(path, file.errorString()));
}

} // namespace zef
