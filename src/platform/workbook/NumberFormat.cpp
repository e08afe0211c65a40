#include "platform/workbook/NumberFormat.h"

namespace zef::workbook {

bool isBuiltInDateFormat(int formatId)
{
    return (formatId >= 14 && formatId <= 22) || (formatId >= 45 && formatId <= 47);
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

// "[h]", "[mm]", "[ss]": elapsed time, still a time format.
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
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code.at(i).unicode();
        switch (c) {
        case u'"': {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case u'[': {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            if (isElapsedTime(code.sliced(i + 1, end - i - 1)))
                return true;
            i = end;
            break;
        }
        case u'\\':
        case u'_':
        case u'*':
            ++i; // the next character is shown as it is, or sets a width
            break;
        default:
            if (isDateLetter(c))
                return true;
        }
    }
    return false;
}

} // namespace zef::workbook
