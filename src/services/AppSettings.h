#pragma once

#include "centraldb/CentralDb.h"
#include "platform/IniFile.h"

#include <QString>

namespace zef {

// zef.ini beside the executable. Section "ZEF" holds the partner identifier
// and the debug switch; "CentralDB" where the central database is; "Nastavenia"
// the workstation's other settings, each with a default.
class AppSettings {
public:
    explicit AppSettings(const QString &iniPath);

    IniFile &file() { return m_file; }
    const IniFile &file() const { return m_file; }
    bool exists() const { return m_file.exists(); }
    // What is wrong with an existing settings file, in words for the person
    // ("" when it is fine or missing): empty, not text, no [ZEF] section.
    QString problem() const;
    QString folder() const;

    // Section "ZEF".
    QString identifikator() const;                     // default "0"
    bool debug() const;                                // "Debug" equal to "1"
    void saveIdentifikator(const QString &identifier); // throws FileError
    // The identifier the central database refused is forgotten, so the next
    // start asks again; the central connection and the workstation's settings
    // stay as they are. Throws FileError.
    void forgetIdentifikator();

    CentralDbConfig centralDb() const;

    // Section "Nastavenia" (a missing key gives its default).
    QString value(const QString &key) const;
    QString codePage() const { return value(QStringLiteral("KodovaStranka")); }
    QString locale() const { return value(QStringLiteral("Lokalizacia")); }
    QString supportContact() const { return value(QStringLiteral("SupportKontakt")); }
    QString pictureBaseUrl() const { return value(QStringLiteral("ObrazkyURL")); }
    QString remoteSupportProgram() const { return value(QStringLiteral("VzdialenaPodpora")); }
    QString webAvu() const { return value(QStringLiteral("WebAvu")); }
    QString webZef() const { return value(QStringLiteral("WebZef")); }
    QString webKelto() const { return value(QStringLiteral("WebKelto")); }
    QString webSorba() const { return value(QStringLiteral("WebSorba")); }
    // The support address and the chain cloud's host that the shop and cloud
    // connection failures name; the unixODBC driver for EuroOffice's server.
    QString supportEmail() const { return value(QStringLiteral("SupportEmail")); }
    QString sorbaCloudServer() const { return value(QStringLiteral("SorbaCloudServer")); }
    QString mssqlOdbcDriver() const { return value(QStringLiteral("MssqlOdbcDriver")); }

    static QString defaultValue(const QString &key);

private:
    IniFile m_file;
};

} // namespace zef
