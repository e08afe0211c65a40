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
    QString text = QStringLiteral("DRIVER=") + odbcBraced(login.odbcDriver) + QStringLiteral(";SERVER=") +
                   odbcBraced(login.host) + u';';
    if (!login.port.isEmpty())
        text += QStringLiteral("PORT=") + odbcBraced(login.port) + u';';
    text += QStringLiteral("DATABASE=") + odbcBraced(login.database) + QStringLiteral(";UID=") +
            odbcBraced(login.user) + QStringLiteral(";PWD=") + odbcBraced(login.password) +
            QStringLiteral(";TDS_Version=7.2;");
    return text;
}

} // namespace zef
