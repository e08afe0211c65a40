#pragma once

#include "platform/RegionalFormat.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace zef::exports {

// The text of one result value in an export file, as the shops' programs
// read it: NULL empty, numbers in the regional form (shortest, decimal
// comma), dates "dd.MM.yyyy" with " HH:mm:ss" only when the time is not
// midnight, any other value its own text.
QString exportFieldText(const QVariant &value, const RegionalFormat &regional);

// The text of a date the embedded database handed over as it stores it
// ('YYYY-MM-DD HH:MM:SS', local time): the same text exportFieldText gives
// the date, read by hand because a local time built per value would cost
// more than the rest of the row. Text of another form stays as it is.
QString storedDateExportText(const QString &stored);

// A row whose stored date texts (storedDates marks them) are replaced by
// their export text (storedDateExportText), or by the dates they stand for.
QVariantList storedDatesAsText(const QVariantList &row, const QList<bool> &storedDates);
QVariantList storedDatesAsDates(const QVariantList &row, const QList<bool> &storedDates);

// A line of a central data query whose server builds the whole line: the
// values joined with nothing between them. storedDates marks the columns
// whose values are stored date text (CentralCursor::storedDates()).
QString centralExportLine(const QVariantList &row, const RegionalFormat &regional,
                          const QList<bool> &storedDates = {});
// The same appended to line: an export reuses one buffer for all its lines.
void appendCentralExportLine(QString &line, const QVariantList &row, const RegionalFormat &regional,
                             const QList<bool> &storedDates = {});

// A decimal the shop's database handed over as exact text ("12.5000",
// "-0.50", a DECIMAL(38,10) of 28 integer digits) in the regional form with
// every digit kept and no trailing zeros ("12,5", "-0,5"). Text that is not
// a plain decimal (an exponent, "inf") gives an empty optional.
std::optional<QString> exactDecimalText(const QString &text, QChar decimalSeparator);

// The first value of a row that a file cannot hold truthfully (an infinite
// or undefined number): its column index, or -1 when every value can be
// written.
qsizetype firstUnwritableValue(const QVariantList &row);

// A line of a shop data query: the values joined by ";". A value holding
// ";", CR or LF is quoted as CSV (inner quotes doubled), so the reader still
// finds the columns and lines; every other value stays bare, a double quote
// included.
QString shopExportLine(const QVariantList &row, const RegionalFormat &regional);

} // namespace zef::exports
