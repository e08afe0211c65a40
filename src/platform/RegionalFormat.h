#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace zef {

// Numbers and dates as the workstation's regional settings write them
// (Slovak: decimal comma). The system locale unless zef.ini names another.
class RegionalFormat {
public:
    RegionalFormat() : m_locale(QLocale::system()) {}
    explicit RegionalFormat(const QLocale &locale) : m_locale(locale) {}
    // "" or "system" gives the system locale, otherwise a name like "sk_SK".
    static RegionalFormat fromName(const QString &name);

    const QLocale &locale() const { return m_locale; }
    QChar decimalSeparator() const;

    // A floating-point number as the classic FloatToStr writes it: shortest
    // exact form, regional decimal separator, no grouping.
    QString formatNumber(double value) const;
    // An amount of money as our own lines show it: two decimals, regional
    // separators ("1 234,50").
    QString formatMoney(double value) const;
    // A database value in its default text form: numbers regional, NULL empty.
    QString fieldText(const QVariant &value) const;
    // Regional text to number; leading and trailing blanks allowed.
    bool toDouble(const QString &text, double *value) const;
    // A whole number (optionally signed); no decimal part accepted.
    bool toInt(const QString &text, qint64 *value) const;

    // The short date format "dd.MM.yyyy".
    QString formatDate(const QDate &date) const { return date.toString(QStringLiteral("dd.MM.yyyy")); }
    // A date value with its time, as the program shows dates read from a database.
    static QString formatDateTime(const QDateTime &moment)
    {
        return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }

private:
    QLocale m_locale;
};

} // namespace zef
