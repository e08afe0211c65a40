#include "import/ParkedLines.h"

#include "platform/Error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zef {

namespace {

// A field the reader would split, trim or unquote goes in quotes, its
// quotes doubled.
QString field(const QString &value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'"') && value.trimmed() == value;
    if (plain)
        return value;
    return u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

} // namespace

QString ParkedLines::text(const QList<ImportLine> &lines)
{
    QString text;
    for (const ImportLine &line : lines)
        text += field(line.intKod) + u';' + QString::number(line.pocet) + u';' + field(line.identifier) +
                u';' + field(line.note) + QStringLiteral("\r\n");
    return text;
}

QString ParkedLines::fileName(const QString &sourceFile, const QList<ImportLine> &lines)
{
    const QByteArray hash =
        QCryptographicHash::hash(text(lines).toUtf8(), QCryptographicHash::Sha256).toHex();
    QString base = QFileInfo(sourceFile).completeBaseName();
    // The source's name comes from outside: it names a file in this folder only.
    for (QChar &c : base)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            c = u'_';
    if (base.isEmpty())
        base = QStringLiteral("import");
    return QStringLiteral("odlozene-%1-%2.csv").arg(base.left(80), QString::fromLatin1(hash.left(8)));
}

QString ParkedLines::write(const QString &folder, const QString &sourceFile, const QList<ImportLine> &lines)
{
    const QString path = QDir(folder).filePath(fileName(sourceFile, lines));
    // UTF-8 with its byte-order mark, which the import reads as such: no
    // character of a note is lost to the code page.
    QSaveFile out(path);
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text(lines).toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw FileError(QStringLiteral("Odložené riadky importu sa nepodarilo zapísať do %1: %2")
                            .arg(path, out.errorString()));
    return path;
}

} // namespace zef
