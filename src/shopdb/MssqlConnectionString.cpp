#include "shopdb/MssqlConnectionString.h"

namespace zef {

QString odbcBraced(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString mssqlConnectionString(const ShopLogin &login)
{
    // FreeTDS takes the port and the protocol version as keywords of their
    // own; Microsoft's drivers on Windows ignore both and read the port
    // after the host ("host,port").
    const bool freeTds = login.odbcDriver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
    QString server = login.host;
    if (!freeTds && !login.port.isEmpty())
        server += u',' + login.port;
    QString text = QStringLiteral("DRIVER=") + odbcBraced(login.odbcDriver) + QStringLiteral(";SERVER=") +
                   odbcBraced(server) + u';';
    if (freeTds && !login.port.isEmpty())
        text += QStringLiteral("PORT=") + odbcBraced(login.port) + u';';
    text += QStringLiteral("DATABASE=") + odbcBraced(login.database) + QStringLiteral(";UID=") +
            odbcBraced(login.user) + QStringLiteral(";PWD=") + odbcBraced(login.password) + u';';
    if (freeTds)
        text += QStringLiteral("TDS_Version=7.2;");
    return text;
}

} // namespace zef
