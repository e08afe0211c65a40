#pragma once

#include <QString>

namespace zef {

// A settings file read and written the way the Windows profile functions do:
// section and key names match without regard to case, a missing key gives the
// caller's default, writing one key keeps the rest of the file, lines end CR LF.
// Every call reads the file anew, so an edit by hand is seen at the next read.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool hasSection(const QString &section) const;
    // Creates the file or section when needed. Throws FileError.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Removes the key's line from the section and leaves every other byte of
    // the file as it was (other keys, other sections, comments, line ends).
    // Nothing happens when the file or the key is missing. Throws FileError.
    void removeKey(const QString &section, const QString &key);
    // Deletes the whole file; true when it is gone afterwards.
    bool remove();

private:
    QString m_path;
};

} // namespace zef
