#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>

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
    return t.startsWith(u'[') && t.indexOf(u']') > 0;
}

// "key=value" -> key (trimmed); "" for comments and lines without "=".
QString keyOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return {};
    const qsizetype eq = t.indexOf(u'=');
    return eq > 0 ? t.left(eq).trimmed() : QString();
}

QString valueOf(const QString &line)
{
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    // The profile functions drop one pair of enclosing quotes.
    if (v.size() >= 2 &&
        ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    return v;
}

QStringList readLines(const QString &path)
{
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
        return defaultValue; // an unreadable file reads like a missing one
    }
    bool inSection = false;
    for (const QString &line : lines) {
        if (isSectionLine(line)) {
            inSection = sectionName(line).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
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
    QStringList lines = readLines(m_path);
    const QString entry = key + u'=' + value;
    qsizetype sectionStart = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isSectionLine(lines[i])) {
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
        if (keyOf(lines[i]).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(lines[i]).isEmpty()) {
            lines[i] = entry;
            writeAnsiLines(m_path, lines);
            return;
        }
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (sectionStart < 0) {
        lines << u'[' + section + u']' << entry;
    } else {
        lines.insert(insertAt, entry);
    }
    writeAnsiLines(m_path, lines);
}

bool IniFile::remove()
{
    if (!QFileInfo::exists(m_path))
        return true;
    return QFile::remove(m_path);
}

} // namespace zef
