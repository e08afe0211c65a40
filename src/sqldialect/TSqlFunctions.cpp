// The tsql_* SQL functions and the tsql_ci collation that give translated
// EuroOffice statements SQL Server's meaning on SQLite. Dates are text
// 'YYYY-MM-DD HH:MM:SS' in the shop server's local time; SQL Server's date 0
// is 1900-01-01 00:00:00.

#include "sqldialect/TSqlDialect.h"

#include "sqldialect/SqliteValues.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>

namespace zef::sqldialect {

namespace {

const QDate kDateZero(1900, 1, 1);

// SQL Server's own messages, so a failing test reads like the shop's server would.
const char kConversionFailed[] = "Conversion failed when converting date and/or time from character string.";
const char kOutOfRange[] = "The conversion of a varchar data type to a datetime data type resulted in an "
                           "out-of-range value.";
const char kDateOverflow[] = "Adding a value to a 'datetime' column caused an overflow.";
const char kDivideByZero[] = "Divide by zero error encountered.";

// A datetime as SQL Server's datetime holds it (to whole seconds here), without a time zone.
struct DateTime {
    QDate date;
    int secondsOfDay = 0;
};

using sqlitevalues::isNull;
using sqlitevalues::resultError;
using sqlitevalues::resultText;
using sqlitevalues::textOf;

bool inRange(const QDate &date)
{
    return date.isValid() && date.year() >= 1753 && date.year() <= 9999;
}

QString formatted(const DateTime &value)
{
    const int s = value.secondsOfDay;
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", value.date.year(), value.date.month(),
                             value.date.day(), s / 3600, s / 60 % 60, s % 60);
}

// The text forms SQL Server reads as a datetime and the program sends:
// 'yyyy-m-d' with '-', '/' or '.', an optional time after ' ' or 'T', and 'yyyymmdd'.
std::optional<DateTime> parseDateText(const QString &raw, QString *error)
{
    const QString text = raw.trimmed();
    if (text.isEmpty()) // SQL Server reads '' as its date 0
        return DateTime{kDateZero, 0};
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})"
                       "(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,7}))?)?)?$"));
    static const QRegularExpression compact(QStringLiteral(
        "^(\\d{4})(\\d{2})(\\d{2})(?: (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,7}))?)?)?$"));
    QRegularExpressionMatch m = separated.match(text);
    int shift = 1; // the separated form captures its separator too
    if (!m.hasMatch()) {
        m = compact.match(text);
        shift = 0;
    }
    if (!m.hasMatch()) {
        *error = QLatin1String(kConversionFailed);
        return std::nullopt;
    }
    const int year = m.captured(1).toInt();
    const int month = m.captured(2 + shift).toInt();
    const int day = m.captured(3 + shift).toInt();
    const int hour = m.captured(4 + shift).toInt();
    const int minute = m.captured(5 + shift).toInt();
    const int second = m.captured(6 + shift).toInt();
    const QDate date(year, month, day);
    if (!inRange(date) || hour > 23 || minute > 59 || second > 59) {
        *error = QLatin1String(kOutOfRange);
        return std::nullopt;
    }
    // Fractions of a second are dropped: the stand-in keeps whole seconds.
    return DateTime{date, hour * 3600 + minute * 60 + second};
}

// A number as a datetime: days since 1900-01-01, the fraction a time of day.
std::optional<DateTime> dateOfDays(double days, QString *error)
{
    const double whole = std::floor(days);
    const int seconds = int(std::llround((days - whole) * 86400.0));
    if (!std::isfinite(days) || std::fabs(whole) > 3.0e6) {
        *error = QLatin1String(kOutOfRange);
        return std::nullopt;
    }
    DateTime value{kDateZero.addDays(qint64(whole)), seconds};
    if (value.secondsOfDay >= 86400) {
        value.date = value.date.addDays(1);
        value.secondsOfDay -= 86400;
    }
    if (!inRange(value.date)) {
        *error = QLatin1String(kOutOfRange);
        return std::nullopt;
    }
    return value;
}

// Any SQLite value as SQL Server would convert it to datetime; nullopt with an error for nonsense.
std::optional<DateTime> dateTimeOf(sqlite3_value *value, QString *error)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return dateOfDays(double(sqlite3_value_int64(value)), error);
    case SQLITE_FLOAT:
        return dateOfDays(sqlite3_value_double(value), error);
    case SQLITE_TEXT:
        return parseDateText(textOf(value), error);
    default:
        *error = QLatin1String(kConversionFailed);
        return std::nullopt;
    }
}

bool checkDayPart(sqlite3_context *ctx, sqlite3_value *part)
{
    if (!isNull(part) && textOf(part) == QLatin1String("day"))
        return true;
    resultError(ctx, QStringLiteral("tsql: date part %1 is not supported (only day)").arg(textOf(part)));
    return false;
}

// GETDATE(): the shop server's local time, whole seconds.
void tsqlGetdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const auto *clock = static_cast<const TSqlClock *>(sqlite3_user_data(ctx));
    const QDateTime now = (clock && *clock ? (*clock)() : QDateTime::currentDateTime()).toLocalTime();
    const QTime time = now.time();
    resultText(ctx, formatted(DateTime{now.date(), time.hour() * 3600 + time.minute() * 60 + time.second()}));
}

// LEN(): characters without the trailing blanks.
void tsqlLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = textOf(argv[0]);
    qsizetype length = text.size();
    while (length > 0 && text.at(length - 1) == u' ')
        --length;
    sqlite3_result_int64(ctx, length);
}

// A value put into a datetime column, in the one stored form.
void tsqlDatetime(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString error;
    const std::optional<DateTime> value = dateTimeOf(argv[0], &error);
    if (!value) {
        resultError(ctx, error);
        return;
    }
    resultText(ctx, formatted(*value));
}

