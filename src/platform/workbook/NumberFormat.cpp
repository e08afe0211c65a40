#include "platform/workbook/NumberFormat.h"

namespace zef::workbook {

bool isBuiltInDateFormat(int formatId)
{
    // 14-22 and 45, 47: dates and times; 27-36 and 50-58: the dates and times
    // of the East-Asian editions. 46 is "[h]:mm:ss", a duration.
    return (formatId >= 14 && formatId <= 22) || (formatId >= 27 && formatId <= 36) || formatId == 45 ||
           formatId == 47 || (formatId >= 50 && formatId <= 58);
}

namespace {

bool isDateLetter(char16_t c)
{
    switch (c) {
    case u'd':
    case u'D':
    case u'm':
    case u'M':
    case u'y':
    case u'Y':
    case u'h':
    case u'H':
    case u's':
    case u'S':
        return true;
    default:
        return false;
    }
}

// "[h]", "[mm]", "[ss]": elapsed time, a duration.
bool isElapsedTime(QStringView bracketed)
{
    if (bracketed.isEmpty())
        return false;
    for (const QChar c : bracketed) {
        const char16_t u = c.toLower().unicode();
        if (u != u'h' && u != u'm' && u != u's')
            return false;
    }
    return true;
}

} // namespace

bool isDateFormatCode(QStringView code)
{
    int dateLetters = 0;
    char16_t onlyLetter = 0;
    // An unclosed quote or bracket ends the scan: it shows the rest as it stands.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code.at(i).unicode();
        switch (c) {
        case u'"': {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
            break;
        }
        case u'[': {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0) {
                i = code.size();
                break;
            }
            // A duration counts hours or minutes past a day: it is no moment in time.
            if (isElapsedTime(code.sliced(i + 1, end - i - 1)))
                return false;
            i = end;
            break;
        }
        case u'\\':
        case u'_':
        case u'*':
            ++i; // the next character is shown as it is, or sets a width
            break;
        default:
            if (isDateLetter(c)) {
                ++dateLetters;
                onlyLetter = QChar(c).toLower().unicode();
            }
        }
    }
    // A lone "D", "H" or "S" is a report tool's own format code (a decimal
    // number, a short text), never a day, an hour or a second on its own.
    if (dateLetters == 1 && (onlyLetter == u'd' || onlyLetter == u'h' || onlyLetter == u's'))
        return false;
    return dateLetters > 0;
}

} // namespace zef::workbook
