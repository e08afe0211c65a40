#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>

namespace zef {

// The rows of one shop statement, read forward one at a time. QMYSQL holds
// the whole result on the client already, so the rows are walked where they
// lie and never copied into a second list: a shop's two million cards would
// otherwise sit in memory twice.
class ShopQuery {
public:
    using ErrorText = std::function<QString(const QString &)>;

    ShopQuery(QSqlQuery query, QString statement, ErrorText scrub);
    ShopQuery(ShopQuery &&) = default;
    ShopQuery &operator=(ShopQuery &&) = default;

    // The next row; false after the last. A row that cannot be fetched (the
    // connection was lost mid-way) throws DbError instead of ending quietly.
    bool next();

    // The number of rows, -1 when the driver cannot tell before they are
    // read (QMYSQL always can).
    int size() const { return m_query.size(); }
    int columnCount() const;
    QString columnName(int column) const;
    // The type the server gives the column; a DECIMAL is a Double here even
    // though its values arrive as exact text.
    QMetaType columnType(int column) const;
    // -1 when there is no such column (without regard to case).
    int columnIndex(const QString &name) const;

    // The current row's value; an unknown column throws DbError.
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    bool isNull(const QString &column) const { return value(column).isNull(); }
    // NULL gives ""; a date and time "yyyy-MM-dd hh:mm:ss", a date
    // "yyyy-MM-dd"; numbers as the driver writes them (a point).
    QString text(int column) const;
    QString text(const QString &column) const;

    const QString &statement() const { return m_statement; }
    // Ends the result on the client, so the connection can take the next one.
    void finish() { m_query.finish(); }

private:
    int requireColumn(const QString &name) const;

    QSqlQuery m_query;
    // The result's columns, taken once: the driver builds a new record at
    // every call, which a loop over a shop's cards would pay per value.
    QSqlRecord m_record;
    QString m_statement;
    ErrorText m_scrub;
};

} // namespace zef
