/*
 * Builds the caller-facing values of a worksheet from compact 16-byte entries, using the sheet's
 * string list for texts and errors. The entries arrive sorted by row, then column, with one entry
 * per cell, which lets cell() binary-search them and lets forEachValue() visit them in sheet
 * order.
 */
#include "platform/workbook/Worksheet.h"

#include "platform/workbook/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace zef {

CellValue Worksheet::valueOf(const Entry &entry) const
{
    CellValue value;
    value.type = entry.type;
    switch (entry.type) {
    case CellType::Text:
    case CellType::Error:
        value.text = m_strings.value(entry.stringIndex);
        break;
    case CellType::Date: {
        value.number = entry.number;
        // To the nearest second, as the sheet shows a time.
        qint64 days = qint64(std::floor(entry.number));
        // Worked example: 45000.75 gives 45000 days and 64800 seconds, so 18:00:00. A fraction
        // that rounds to 86400 seconds moves to midnight of the next day, and hasTime is then
        // false.
        qint64 seconds = std::llround((entry.number - double(days)) * 86400.0);
        if (seconds >= 86400) {
            // The last moment of 31.12.9999 rounds up to no day at all: it stays the last second.
            if (double(days + 1) < workbook::kLastDateSerial) {
                ++days;
                seconds -= 86400;
            } else {
                seconds = 86399;
            }
        }
        value.date = QDate(1899, 12, 30).addDays(days);
        value.time = QTime(0, 0).addSecs(int(seconds));
        value.hasTime = seconds != 0;
        break;
    }
    default:
        value.number = entry.number;
    }
    return value;
}

CellValue Worksheet::cell(int row, int column) const
{
    // The column bound must be checked before the quint16 cast: column 65537 would otherwise wrap
    // to 1 and find a wrong cell.
    if (row < 1 || column < 1 || column > kMaxSheetColumns)
        return {};
    const auto before = [](const Entry &entry, std::pair<quint32, quint16> key) {
        return entry.row != key.first ? entry.row < key.first : entry.column < key.second;
    };
    const std::pair<quint32, quint16> key{quint32(row), quint16(column)};
    // The lookup depends on WorksheetBuilder::build() leaving the entries sorted with no
    // duplicates.
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, before);
    if (it == m_entries.cend() || it->row != key.first || it->column != key.second)
        return {};
    return valueOf(*it);
}

void Worksheet::forEachValue(
    const std::function<void(int row, int column, const CellValue &value)> &visit) const
{
    for (const Entry &entry : m_entries)
        visit(int(entry.row), int(entry.column), valueOf(entry));
}

} // namespace zef
