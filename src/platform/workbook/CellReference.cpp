/*
 * Converts between row and column numbers and cell names such as "AA3". The letters count in base
 * 26 without a zero, where A=1, Z=26 and AA=27. Parsing accepts lower-case letters and refuses
 * anything beyond the largest sheet.
 */
#include "platform/workbook/CellReference.h"

#include "platform/workbook/Worksheet.h"

namespace zef {

QString columnLetters(int column)
{
    QString letters;
    // Example: column 28 gives (27 % 26) = 1, which is 'B'; n becomes 1, which gives 'A', so the
    // result is "AB". A column of 0 or less gives an empty string.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString cellName(int row, int column)
{
    return columnLetters(column) + QString::number(row);
}

bool parseCellName(QStringView name, int *row, int *column)
{
    qsizetype i = 0;
    qint64 c = 0;
    for (; i < name.size(); ++i) {
        const char16_t ch = name.at(i).unicode();
        const char16_t upper = (ch >= u'a' && ch <= u'z') ? char16_t(ch - 32) : ch;
        if (upper < u'A' || upper > u'Z')
            break;
        c = c * 26 + (upper - u'A' + 1);
        // Checked at each letter, so a long run of letters cannot grow without bound.
        if (c > kMaxSheetColumns)
            return false;
    }
    // No letters, or letters with no digits after them, make no cell name.
    if (i == 0 || i == name.size())
        return false;
    qint64 r = 0;
    for (; i < name.size(); ++i) {
        const char16_t ch = name.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return false;
        r = r * 10 + (ch - u'0');
        if (r > kMaxSheetRows)
            return false;
    }
    // Row 0 is refused, while "A01" reads as row 1. On any failure, row and column stay untouched.
    if (r < 1)
        return false;
    *row = int(r);
    *column = int(c);
    return true;
}

} // namespace zef
