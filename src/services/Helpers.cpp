/*
 * Small standalone helpers: diacritic folding by table lookup, packing a colour into one integer,
 * a number test in the regional format, and rewriting a text file as UTF-8.
 */
#include "services/Helpers.h"

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/RegionalFormat.h"

#include <QFile>

namespace zef {

QString BezDiakritiky(const QString &retazec)
{
    // Letter pairs in the order of the folding table; each step matches both
    // cases, so every letter ends as its plain lower-case form.
    static const struct {
        char16_t lower;
        char16_t upper;
        char16_t plain;
    } table[] = {
        {u'á', u'Á', u'a'}, {u'č', u'Č', u'c'}, {u'ď', u'Ď', u'd'}, {u'é', u'É', u'e'}, {u'í', u'Í', u'i'},
        {u'ľ', u'Ľ', u'l'}, {u'ň', u'Ň', u'n'}, {u'ó', u'Ó', u'o'}, {u'š', u'Š', u's'}, {u'ť', u'Ť', u't'},
        {u'ú', u'Ú', u'u'}, {u'ý', u'Ý', u'y'}, {u'ž', u'Ž', u'z'}, {u'ô', u'Ô', u'o'}, {u'ř', u'Ř', u'r'},
        {u'ě', u'Ě', u'e'}, {u'ö', u'Ö', u'o'}, {u'ů', u'Ů', u'u'}, {u'ä', u'Ä', u'a'},
    };
    // Each character is looked up in the table in order and replaced by the first entry matching
    // either case. Unlisted characters, plain capitals included, stay as they are: "Ťa" gives
    // "ta", and "A" stays "A".
    QString result = retazec;
    for (QChar &c : result) {
        for (const auto &entry : table) {
            if (c.unicode() == entry.lower || c.unicode() == entry.upper) {
                c = QChar(entry.plain);
                break;
            }
        }
    }
    return result;
}

quint32 RGBToColor(int r, int g, int b)
{
    // For example, (255, 128, 0) gives 255 + 128*256 = 33023; the mask makes 300 count as 44 and
    // -1 as 255.
    return quint32(r & 0xFF) + quint32(g & 0xFF) * 256u + quint32(b & 0xFF) * 65536u;
}

bool SkontrolujCiJeCislo(const QString &text, const RegionalFormat &format)
{
    return format.toDouble(text, nullptr);
}

void ConvertANSIFileToUTF8File(const QString &AInputFileName, const QString &AOutputFileName)
{
    const QStringList lines = readTextFileLines(AInputFileName);
    QString joined;
    // Every line, the last one too, gets CR LF, so an input with no lines writes only the
    // byte-order mark.
    for (const QString &line : lines)
        joined += line + QStringLiteral("\r\n");
    QFile out(AOutputFileName);
    // Truncate replaces an existing output file rather than appending to it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(
            QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(AOutputFileName, out.errorString()));
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + joined.toUtf8();
    // A short write also counts as a failure.
    if (out.write(bytes) != bytes.size())
        throw FileError(
            QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(AOutputFileName, out.errorString()));
}

} // namespace zef
