/*
 * Turns the values of a query row into the text an export line holds. Central rows are joined with
 * nothing between them: stored date text is rewritten by hand, and other kinds go through the
 * general per-value formatting. Shop rows are joined by semicolons and quoted only when a value
 * would split the line. Shop decimals are first turned into exact regional text, and the engine
 * checks each row for infinite or undefined numbers before any of it is written.
 */
#include "exports/ExportFieldText.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cmath>

namespace zef::exports {

QString exportFieldText(const QVariant &value, const RegionalFormat &regional)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return regional.formatNumber(value.toDouble());
    case QMetaType::QDate:
        return regional.formatDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A time of exactly midnight counts as a date only, so a datetime at 00:00:00 is written
        // as dd.MM.yyyy with no time part.
        if (moment.time() == QTime(0, 0))
            return regional.formatDate(moment.date());
        return RegionalFormat::formatDateTime(moment);
    }
    default:
        return value.toString();
    }
}

namespace {

// The value of the digits at text[from, from + count), or -1.
int digits(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        // At most four digits are read, so the value cannot overflow.
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString storedDateExportText(const QString &stored)
{
    // Only the fixed 19-character layout YYYY-MM-DD HH:MM:SS is rewritten; a date-only text or any
    // other length comes back unchanged.
    if (stored.size() != 19 || stored.at(4) != u'-' || stored.at(7) != u'-' || stored.at(10) != u' ' ||
        stored.at(13) != u':' || stored.at(16) != u':')
        return stored;
    const int year = digits(stored, 0, 4), month = digits(stored, 5, 2), day = digits(stored, 8, 2);
    const int hour = digits(stored, 11, 2), minute = digits(stored, 14, 2), second = digits(stored, 17, 2);
    // A non-digit month, day, hour, minute or second gives -1 and is rejected. QDate::isValid also
    // rejects month 13 or a day past the month's end, and such text is returned as stored.
    if (!QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return stored;
    QString text;
    text.reserve(19);
    // The result is put together from slices of the stored text: day, month, year, then the time
    // only when it is not all zero, which matches the midnight rule of exportFieldText.
    text += QStringView(stored).mid(8, 2);
    text += u'.';
    text += QStringView(stored).mid(5, 2);
    text += u'.';
    text += QStringView(stored).left(4);
    if (hour != 0 || minute != 0 || second != 0) {
        text += u' ';
        text += QStringView(stored).mid(11, 8);
    }
    return text;
}

QVariantList storedDatesAsText(const QVariantList &row, const QList<bool> &storedDates)
{
    // The row is copied. Only marked, non-null string columns change, and columns past the end of
    // storedDates count as unmarked.
    QVariantList result = row;
    for (qsizetype c = 0; c < result.size(); ++c)
        if (storedDates.value(c, false) && result.at(c).typeId() == QMetaType::QString &&
            !result.at(c).isNull())
            result[c] = storedDateExportText(result.at(c).toString());
    return result;
}

QVariantList storedDatesAsDates(const QVariantList &row, const QList<bool> &storedDates)
{
    QVariantList result = row;
    for (qsizetype c = 0; c < result.size(); ++c) {
        if (!storedDates.value(c, false) || result.at(c).typeId() != QMetaType::QString ||
            result.at(c).isNull())
            continue;
        const QDateTime moment =
            QDateTime::fromString(result.at(c).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (moment.isValid())
            result[c] = moment;
    }
    return result;
}

QString centralExportLine(const QVariantList &row, const RegionalFormat &regional,
                          const QList<bool> &storedDates)
{
    QString line;
    appendCentralExportLine(line, row, regional, storedDates);
    return line;
}

void appendCentralExportLine(QString &line, const QVariantList &row, const RegionalFormat &regional,
                             const QList<bool> &storedDates)
{
    for (qsizetype c = 0; c < row.size(); ++c) {
        const QVariant &value = row.at(c);
        if (value.isNull())
            continue;
        // The kinds a million-row export meets on every row are written
        // without a text of their own; the rest as exportFieldText writes them.
        switch (value.typeId()) {
        case QMetaType::QString: {
            // The string is read in place through constData, which the type check above makes
            // valid, so no copy of each value is made.
            const QString &text = *static_cast<const QString *>(value.constData());
            if (storedDates.value(c, false))
                line += storedDateExportText(text);
            else
                line += text;
            break;
        }
        case QMetaType::LongLong: {
            // 24 characters hold any 64-bit integer with its sign (at most 20), so to_chars always
            // fits.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, value.toLongLong()).ptr;
            line += QLatin1StringView(digits, end - digits);
            break;
        }
        default:
            line += exportFieldText(value, regional);
        }
    }
}

std::optional<QString> exactDecimalText(const QString &text, QChar decimalSeparator)
{
    // "12.5000" with ',' finds the point at index 2, loses its trailing zeros to "12.5" and
    // becomes "12,5". "-0.00" shrinks to "-0." and then to "-0", which becomes "0".
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    qsizetype point = -1;
    bool digitsSeen = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'.' && point < 0) {
            point = i;
        } else if (c >= u'0' && c <= u'9') {
            digitsSeen = true;
        } else {
            return std::nullopt;
        }
    }
    // This rejects "", "-", ".5" and "5."; a second '.' has already been rejected above as an
    // unknown character.
    if (!digitsSeen || point == start || point == text.size() - 1)
        return std::nullopt;
    QString result = text;
    if (point >= 0) {
        // Trailing zeros are removed only after a point, so "100" keeps its zeros.
        while (result.endsWith(u'0'))
            result.chop(1);
        if (result.endsWith(u'.'))
            result.chop(1);
        else
            result[point] = decimalSeparator;
    }
    // "-0.00" is zero, written without its sign as a number would be.
    if (result == QLatin1String("-0"))
        result = QStringLiteral("0");
    return result;
}

qsizetype firstUnwritableValue(const QVariantList &row)
{
    for (qsizetype c = 0; c < row.size(); ++c) {
        const QVariant &value = row.at(c);
        const int type = value.typeId();
        if ((type == QMetaType::Double || type == QMetaType::Float) && !value.isNull() &&
            !std::isfinite(value.toDouble()))
            return c;
    }
    return -1;
}

namespace {

// Only a value that would break the line into other columns or lines is
// quoted; a double quote alone (a name such as TV 32") stays as it is,
// since the shops' readers take the values bare.
bool needsQuotes(const QString &text)
{
    // A single "\n" or ";" is enough to quote the value.
    for (const QChar c : text)
        if (c == u';' || c == u'\r' || c == u'\n')
            return true;
    return false;
}

} // namespace

QString shopExportLine(const QVariantList &row, const RegionalFormat &regional)
{
    QString line;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += u';';
        const QString text = exportFieldText(row.at(c), regional);
        // The text a;b"c is written as "a;b""c", while b"c alone stays bare.
        if (needsQuotes(text))
            line += u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            line += text;
    }
    return line;
}

} // namespace zef::exports
