#pragma once

#include "platform/RegionalFormat.h"
#include "platform/workbook/Worksheet.h"

#include <QString>

namespace zef {

// A cell's value in the text form the chain workbook imports work with:
// text as typed (leading zeros and blanks kept), a number in the shortest
// regional form (1234567,891; a 13-digit barcode typed as a number keeps
// its digits, though not its lost leading zeros), a date as "dd.MM.yyyy"
// with " HH:mm:ss" when it has a time, never its serial number. An error
// value keeps its text ("#N/A"); the caller refuses it by its type.
QString cellText(const CellValue &value, const RegionalFormat &format);

// "text", "number", "date", "boolean", "error", "empty".
QString cellTypeName(CellType type);

} // namespace zef
