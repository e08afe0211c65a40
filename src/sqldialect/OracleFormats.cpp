/*
 * Turns numbers and dates into Oracle's text forms and reads them back. Numbers pass through
 * DecimalDigits: a sign, a run of significant digits and a point position. It is built from a
 * double through its shortest round-tripping scientific text, from an integer or from parsed text,
 * and normalized so each value has one form. Rounding and truncation then cut that digit string
 * instead of doing arithmetic on the double. formatNumber splits a mask at its decimal character,
 * rounds to the fraction width and fills digits into the integer mask from the right. formatDate
 * and parseDate walk a date mask one element at a time with nextElement, copying quoted text and
 * punctuation; both refuse masks over 22 characters, and every failure returns nullopt with an
 * Oracle-style message in *error.
 */
#include "sqldialect/OracleFormats.h"

#include <QLocale>

#include <cmath>

namespace zef::sqldialect::oracleformat {

namespace {

// Oracle refuses a datetime format model longer than this (ORA-01801).
constexpr int kMaxDateMaskLength = 22;

// Returns true only for a mask over the limit and writes *error only then, so callers can return
// nullopt at once; error must point somewhere.
bool dateMaskTooLong(const QString &mask, QString *error)
{
    if (mask.size() <= kMaxDateMaskLength)
        return false;
    *error = QStringLiteral("ORA-01801: date format is too long for internal buffer");
    return true;
}

// Strips leading zeros and shifts pointPosition down by their count so the value holds: digits
// "0012" with pointPosition 4 (that is, 12) become "12" with 2. Trailing zeros go without a shift,
// since 0.120 and 0.12 are equal at any power of ten.
DecimalDigits normalized(DecimalDigits number)
{
    int leading = 0;
    while (leading < number.digits.size() && number.digits.at(leading) == u'0')
        ++leading;
    number.digits.remove(0, leading);
    number.pointPosition -= leading;
    while (!number.digits.isEmpty() && number.digits.endsWith(u'0'))
        number.digits.chop(1);
    // Zero keeps one form, never negative and with pointPosition 0, so isZero and sign checks
    // agree.
    if (number.digits.isEmpty()) {
        number.negative = false;
        number.pointPosition = 0;
    }
    return number;
}

// Digits "d1..dk" read as an integer with a carry: returns digits + 1 (may grow by one digit).
QString incremented(QString digits)
{
    // The carry runs from the last digit leftward: "199" turns its two 9s to 0 and its 1 to 2,
    // giving "200".
    int i = int(digits.size()) - 1;
    while (i >= 0) {
        if (digits.at(i) == u'9') {
            digits[i] = u'0';
            --i;
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
    }
    // Every digit was a 9 and is now a 0, so "99" becomes "100", one digit longer; roundedTo reads
    // that growth from the size.
    return QLatin1Char('1') + digits;
}

} // namespace

DecimalDigits DecimalDigits::fromDouble(double value)
{
    DecimalDigits number;
    // Zero, NaN and the infinities all come back as the empty, zero value.
    if (value == 0 || !std::isfinite(value))
        return number;
    number.negative = value < 0;
    // Shortest text that reads back as the same double: "2.00005e+00".
    const QString text = QString::number(std::fabs(value), 'e', QLocale::FloatingPointShortest);
    const int e = int(text.indexOf(u'e'));
    const QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    number.digits = QString(mantissa).remove(u'.');
    // The mantissa has one digit before its point, so the form 0.<digits> needs one more power of
    // ten: 0.00123 prints as "1.23e-03", giving digits "123" and pointPosition -2.
    number.pointPosition = exponent + 1;
    return normalized(number);
}

DecimalDigits DecimalDigits::fromInteger(qint64 value)
{
    DecimalDigits number;
    number.negative = value < 0;
    // The magnitude is negated in unsigned arithmetic so the smallest qint64 gets its size without
    // signed overflow.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    number.digits = QString::number(magnitude);
    // The point sits after every digit; normalized then drops trailing zeros, so 1200 keeps digits
    // "12" with pointPosition 4.
    number.pointPosition = int(number.digits.size());
    return normalized(number);
}

// Rounds the magnitude and keeps the sign, so halves go away from zero. keep counts the digits
// that survive: 2.00005 (digits "200005", pointPosition 1) to 4 decimals keeps 5, the dropped
// digit is '5', and "20000" carries to "20001", i.e. 2.0001. A negative decimals rounds left of
// the point.
DecimalDigits DecimalDigits::roundedTo(int decimals) const
{
    const int keep = pointPosition + decimals;
    // No digit lies beyond the kept place, so nothing changes.
    if (keep >= digits.size())
        return *this;
    // The first digit sits at least two places past the kept one, so even a 9 there is less than
    // half a unit and the result is zero.
    if (keep < 0)
        return DecimalDigits();
    DecimalDigits result = *this;
    result.digits = digits.left(keep);
    // With keep 0 no digit survives, so rounding up starts from "0": 0.06 to one decimal gives
    // "1", and the extra +1 lifts pointPosition from -1 to 0, i.e. 0.1.
    if (digits.at(keep) >= u'5') {
        const QString up = incremented(result.digits.isEmpty() ? QStringLiteral("0") : result.digits);
        // A carry that adds a digit moves the point right: 9.96 to one decimal turns "99" into
        // "100", grown is 1, pointPosition becomes 2, i.e. 10.
        const int grown = int(up.size()) - int(qMax<qsizetype>(result.digits.size(), 1));
        result.digits = up;
        result.pointPosition += grown + (keep == 0 ? 1 : 0);
    }
    return normalized(result);
}

// Cuts digits past the kept place without rounding; when keep is 0 or less no digit survives and
// the result is zero, as for 0.9 to 0 decimals.
DecimalDigits DecimalDigits::truncatedTo(int decimals) const
{
    const int keep = pointPosition + decimals;
    if (keep >= digits.size())
        return *this;
    if (keep <= 0)
        return DecimalDigits();
    DecimalDigits result = *this;
    result.digits = digits.left(keep);
    return normalized(result);
}

QString DecimalDigits::integerPart() const
{
    if (pointPosition <= 0)
        return QString();
    // Pads with zeros when the point lies past the last digit: digits "12" with pointPosition 4
    // give "1200".
    return digits.left(pointPosition).leftJustified(pointPosition, u'0');
}

QString DecimalDigits::fractionDigits(int count) const
{
    QString result;
    for (int i = 0; i < count; ++i) {
        // An index below 0 falls between the point and the first digit, and one past the end is
        // padding; both give '0'. For example, 0.0012 (digits "12", pointPosition -2) with count 4
        // gives "0012".
        const int index = pointPosition + i;
        result += (index >= 0 && index < digits.size()) ? digits.at(index) : u'0';
    }
    return result;
}

double DecimalDigits::toDouble() const
{
    if (digits.isEmpty())
        return 0;
    // The value goes back through decimal text "0.<digits>e<pointPosition>", e.g. "-0.125e1" for
    // -1.25, so the double comes from parsing rather than from multiplying by powers of ten.
    const QString text = (negative ? QStringLiteral("-0.") : QStringLiteral("0.")) + digits + u'e' +
                         QString::number(pointPosition);
    return text.toDouble();
}

QString defaultNumberText(const DecimalDigits &number)
{
    if (number.isZero())
        return QStringLiteral("0");
    QString text = number.negative ? QStringLiteral("-") : QString();
    text += number.integerPart();
    // fraction counts the digits after the point. It is 0 or negative for integers such as 1200
    // (digits "12", pointPosition 4), which then print without a point, and it is 4 for 0.0012,
    // giving ".0012". No exponent form is used, so a large value prints all its zeros.
    const int fraction = int(number.digits.size()) - number.pointPosition;
    if (fraction > 0)
        text += kDecimalCharacter + number.fractionDigits(fraction);
    return text;
}

bool isNumberMask(const QString &mask)
{
    // Accepts an optional FM prefix in any case followed by at least one of 9 0 . , D G in either
    // case; "FM" alone is not a number mask. The order and count of points are checked later by
    // formatNumber.
    QString body = mask;
    if (body.startsWith(QLatin1String("FM"), Qt::CaseInsensitive))
        body = body.mid(2);
    if (body.isEmpty())
        return false;
    for (QChar c : body) {
        if (!QStringLiteral("90.,DdGg").contains(c))
            return false;
    }
    return true;
}

std::optional<QString> formatNumber(const DecimalDigits &number, const QString &mask, QString *error)
{
    QString body = mask;
    // FM removes the sign column and the padding, and drops trailing zeros of 9 positions in the
    // fraction.
    const bool fillMode = body.startsWith(QLatin1String("FM"), Qt::CaseInsensitive);
    if (fillMode)
        body = body.mid(2);
    if (!isNumberMask(mask)) {
        *error = QStringLiteral("ORA-01481: invalid number format model");
        return std::nullopt;
    }
    body = body.toUpper();
    int point = -1;
    // Finds the first '.' or 'D'; point stays -1 when the mask has none, and the whole body is
    // then the integer mask.
    for (int i = 0; i < body.size() && point < 0; ++i)
        point = (body.at(i) == u'.' || body.at(i) == u'D') ? i : -1;
    QString integerMask = point < 0 ? body : body.left(point);
    // G and ',' are both group separators and are handled alike from here on.
    integerMask.replace(u'G', u',');
    const QString fractionMask = point < 0 ? QString() : body.mid(point + 1);
    // Only 9 and 0 may follow the decimal character, so a second point or a separator after it is
    // refused.
    if (fractionMask.contains(u'.') || fractionMask.contains(u'D') || fractionMask.contains(u',') ||
        fractionMask.contains(u'G')) {
        *error = QStringLiteral("ORA-01481: invalid number format model");
        return std::nullopt;
    }

    // Rounds to as many decimals as the fraction mask has positions before any digit is placed.
    const DecimalDigits rounded = number.roundedTo(int(fractionMask.size()));
    QString integerDigits = rounded.integerPart();
    const int integerPositions = int(integerMask.count(u'9') + integerMask.count(u'0'));
    // Integer digits that do not fit give '#' across the mask width plus the sign column: 1234
    // with "99" gives "###".
    if (integerDigits.size() > integerPositions)
        return QString(body.size() + 1, u'#');

    // Positions from the leftmost '0' onward always show a digit.
    int forced = 0;
    // Counting from the leftmost '0' also counts the 9s to its right: "9099" forces 3 digits, so 5
    // prints as "005".
    const int firstZero = int(integerMask.indexOf(u'0'));
    if (firstZero >= 0) {
        for (int i = firstZero; i < integerMask.size(); ++i)
            forced += (integerMask.at(i) == u'0' || integerMask.at(i) == u'9') ? 1 : 0;
    }
    // A mask with no point still shows one digit for a zero integer part, so 0.4 with "999" prints
    // "0" and not blanks.
    if (fractionMask.isEmpty() && integerDigits.isEmpty())
        forced = qMax(forced, 1);
    const int shown = qMax(int(integerDigits.size()), forced);
    integerDigits = integerDigits.rightJustified(shown, u'0');

    QString integerText;
    int remaining = shown;
    // Walks the mask from the right, placing digits from the right. A separator is written only
    // while a digit is still to come on its left, and the walk stops when digits run out, so 234
    // with "9,999" gives "234" while 1234 gives "1,234".
    for (int i = int(integerMask.size()) - 1; i >= 0 && remaining > 0; --i) {
        const QChar m = integerMask.at(i);
        if (m == u'9' || m == u'0') {
            integerText.prepend(integerDigits.at(--remaining));
        } else if (remaining > 0) {
            integerText.prepend(u',');
        }
    }

    QString fractionText = rounded.fractionDigits(int(fractionMask.size()));
    // Trailing zeros are dropped only in 9 positions, and the trim stops at the first 0 position:
    // 2.5 with "FM990.0099" keeps "50" of "5000".
    if (fillMode) {
        int end = int(fractionText.size());
        while (end > 0 && fractionMask.at(end - 1) == u'9' && fractionText.at(end - 1) == u'0')
            --end;
        fractionText.truncate(end);
    }

    QString text = integerText;
    // The decimal character is always kDecimalCharacter, also for a D in the mask.
    if (point >= 0)
        text += kDecimalCharacter + fractionText;
    // A value that rounds to zero prints without a minus.
    const bool negative = rounded.negative && !rounded.isZero();
    if (fillMode)
        return (negative ? QStringLiteral("-") : QString()) + text;
    // Without FM, one sign column ('-' or blank) is added and the text is padded left to the mask
    // width plus one: 5 with "999.99" gives "   5.00".
    text.prepend(negative ? u'-' : u' ');
    return text.rightJustified(body.size() + 1, u' ');
}

namespace {

// Date mask elements, longest first so that "HH24" wins over "HH".
const char *const kDateElements[] = {"YYYY", "HH24", "HH12", "RRRR", "YY", "RR", "MM",
                                     "DD",   "HH",   "MI",   "SS",   "AM", "PM", "FM"};

QString nextElement(const QString &mask, int at)
{
    for (const char *element : kDateElements) {
        // Returns the element's upper-case spelling whatever the mask's case; near the end of the
        // mask, mid yields a shorter string that cannot match a longer element.
        if (mask.mid(at, int(qstrlen(element))).compare(QLatin1String(element), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(element);
    }
    return QString();
}

bool isMaskPunctuation(QChar c)
{
    // The blank counts as punctuation: formatDate copies it and parseDate matches it with nothing.
    return QStringLiteral("-/,.;: ").contains(c);
}

} // namespace

std::optional<QString> formatDate(const QDateTime &moment, const QString &mask, QString *error)
{
    if (dateMaskTooLong(mask, error))
        return std::nullopt;
    QString text;
    bool fillMode = false;
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Only elements printed through this lambda (MM, DD, the hours, MI, SS) lose their leading
    // zero in fill mode; years always keep their width.
    auto number = [&](int value, int width) {
        const QString digits = QString::number(value);
        return fillMode ? digits : digits.rightJustified(width, u'0');
    };
    for (int i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        if (c == u'"') {
            // Text between double quotes is copied without the quotes; an unclosed quote is an
            // unrecognised format.
            const int close = int(mask.indexOf(u'"', i + 1));
            if (close < 0) {
                *error = QStringLiteral("ORA-01821: date format not recognized");
                return std::nullopt;
            }
            text += mask.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (isMaskPunctuation(c)) {
            text += c;
            ++i;
            continue;
        }
        const QString element = nextElement(mask, i);
        if (element.isEmpty()) {
            *error = QStringLiteral("ORA-01821: date format not recognized: %1").arg(mask.mid(i));
            return std::nullopt;
        }
        i += int(element.size());
        // YYYY and RRRR print the same, as do YY and RR, which print the last two digits
        // zero-padded. Either meridian element prints the meridian of the time itself, so a mask
        // with "PM" gives "AM" for 09:00. Each FM flips fill mode for the elements after it.
        if (element == QLatin1String("YYYY") || element == QLatin1String("RRRR"))
            text += QString::number(date.year()).rightJustified(4, u'0');
        else if (element == QLatin1String("YY") || element == QLatin1String("RR"))
            text += QString::number(date.year() % 100).rightJustified(2, u'0');
        else if (element == QLatin1String("MM"))
            text += number(date.month(), 2);
        else if (element == QLatin1String("DD"))
            text += number(date.day(), 2);
        else if (element == QLatin1String("HH24"))
            text += number(time.hour(), 2);
        else if (element == QLatin1String("HH") || element == QLatin1String("HH12"))
            text += number(time.hour() % 12 == 0 ? 12 : time.hour() % 12, 2);
        else if (element == QLatin1String("MI"))
            text += number(time.minute(), 2);
        else if (element == QLatin1String("SS"))
            text += number(time.second(), 2);
        else if (element == QLatin1String("AM") || element == QLatin1String("PM"))
            text += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (element == QLatin1String("FM"))
            fillMode = !fillMode;
    }
    return text;
}

std::optional<QDateTime> parseDate(const QString &text, const QString &mask, const QDate &today,
                                   QString *error)
{
    if (dateMaskTooLong(mask, error))
        return std::nullopt;
    int year = today.year();
    int month = today.month();
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool twelveHour = false;
    bool afternoon = false;
    int pos = 0;
    // Blanks in the text are skipped before every mask element and before the final check, so
    // extra spaces between fields are accepted.
    auto skipBlanks = [&] {
        while (pos < text.size() && text.at(pos) == u' ')
            ++pos;
    };
    // Reads between one and maxDigits ASCII digits after any blanks. Stopping at the width lets
    // fields run together, so "0930" with "HH24MI" reads hour 9 and minute 30; no digit at all is
    // ORA-01858.
    auto readNumber = [&](int maxDigits, int *value) {
        skipBlanks();
        const int start = pos;
        while (pos < text.size() && pos - start < maxDigits && text.at(pos) >= u'0' && text.at(pos) <= u'9')
            ++pos;
        if (pos == start) {
            *error =
                QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected");
            return false;
        }
        *value = text.mid(start, pos - start).toInt();
        return true;
    };

    // Each pass matches one quoted literal, punctuation mark or element of the mask against the
    // text at pos; fields whose elements are never reached keep their defaults.
    for (int i = 0; i < mask.size();) {
        skipBlanks();
        if (pos >= text.size())
            break; // Oracle accepts text that ends before its mask
        const QChar c = mask.at(i);
        if (c == u'"') {
            const int close = int(mask.indexOf(u'"', i + 1));
            // The literal is matched case-insensitively; an unclosed quote is reported as a
            // literal mismatch.
            const QString literal = close < 0 ? QString() : mask.mid(i + 1, close - i - 1);
            if (close < 0 || !text.mid(pos).startsWith(literal, Qt::CaseInsensitive)) {
                *error = QStringLiteral("ORA-01861: literal does not match format string");
                return std::nullopt;
            }
            pos += int(literal.size());
            i = close + 1;
            continue;
        }
        if (isMaskPunctuation(c)) {
            if (c != u' ') {
                // Any punctuation or symbol in the text matches any punctuation mark of the mask,
                // so '-' in the mask accepts '/'. A blank in the mask consumes nothing, since
                // blanks were already skipped.
                if (!(text.at(pos).isPunct() || text.at(pos).isSymbol())) {
                    *error = QStringLiteral("ORA-01861: literal does not match format string");
                    return std::nullopt;
                }
                ++pos;
            }
            ++i;
            continue;
        }
        const QString element = nextElement(mask, i);
        if (element.isEmpty()) {
            *error = QStringLiteral("ORA-01821: date format not recognized: %1").arg(mask.mid(i));
            return std::nullopt;
        }
        i += int(element.size());
        // ok stays true for an element with no branch below, so FM is accepted and ignored here.
        bool ok = true;
        if (element == QLatin1String("YYYY") || element == QLatin1String("RRRR")) {
            ok = readNumber(4, &year);
        } else if (element == QLatin1String("YY")) {
            ok = readNumber(2, &year);
            // YY takes the century of today's year: a today in year 1987 and "05" give 1905.
            year += today.year() / 100 * 100;
        } else if (element == QLatin1String("RR")) {
            ok = readNumber(2, &year);
            // RR splits at a fixed point whatever today is: 00 to 49 become 2000 to 2049, and 50
            // to 99 become 1950 to 1999.
            year += year < 50 ? 2000 : 1900;
        } else if (element == QLatin1String("MM")) {
            ok = readNumber(2, &month);
        } else if (element == QLatin1String("DD")) {
            ok = readNumber(2, &day);
        } else if (element == QLatin1String("HH24")) {
            ok = readNumber(2, &hour);
        } else if (element == QLatin1String("HH") || element == QLatin1String("HH12")) {
            ok = readNumber(2, &hour);
            // The hour is checked and turned into 24-hour form only after the whole text is read,
            // so the AM/PM marker may come before or after it.
            twelveHour = true;
        } else if (element == QLatin1String("MI")) {
            ok = readNumber(2, &minute);
        } else if (element == QLatin1String("SS")) {
            ok = readNumber(2, &second);
        } else if (element == QLatin1String("AM") || element == QLatin1String("PM")) {
            // Whichever of AM or PM the mask names, the text may hold either one, in any case;
            // with HH24 the marker is read but does not change the hour.
            const QString marker = text.mid(pos, 2).toUpper();
            if (marker != QLatin1String("AM") && marker != QLatin1String("PM")) {
                *error = QStringLiteral("ORA-01855: AM/A.M. or PM/P.M. required");
                return std::nullopt;
            }
            afternoon = marker == QLatin1String("PM");
            pos += 2;
        }
        if (!ok)
            return std::nullopt;
    }
    skipBlanks();
    // Text left over after the mask is used up is an error, unlike mask left over after the text
    // ends.
    if (pos < text.size()) {
        *error = QStringLiteral("ORA-01830: date format picture ends before converting entire input string");
        return std::nullopt;
    }
    if (twelveHour) {
        if (hour < 1 || hour > 12) {
            *error = QStringLiteral("ORA-01849: hour must be between 1 and 12");
            return std::nullopt;
        }
        // 12 AM becomes hour 0, 12 PM stays 12, and 1 PM becomes 13.
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    if (year < 1 || year > 9999) {
        *error = QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
        return std::nullopt;
    }
    if (month < 1 || month > 12) {
        *error = QStringLiteral("ORA-01843: not a valid month");
        return std::nullopt;
    }
    // The first of the month is valid once year and month are, so daysInMonth gives the month's
    // length: 31 fails in a 30-day month, and 29 fails in February outside leap years.
    const QDate date(year, month, 1);
    if (day < 1 || day > date.daysInMonth()) {
        *error = QStringLiteral("ORA-01847: day of month must be between 1 and last day of month");
        return std::nullopt;
    }
    // Negative fields cannot occur, since readNumber reads only digits, so only upper bounds are
    // checked.
    if (hour > 23) {
        *error = QStringLiteral("ORA-01850: hour must be between 0 and 23");
        return std::nullopt;
    }
    if (minute > 59) {
        *error = QStringLiteral("ORA-01851: minutes must be between 0 and 59");
        return std::nullopt;
    }
    if (second > 59) {
        *error = QStringLiteral("ORA-01852: seconds must be between 0 and 59");
        return std::nullopt;
    }
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

std::optional<QDateTime> parseStoredDate(const QString &text)
{
    // Fixed positions: 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS'.
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    static const QString pattern = QStringLiteral("9999-99-99 99:99:99");
    // Checks the shape: each '9' of the pattern needs an ASCII digit and every other position the
    // same character; a 10-character text is compared with the pattern's first 10.
    for (int i = 0; i < text.size(); ++i) {
        const bool digitWanted = pattern.at(i) == u'9';
        if (digitWanted ? !(text.at(i) >= u'0' && text.at(i) <= u'9') : text.at(i) != pattern.at(i))
            return std::nullopt;
    }
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    QTime time(0, 0, 0);
    if (text.size() == 19)
        time = QTime(text.mid(11, 2).toInt(), text.mid(14, 2).toInt(), text.mid(17, 2).toInt());
    // Field ranges are left to QDate and QTime, so month 13 or hour 24 yields an invalid value and
    // nullopt.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QString storedDateText(const QDateTime &moment)
{
    // Always writes the 19-character form, time included even at midnight, so the text reads back
    // through parseStoredDate.
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<DecimalDigits> parseNumberText(const QString &input)
{
    // Accepts blanks around the number, an optional sign, and digits with at most one point and at
    // least one digit. An optional exponent with its own sign and 1 to 3 digits may follow;
    // anything else, including text after it, gives nullopt.
    const QString text = input.trimmed();
    int i = 0;
    DecimalDigits number;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        number.negative = text.at(i++) == u'-';
    QString digits;
    int pointPosition = -1;
    while (i < text.size() && (text.at(i).isDigit() || text.at(i) == u'.')) {
        if (text.at(i) == u'.') {
            if (pointPosition >= 0)
                return std::nullopt;
            pointPosition = int(digits.size());
        } else {
            if (text.at(i) > u'9') // digits of other scripts are not numbers to Oracle
                return std::nullopt;
            digits += text.at(i);
        }
        ++i;
    }
    // A sign or a point alone, or an empty text, has no digits and is not a number.
    if (digits.isEmpty())
        return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        const int start = i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        const int digitsStart = i;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        if (i == digitsStart || i - digitsStart > 3)
            return std::nullopt;
        // Reading from start keeps the exponent's sign, so "e-05" gives -5.
        exponent = text.mid(start, i - start).toInt();
    }
    if (i != text.size())
        return std::nullopt;
    number.digits = digits;
    // The point falls after the digits read before it, shifted by the exponent: "1.5e2" gives
    // digits "15" and pointPosition 3, i.e. 150, and ".5" gives pointPosition 0.
    number.pointPosition = (pointPosition < 0 ? int(digits.size()) : pointPosition) + exponent;
    return normalized(number);
}

} // namespace zef::sqldialect::oracleformat
