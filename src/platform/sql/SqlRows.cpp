/*
 * Reads cells from a query result held as column names plus rows of QVariant. Row and column
 * bounds are checked, and a failure throws DbError naming the row or column count. The text
 * accessors write doubles in the central database's point form through numberText, independent of
 * any regional separator. Dates come out in fixed day-first forms. The name overloads resolve the
 * column through columnIndex first, then use the positional ones.
 */
#include "platform/sql/SqlRows.h"

#include "platform/RegionalFormat.h"

#include <cmath>

namespace zef {

namespace {

// Numbers as the central database's text form: a point, no exponent, no
// trailing zeros (12.5, 3, 0.0833333333333333).
QString numberText(double value)
{
    // Whole values under 1e15 in size print through qint64, so 3.0 gives "3".
    if (value == double(qint64(value)) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    // The 15-digit 'g' form is kept unless it chose an exponent. In that case 1e-7 ("1e-07") is
    // redone in fixed form as "0.000000100000000", then trimmed to "0.0000001".
    if (!text.contains(QLatin1Char('e')))
        return text;
    text = QString::number(value, 'f', 15);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

int SqlRows::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        // Names match without regard to case, and with duplicate names the first column wins.
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant SqlRows::value(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        throw DbError(
            QStringLiteral("Riadok %1 výsledku neexistuje (riadkov: %2).").arg(row).arg(rows.size()));
    const QVariantList &values = rows.at(row);
    if (column < 0 || column >= values.size())
        throw DbError(
            QStringLiteral("Stĺpec %1 výsledku neexistuje (stĺpcov: %2).").arg(column).arg(values.size()));
    return values.at(column);
}

QVariant SqlRows::value(int row, const QString &column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(
            QStringLiteral("Stĺpec %1 nie je vo výsledku (%2).").arg(column, columns.join(QLatin1Char(','))));
    return value(row, index);
}

QString SqlRows::text(int row, int column) const
{
    const QVariant v = value(row, column);
    // A NULL cell gives an empty string. A QDate gets the day form without time, and a QDateTime
    // gets it with time.
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    case QMetaType::QDate:
        return RegionalFormat().formatDate(v.toDate());
    case QMetaType::QDateTime:
        return RegionalFormat::formatDateTime(v.toDateTime());
    default:
        return v.toString();
    }
}

QString SqlRows::text(int row, const QString &column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(
            QStringLiteral("Stĺpec %1 nie je vo výsledku (%2).").arg(column, columns.join(QLatin1Char(','))));
    return text(row, index);
}

QString SqlRows::firstText() const
{
    // An empty result, or a first row without cells, gives "" instead of the DbError that text()
    // would throw.
    if (rows.isEmpty() || rows.first().isEmpty())
        return QString();
    return text(0, 0);
}

} // namespace zef
