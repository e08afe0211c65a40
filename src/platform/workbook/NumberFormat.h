#pragma once

#include <QStringView>

namespace zef::workbook {

// Whether a cell's number format shows a date or time: a number in such a
// cell is handed out as a date, as the spreadsheet's cell value does.
// Built-in formats 14-22, 27-36, 45, 47 and 50-58 are dates and times (27-36
// and 50-58 those of the East-Asian editions); 46 ("[h]:mm:ss") and the
// other built-ins are not.
bool isBuiltInDateFormat(int formatId);
// A format code shows a date when a day, month, year, hour or second letter
// stands outside quotes, brackets and escapes ("dd.mm.yyyy", "h:mm"). Not a
// date: an elapsed time ("[h]:mm", "[mm]:ss"), a duration that stays a
// number; a lone "D", "H" or "S" with no other date part.
bool isDateFormatCode(QStringView code);

// The first day of the 1904 date system, counted from 30.12.1899.
constexpr double kDate1904Offset = 1462;
// 31.12.9999 is the last day a date cell can hold; beyond, it stays a number.
constexpr double kLastDateSerial = 2958466;

} // namespace zef::workbook
