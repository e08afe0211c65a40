/*
 * Wraps one executed QSqlQuery so that its rows can be read forward with column look-up by name
 * and with formatted text. The column record is taken once at construction and serves the column
 * count, names and look-ups. A failed fetch, an unknown column name or an index out of range
 * becomes a DbError that carries the statement. Driver text passes through the scrub function
 * first. next() must place the query on a row before any value is read.
 */
#include "shopdb/ShopQuery.h"

#include "platform/sql/DbError.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>

namespace zef {

namespace {

// A point, no exponent, no trailing zeros: 12.5, 3, 0.0833333333333333.
QString numberText(double value)
{
    // Whole values below 1e15 in magnitude print as integers, for example 3.0 gives "3" and -12.0
    // gives "-12"; the limit keeps the cast to qint64 exact.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    // Anything else is written with 15 decimals and then trimmed, for example 12.5 gives
    // "12.500000000000000" and then "12.5".
    QString text = QString::number(value, 'f', 15);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

// m_record reads m_query, which is valid only because m_query is declared first and so is
// constructed first.
ShopQuery::ShopQuery(QSqlQuery query, QString statement, ErrorText scrub)
    : m_query(std::move(query)), m_record(m_query.record()), m_statement(std::move(statement)),
      m_scrub(std::move(scrub))
{
}

bool ShopQuery::next()
{
    if (m_query.next())
        return true;
    // A false from QSqlQuery::next is either the end of the rows or a fetch error; only a valid
    // lastError separates the two.
    const QSqlError error = m_query.lastError();
    if (error.isValid())
        throw DbError(m_scrub(error.text()), m_statement, error.nativeErrorCode());
    return false;
}

int ShopQuery::columnCount() const
{
    return m_record.count();
}

QMetaType ShopQuery::columnType(int column) const
{
    // This asks the query for a fresh record on each call, unlike the captured m_record used by
    // the other column members.
    return m_query.record().field(column).metaType();
}

QString ShopQuery::columnName(int column) const
{
    return m_record.fieldName(column);
}

int ShopQuery::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_record.count(); ++i) {
        // Names are compared without regard to case, and the first match wins, so of two
        // same-named columns only the earlier one can be reached by name.
        if (m_record.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int ShopQuery::requireColumn(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Stĺpec %1 nie je vo výsledku dotazu na databázu predajne.").arg(name),
                      m_statement);
    return index;
}

QVariant ShopQuery::value(int column) const
{
    // The index is checked against the captured column count, so -1 from a failed look-up also
    // throws here instead of giving an empty QVariant.
    if (column < 0 || column >= columnCount())
        throw DbError(QStringLiteral("Stĺpec %1 nie je vo výsledku dotazu na databázu predajne.").arg(column),
                      m_statement);
    return m_query.value(column);
}

QVariant ShopQuery::value(const QString &column) const
{
    return value(requireColumn(column));
}

QString ShopQuery::text(int column) const
{
    const QVariant v = value(column);
    // NULL is tested before the type, so a NULL date or number gives "" and never a formatted
    // zero.
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        // The pattern is fixed, so the text does not depend on the locale.
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Float is widened to double and goes through the same trimming as Double.
        return numberText(v.toDouble());
    default:
        // Every other type, including text that the driver returns for exact numbers, comes out as
        // QVariant::toString gives it.
        return v.toString();
    }
}

QString ShopQuery::text(const QString &column) const
{
    return text(requireColumn(column));
}

} // namespace zef
