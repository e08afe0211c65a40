#pragma once

// Oracle's text forms of numbers and dates, as the central database shows
// them: the default number form of to_char(n), number masks such as
// 'FM99999990.0000', date masks such as 'YYYY-MM-DD hh24:mi:ss', and the
// stored date text 'YYYY-MM-DD HH:MM:SS'. Numbers are rounded on their
// decimal digits (2.00005 -> 2.0001), never on the binary double.

#include <QDateTime>
#include <QString>

#include <optional>

namespace zef::sqldialect::oracleformat {

// Decimal digits of a number: value = (negative ? -1 : 1) * 0.<digits> * 10^pointPosition,
// digits without leading or trailing zeros (empty for zero).
struct DecimalDigits {
    bool negative = false;
    QString digits;
    int pointPosition = 0;

    static DecimalDigits fromDouble(double value);
    static DecimalDigits fromInteger(qint64 value);
    bool isZero() const { return digits.isEmpty(); }
    DecimalDigits roundedTo(int decimals) const;   // half away from zero
    DecimalDigits truncatedTo(int decimals) const; // toward zero
    QString integerPart() const;                   // "" for a zero integer part
    QString fractionDigits(int count) const;       // exactly count digits
    double toDouble() const;
    bool isInteger() const { return pointPosition >= digits.size(); }
};

// The decimal character of to_char(n) without a mask and of numbers joined into text.
inline constexpr QChar kDecimalCharacter = u'.';

// Oracle's default text of a number: 0.56 -> ".56", 12.50 -> "12.5", 5.0 -> "5".
QString defaultNumberText(const DecimalDigits &number);

// True when mask is a number format ([FM] 9 0 . , D G); date masks are told apart by this.
bool isNumberMask(const QString &mask);

// Formats with a number mask; nullopt and *error set for a mask element not supported.
std::optional<QString> formatNumber(const DecimalDigits &number, const QString &mask, QString *error);

// Formats a date with a date mask (YYYY YY MM DD HH24 HH12 HH MI SS AM PM FM, punctuation, "text"),
// of at most 22 characters as in Oracle.
std::optional<QString> formatDate(const QDateTime &moment, const QString &mask, QString *error);

// Reads text with a date mask (to_date). Missing year/month default to those of today, the day to 1,
// the time to 00:00:00. An impossible date is an error with Oracle's message, never normalised.
std::optional<QDateTime> parseDate(const QString &text, const QString &mask, const QDate &today,
                                   QString *error);

// The stored form 'YYYY-MM-DD HH:MM:SS' (a bare 'YYYY-MM-DD' reads as midnight).
// Times are zone-free: a day added is always 24 hours on the clock face.
std::optional<QDateTime> parseStoredDate(const QString &text);
QString storedDateText(const QDateTime &moment);

// Oracle's reading of text as a number: blanks around, sign, digits, point, exponent; nothing else.
std::optional<DecimalDigits> parseNumberText(const QString &text);

} // namespace zef::sqldialect::oracleformat
