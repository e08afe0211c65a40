#include "platform/CodePageBackend.h"

#include "platform/Error.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace zef::codepage {

namespace {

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

QString decode(const QByteArray &bytes, const QByteArray &codePageName)
{
    return QString::fromUtf8(convert(bytes, "UTF-8", codePageName.constData()));
}

QByteArray encode(const QString &text, const QByteArray &codePageName)
{
    const QByteArray name = codePageName + "//TRANSLIT";
    return convert(text.toUtf8(), name.constData(), "UTF-8");
}

} // namespace zef::codepage
