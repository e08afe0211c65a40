#pragma once

#include <QString>
#include <QVariant>

namespace zef {

class RegionalFormat;

// How the goods chooser shows a value of its query: the prices, which the
// query gives as text with a point and four decimals ("0.6200"), as money
// in the regional form ("0,62") like the order grid beside it; everything
// else in its default text form. The query's text stays the value.
QString chooserCellText(const QString &field, const QVariant &value, const RegionalFormat &regional);

// The chooser's column headings, by query column.
QString chooserHeading(const QString &field);

} // namespace zef
