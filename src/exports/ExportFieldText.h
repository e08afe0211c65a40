#pragma once

#include "platform/RegionalFormat.h"

#include <QString>
#include <QVariant>

namespace zef::exports {

// The text of one result value in an export file, as the shops' programs
// read it: NULL empty, numbers in the regional form (shortest, decimal
// comma), dates "dd.MM.yyyy" with " HH:mm:ss" only when the time is not
// midnight, any other value its own text.
QString exportFieldText(const QVariant &value, const RegionalFormat &regional);

// A line of a central data query whose server builds the whole line: the
// values joined with nothing between them.
QString centralExportLine(const QVariantList &row, const RegionalFormat &regional);

// A line of a shop data query: the values joined by ";". A value holding
// ";", a double quote, CR or LF is quoted as CSV (inner quotes doubled), so
// the reader still finds the columns; every other value stays bare.
QString shopExportLine(const QVariantList &row, const RegionalFormat &regional);

} // namespace zef::exports
