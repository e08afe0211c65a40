/*
 * Wraps the settings INI file. Paths and the problem check work on the file itself, while each
 * getter reads one key from its section with a default, so a missing file or key still gives a
 * value. problem() inspects the raw bytes to word a message for the person, and centralDb()
 * gathers the central connection's keys into one CentralDbConfig.
 */
#include "services/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace zef {

namespace {
const QString kSectionZef = QStringLiteral("ZEF");
const QString kSectionCentralDb = QStringLiteral("CentralDB");
const QString kSectionNastavenia = QStringLiteral("Nastavenia");
} // namespace

AppSettings::AppSettings(const QString &iniPath) : m_file(iniPath)
{
}

QString AppSettings::folder() const
{
    return QFileInfo(m_file.path()).absolutePath();
}

QString AppSettings::problem() const
{
    // A missing file gives "" just like a sound one; exists() tells the two apart.
    if (!m_file.exists())
        return {};
    QFile file(m_file.path());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Súbor nastavení %1 sa nedá čítať: %2").arg(m_file.path(), file.errorString());
    const QByteArray bytes = file.readAll();
    // A file holding only whitespace counts as empty.
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("Súbor nastavení %1 je prázdny.").arg(m_file.path());
    // A leading FF FE or FE FF marks UTF-16, where zero bytes are normal; in any other file a zero
    // byte means it is not text.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!utf16 && bytes.contains('\0'))
        return QStringLiteral("Súbor nastavení %1 nie je textový súbor.").arg(m_file.path());
    // The section test comes after the byte checks, so an unreadable, empty or binary file is
    // named as such rather than as lacking [ZEF].
    if (!m_file.hasSection(kSectionZef))
        return QStringLiteral("V súbore nastavení %1 chýba sekcia [ZEF].").arg(m_file.path());
    return {};
}

QString AppSettings::identifikator() const
{
    return m_file.readString(kSectionZef, QStringLiteral("Identifikator"), QStringLiteral("0"));
}

bool AppSettings::debug() const
{
    return m_file.readString(kSectionZef, QStringLiteral("Debug"), QStringLiteral("0")) == QLatin1String("1");
}

void AppSettings::saveIdentifikator(const QString &identifier)
{
    m_file.writeString(kSectionZef, QStringLiteral("Identifikator"), identifier);
}

void AppSettings::forgetIdentifikator()
{
    m_file.removeKey(kSectionZef, QStringLiteral("Identifikator"));
}

CentralDbConfig AppSettings::centralDb() const
{
    CentralDbConfig config;
    auto read = [this](const char *key, const QString &def) {
        return m_file.readString(kSectionCentralDb, QString::fromLatin1(key), def);
    };
    // The driver's default is whatever CentralDbConfig starts with; the value read is trimmed and
    // lower-cased, so surrounding spaces and letter case in the file do not matter.
    config.driver = read("Driver", config.driver).trimmed().toLower();
    QString file = read("Database", QStringLiteral("zef-central.db"));
    // A relative path is resolved against the settings file's folder: Database=data/c.db with the
    // settings at /opt/app/zef.ini gives /opt/app/data/c.db.
    if (QFileInfo(file).isRelative())
        file = QDir(folder()).absoluteFilePath(file);
    config.databaseFile = file;
    config.alias = read("Alias", config.alias);
    config.alternateAlias = read("AlternateAlias", config.alternateAlias);
    config.user = read("User", QStringLiteral("zef"));
    // The password lives only in the settings file (see zef.ini.example).
    config.password = read("Password", QString());
    // A value that is no positive number keeps the default.
    bool ok = false;
    // " 200 " becomes 200, while "0", "-5", "abc" or an absent key keep the default.
    const int prefetch = read("PrefetchRows", QString()).trimmed().toInt(&ok);
    if (ok && prefetch > 0)
        config.prefetchRows = prefetch;
    return config;
}

QString AppSettings::defaultValue(const QString &key)
{
    // The table is built once, on the first call; a key not listed gives an empty string, the same
    // as Lokalizacia, whose listed default is empty.
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("KodovaStranka"), QStringLiteral("WINDOWS-1250")},
        {QStringLiteral("Lokalizacia"), QString()},
        {QStringLiteral("SupportKontakt"),
         QStringLiteral("Podpora ZEF: +421 2 4444 5555, podpora@zef-objednavanie.sk")},
        {QStringLiteral("ObrazkyURL"), QStringLiteral("https://eshop.kelto.sk/prilohy/")},
        {QStringLiteral("VzdialenaPodpora"), QStringLiteral("AnyDesk_ZEF.exe")},
        {QStringLiteral("WebAvu"), QStringLiteral("https://www.avu.sk")},
        {QStringLiteral("WebZef"), QStringLiteral("https://www.zef-objednavanie.sk")},
        {QStringLiteral("WebKelto"), QStringLiteral("https://www.kelto.sk")},
        {QStringLiteral("WebSorba"), QStringLiteral("https://eshop.sorba.sk")},
        {QStringLiteral("SupportEmail"), QStringLiteral("podpora@zef-objednavanie.sk")},
        {QStringLiteral("SorbaCloudServer"), QStringLiteral("cloud.sorba.sk")},
        {QStringLiteral("MssqlOdbcDriver"), QStringLiteral("FreeTDS")},
    };
    return defaults.value(key);
}

QString AppSettings::value(const QString &key) const
{
    // The default is looked up on every read, also when the key is present.
    return m_file.readString(kSectionNastavenia, key, defaultValue(key));
}

} // namespace zef
