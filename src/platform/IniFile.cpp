/*
 * Reads and edits a Windows-style profile file, rereading the whole file on every call. Lines come
 * through readTextFileLines, and section and key names match case-insensitively. writeString
 * rewrites the whole file in the ANSI code page. removeKey instead cuts the matching line out of
 * the raw bytes, so the rest of the file keeps its bytes; a UTF-16 file is the exception and is
 * rewritten as ANSI text.
 */
#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zef {

namespace {

QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        if (close > 0)
            return t.mid(1, close - 1).trimmed();
    }
    return {};
}

bool isSectionLine(const QString &line)
{
    const QString t = line.trimmed();
    // "[]" counts as a section line, with an empty name.
    return t.startsWith(u'[') && t.indexOf(u']') > 0;
}

// "key=value" -> key (trimmed); "" for comments and lines without "=".
QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    // A line starting with ";" is a comment and has no key.
    if (t.isEmpty() || t.startsWith(u';'))
        return {};
    const qsizetype eq = t.indexOf(u'=');
    // A line starting with "=" has no key either, because eq must be greater than 0.
    return eq > 0 ? t.left(eq).trimmed() : QString();
}

QString valueOf(const QString &line)
{
    // The value is everything after the first "=". For example, `Name = "a b" ` gives a b.
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    // The profile functions drop one pair of enclosing quotes.
    if (v.size() >= 2 &&
        ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

QStringList readLines(const QString &path)
{
    // A missing file reads as no lines; an unreadable one throws FileError from readTextFileLines.
    if (!QFileInfo::exists(path))
        return {};
    return readTextFileLines(path);
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QStringList lines;
    try {
        lines = readLines(m_path);
    } catch (const FileError &) {
        // Returns defaultValue when the file cannot be read.
        return defaultValue; // an unreadable file reads like a missing one
    }
    bool inSection = false;
    for (const QString &line : lines) {
        if (isSectionLine(line)) {
            // Each section header switches matching on or off, so a repeated section is searched
            // again, and the first match in file order wins.
            inSection = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The isEmpty check stops an empty key from matching comments and lines without "=".
        if (inSection && keyOf(line).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(line).isEmpty())
            return valueOf(line);
    }
    return defaultValue;
}

bool IniFile::hasSection(const QString &section) const
{
    try {
        for (const QString &line : readLines(m_path))
            if (isSectionLine(line) && sectionName(line).compare(section, Qt::CaseInsensitive) == 0)
                return true;
    } catch (const FileError &) {
    }
    return false;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A missing file starts empty and is created by the write; an unreadable one throws.
    QStringList lines = readLines(m_path);
    const QString entry = key + u'=' + value;
    qsizetype sectionStart = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSectionLine(lines[i])) {
            // Only the first section of that name is edited; the next header ends the search.
            if (sectionStart >= 0)
                break; // past the end of our section
            if (sectionName(lines[i]).compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        // An existing key is replaced in place and the file is written at once.
        if (keyOf(lines[i]).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(lines[i]).isEmpty()) {
            lines[i] = entry;
            writeAnsiLines(m_path, lines);
            return;
        }
        // insertAt follows the last non-blank line, so a new key goes before the blank lines that
        // separate sections. For example, with "[A]", "x=1", "", "[B]", the insert goes to index
        // 2.
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (sectionStart < 0) {
        // A missing section is appended at the end together with its key.
        lines << u'[' + section + u']' << entry;
    } else {
        lines.insert(insertAt, entry);
    }
    writeAnsiLines(m_path, lines);
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    if (!exists())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(m_path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();

    // A file in two-byte Unicode has no single-byte lines to cut out: its
    // lines are read and written back as text instead.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringList lines = readLines(m_path);
        bool inSection = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (isSectionLine(lines[i])) {
                inSection = sectionName(lines[i]).compare(section, Qt::CaseInsensitive) == 0;
                continue;
            }
            if (inSection && !keyOf(lines[i]).isEmpty() &&
                keyOf(lines[i]).compare(key, Qt::CaseInsensitive) == 0) {
                // Only the first matching key is removed.
                lines.removeAt(i);
                writeAnsiLines(m_path, lines);
                return;
            }
        }
        return;
    }

    // Section and key names are plain ASCII, so each line is matched on its
    // single-byte reading and cut out with its own line end.
    bool inSection = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // end points just past the "\n", or to the file's end for a last line without one.
        end = end < 0 ? bytes.size() : end + 1;
        // Reading as Latin-1 keeps one character per byte, so ASCII names match whatever the
        // file's code page is.
        const QString line = QString::fromLatin1(bytes.mid(start, end - start)).remove(u'\r').remove(u'\n');
        if (isSectionLine(line)) {
            inSection = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
        } else if (inSection && !keyOf(line).isEmpty() &&
                   keyOf(line).compare(key, Qt::CaseInsensitive) == 0) {
            // Exactly the bytes from start to end, line end included, are dropped.
            QByteArray kept = bytes.left(start) + bytes.mid(end);
            QSaveFile out(m_path);
            if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit())
                throw FileError(
                    QStringLiteral("Súbor %1 sa nedá zapísať: %2").arg(m_path, out.errorString()));
            return;
        }
        start = end;
    }
}

bool IniFile::remove()
{
    if (!QFileInfo::exists(m_path))
        return true;
    // A file that is already gone counts as removed.
    return QFile::remove(m_path);
}

} // namespace zef
