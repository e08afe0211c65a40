#include "platform/RegionalFormat.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace zef {

RegionalFormat RegionalFormat::fromName(const QString &name)
{
    const QString n = name.trimmed();
    // Blank text or "system" in any letter case keeps the workstation's locale; any other name
    // goes to QLocale as it is.
    if (n.isEmpty() || n.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        return RegionalFormat(QLocale::system());
    return RegionalFormat(QLocale(n));
}

QChar RegionalFormat::decimalSeparator() const
{
    const QString d = m_locale.decimalPoint();
    // Qt gives the decimal point as a string, so an empty one falls back to a point.
    return d.isEmpty() ? QChar(u'.') : d.at(0);
}

QString RegionalFormat::formatNumber(double value) const
{
    // NaN and infinity keep Qt's own text, with no separator swap.
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    // Shortest form with up to 15 significant digits, as FloatToStr writes it.
    QString text = QString::number(value, 'g', 15);
    // Zeros are trimmed only from a plain decimal form: in an exponent form such as "1e+20" the
    // zeros belong to the exponent.
    if (text.contains(u'.') && !text.contains(u'e')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // The point is swapped last, so 12.5 becomes "12,5" under a decimal-comma locale.
    text.replace(u'.', decimalSeparator());
    return text;
}

QString RegionalFormat::formatMoney(double value) const
{
    return m_locale.toString(value, 'f', 2);
}

QString RegionalFormat::fieldText(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble());
    case QMetaType::QDate:
        return formatDate(value.toDate());
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime());
    default:
        return value.toString();
    }
}

bool RegionalFormat::toDouble(const QString &text, double *value) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Grouped figures ("1 000") are not numbers to the classic conversion.
    QLocale strict = m_locale;
    // A grouped "1 000" fails, while "12,5" still reads as 12.5 under a decimal-comma locale.
    strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = strict.toDouble(t, &ok);
    if (ok && value)
        *value = v;
    return ok;
}

bool RegionalFormat::toInt(const QString &text, qint64 *value) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // This is not locale-aware: "12,5" and "1 000" fail, and a leading sign is taken.
    const qint64 v = t.toLongLong(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace zef
