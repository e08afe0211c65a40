#pragma once

#include "platform/sql/DbError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zef {

// The rows a query returned, by column name (without regard to case) or position.
class SqlRows {
public:
    QStringList columns;
    QList<QVariantList> rows;

    int count() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // -1 when there is no such column.
    int columnIndex(const QString &name) const;
    QVariant value(int row, int column) const;
    // Throws DbError for an unknown column.
    QVariant value(int row, const QString &column) const;
    // NULL gives "", a date the program's form "dd.MM.yyyy HH:mm:ss", other
    // values their QVariant text (numbers with a point).
    QString text(int row, int column) const;
    QString text(int row, const QString &column) const;
    // First column of the first row, "" without a row.
    QString firstText() const;
};

} // namespace zef
