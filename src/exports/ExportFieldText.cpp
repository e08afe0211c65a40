#include "exports/ExportFieldText.h"

#include <QDate>
#include <QDateTime>

namespace zef::exports {

QString exportFieldText(const QVariant &value, const RegionalFormat &regional)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return regional.formatNumber(value.toDouble());
    case QMetaType::QDate:
        return regional.formatDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.time() == QTime(0, 0))
            return regional.formatDate(moment.date());
        return RegionalFormat::formatDateTime(moment);
    }
    default:
        return value.toString();
    }
}

QString centralExportLine(const QVariantList &row, const RegionalFormat &regional)
{
    QString line;
    for (const QVariant &value : row)
        line += exportFieldText(value, regional);
    return line;
}

namespace {

bool needsQuotes(const QString &text)
{
    for (const QChar c : text)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

} // namespace

QString shopExportLine(const QVariantList &row, const RegionalFormat &regional)
{
    QString line;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += u';';
        const QString text = exportFieldText(row.at(c), regional);
        if (needsQuotes(text))
            line += u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            line += text;
    }
    return line;
}

} // namespace zef::exports
