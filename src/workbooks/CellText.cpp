/*
 * Turns a workbook cell's value into the text the imports read, and names a cell type in lower
 * case. Both switch over the CellType values and fall back to an empty string.
 */
#include "workbooks/CellText.h"

namespace zef {

QString cellText(const CellValue &value, const RegionalFormat &format)
{
    switch (value.type) {
    case CellType::Empty:
        return {};
    case CellType::Text:
    case CellType::Error:
        return value.text;
    case CellType::Number:
        return format.formatNumber(value.number);
    case CellType::Date: {
        const QString day = format.formatDate(value.date);
        // The time uses a 24-hour clock, so a date with a time of 14:05:09 becomes the formatted
        // day, a space, then "14:05:09".
        return value.hasTime ? day + u' ' + value.time.toString(QStringLiteral("HH:mm:ss")) : day;
    }
    case CellType::Boolean:
        // A boolean is held in number: any non-zero value, such as -1, gives "True".
        return value.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

QString cellTypeName(CellType type)
{
    switch (type) {
    case CellType::Empty:
        return QStringLiteral("empty");
    case CellType::Text:
        return QStringLiteral("text");
    case CellType::Number:
        return QStringLiteral("number");
    case CellType::Date:
        return QStringLiteral("date");
    case CellType::Boolean:
        return QStringLiteral("boolean");
    case CellType::Error:
        return QStringLiteral("error");
    }
    return {};
}

} // namespace zef