// DATEADD(day, n, d): n is cut to a whole number, as SQL Server does.
void tsqlDateadd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (!checkDayPart(ctx, argv[0]))
        return;
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int numberType = sqlite3_value_numeric_type(argv[1]);
    if (numberType != SQLITE_INTEGER && numberType != SQLITE_FLOAT) {
        resultError(
            ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                     .arg(textOf(argv[1])));
        return;
    }
    const double days = std::trunc(sqlite3_value_double(argv[1]));
    QString error;
    std::optional<DateTime> value = dateTimeOf(argv[2], &error);
    if (!value) {
        resultError(ctx, error);
        return;
    }
    if (std::fabs(days) > 3.7e6) {
        resultError(ctx, QLatin1String(kDateOverflow));
        return;
    }
    value->date = value->date.addDays(qint64(days));
    if (!inRange(value->date)) {
        resultError(ctx, QLatin1String(kDateOverflow));
        return;
    }
    resultText(ctx, formatted(*value));
}

// DATEDIFF(day, a, b): the day boundaries crossed from a to b (23:59 to 00:01 is 1).
void tsqlDatediff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (!checkDayPart(ctx, argv[0]))
        return;
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString error;
    const std::optional<DateTime> from = dateTimeOf(argv[1], &error);
    const std::optional<DateTime> to = from ? dateTimeOf(argv[2], &error) : std::nullopt;
    if (!from || !to) {
        resultError(ctx, error);
        return;
    }
    sqlite3_result_int64(ctx, from->date.daysTo(to->date));
}

// a / b: whole numbers divide to a whole number (toward zero), as in both
// engines; only SQL Server refuses a zero divisor, where SQLite gives NULL.
void tsqlDiv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int typeA = sqlite3_value_numeric_type(argv[0]);
    const int typeB = sqlite3_value_numeric_type(argv[1]);
    for (int i = 0; i < 2; ++i) {
        const int type = i == 0 ? typeA : typeB;
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) {
            resultError(
                ctx, QStringLiteral("Conversion failed when converting the varchar value '%1' to a number.")
                         .arg(textOf(argv[i])));
            return;
        }
    }
    if (typeA == SQLITE_INTEGER && typeB == SQLITE_INTEGER) {
        const qint64 a = sqlite3_value_int64(argv[0]);
        const qint64 b = sqlite3_value_int64(argv[1]);
        if (b == 0) {
            resultError(ctx, QLatin1String(kDivideByZero));
            return;
        }
        if (a == std::numeric_limits<qint64>::min() && b == -1) {
            resultError(ctx, QStringLiteral("Arithmetic overflow error."));
            return;
        }
        sqlite3_result_int64(ctx, a / b);
        return;
    }
    const double b = sqlite3_value_double(argv[1]);
    if (b == 0.0) {
        resultError(ctx, QLatin1String(kDivideByZero));
        return;
    }
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) / b);
}

// SQL Server's default collation: case does not count, nor do trailing blanks.
int compareCaseInsensitive(void *, int length1, const void *text1, int length2, const void *text2)
{
    auto trimmedLength = [](const char *text, int length) {
        while (length > 0 && text[length - 1] == ' ')
            --length;
        return length;
    };
    const auto *a = static_cast<const char *>(text1);
    const auto *b = static_cast<const char *>(text2);
    length1 = trimmedLength(a, length1);
    length2 = trimmedLength(b, length2);
    return QString::fromUtf8(a, length1).compare(QString::fromUtf8(b, length2), Qt::CaseInsensitive);
}

void destroyClock(void *clock)
{
    delete static_cast<TSqlClock *>(clock);
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK)
        throw SqlDialectError(QStringLiteral("Cannot register the T-SQL function %1: %2")
                                  .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void registerTSqlFunctions(sqlite3 *db, TSqlClock now)
{
    check(sqlite3_create_collation_v2(db, "tsql_ci", SQLITE_UTF8, nullptr, compareCaseInsensitive, nullptr),
          db, "tsql_ci");
    // Deterministic so that SQLite reads the clock once per statement, as SQL Server does.
    // SQLite owns the clock from here on and frees it with the function.
    auto *clock = new TSqlClock(std::move(now));
    check(sqlite3_create_function_v2(db, "tsql_getdate", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, clock,
                                     tsqlGetdate, nullptr, nullptr, destroyClock),
          db, "tsql_getdate");

    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Function {
        const char *name;
        int args;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    const Function functions[] = {
        {"tsql_len", 1, tsqlLen},         {"tsql_datetime", 1, tsqlDatetime},
        {"tsql_dateadd", 3, tsqlDateadd}, {"tsql_datediff", 3, tsqlDatediff},
        {"tsql_div", 2, tsqlDiv},
    };
    for (const Function &f : functions)
        check(
            sqlite3_create_function_v2(db, f.name, f.args, pure, nullptr, f.call, nullptr, nullptr, nullptr),
            db, f.name);
}

void registerTSqlFunctions(const QSqlDatabase &db, TSqlClock now)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        throw SqlDialectError(
            QStringLiteral("The T-SQL functions need an open SQLite connection (%1, driver %2).")
                .arg(db.connectionName(), db.driverName()));
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw SqlDialectError(
            QStringLiteral("The SQLite connection %1 gives no native handle.").arg(db.connectionName()));
    sqlite3 *native = *static_cast<sqlite3 *const *>(handle.constData());
    if (!native)
        throw SqlDialectError(
            QStringLiteral("The SQLite connection %1 is not open.").arg(db.connectionName()));
    registerTSqlFunctions(native, std::move(now));
}

} // namespace zef::sqldialect
