// The ora_* SQL functions and the ora_nls collation that give translated
// statements Oracle's meaning on SQLite.

#include "sqldialect/OracleDialect.h"
#include "sqldialect/OracleFormats.h"
#include "sqldialect/SqliteValues.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

namespace zef::sqldialect {

namespace fmt = oracleformat;

namespace {

// Everything the functions of one connection share.
struct ConnectionState {
    OracleSession *session = nullptr;
    QString collatorSort;
    std::unique_ptr<QCollator> collator;
    // The session's sort as last seen, and the locale it gives.
    QString rawSort;
    bool sortKnown = false;
    QString sortLocale;
    // Sort keys of the texts compared lately: a sort of n rows compares
    // each text about log n times, and a key compares as fast as bytes.
    std::unordered_map<std::string, QCollatorSortKey> keys;

    QDateTime now() const
    {
        const QDateTime moment = session && session->now ? session->now() : QDateTime::currentDateTime();
        const QDateTime local = moment.toLocalTime();
        // Zone-free clock-face time, whole seconds.
        return QDateTime(local.date(),
                         QTime(local.time().hour(), local.time().minute(), local.time().second()), Qt::UTC);
    }
};

ConnectionState *stateOf(sqlite3_context *ctx)
{
    return static_cast<ConnectionState *>(sqlite3_user_data(ctx));
}

const char kInvalidNumber[] = "ORA-01722: invalid number";
const char kNumericOverflow[] = "ORA-01426: numeric overflow";
const char kYearOutOfRange[] = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";

// A date is kept as 'YYYY-MM-DD HH:MM:SS': years 1 to 9999 (Oracle also
// knows the years before Christ, which the program never uses).
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
// More days than lie between the first and the last day of those years.
constexpr double kMaxDayShift = 3.7e6;

bool beyondNumberRange(double value)
{
    return !(std::fabs(value) < kOracleNumberLimit);
}

// The same on decimal digits, which hold what a double cannot (1e999).
bool beyondNumberRange(const fmt::DecimalDigits &number)
{
    // 0.d * 10^p with a leading digit d > 0 is at least 10^(p-1).
    return !number.isZero() && (number.pointPosition > 126 || beyondNumberRange(number.toDouble()));
}

// A whole number for a count or a position, held within +-limit before it is
// converted: converting a double beyond the integer's range is undefined.
qint64 boundedWhole(const fmt::DecimalDigits &number, double limit)
{
    return qint64(qBound(-limit, number.truncatedTo(0).toDouble(), limit));
}

using sqlitevalues::isNull;
using sqlitevalues::resultError;
using sqlitevalues::textOf;

// Oracle has no empty text: an empty result is NULL.
void resultText(sqlite3_context *ctx, const QString &text)
{
    if (text.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlitevalues::resultText(ctx, text);
}

// A value read as an Oracle number; nullopt for text that is not a number.
std::optional<fmt::DecimalDigits> numberOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return fmt::DecimalDigits::fromInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return fmt::DecimalDigits::fromDouble(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return fmt::parseNumberText(textOf(value));
    default:
        return std::nullopt;
    }
}

// A number handed back to SQLite: whole numbers as integers, so that they read as "5", not "5.0".
void resultNumber(sqlite3_context *ctx, const fmt::DecimalDigits &number)
{
    if (number.isInteger() && number.pointPosition <= 18) {
        bool ok = false;
        const qint64 whole =
            (number.negative ? QStringLiteral("-") : QString()).append(number.integerPart()).toLongLong(&ok);
        if (ok || number.isZero()) {
            sqlite3_result_int64(ctx, number.isZero() ? 0 : whole);
            return;
        }
    }
    sqlite3_result_double(ctx, number.toDouble());
}

void resultNumber(sqlite3_context *ctx, double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

// Oracle's text of any value: numbers in the default form, text as it is.
QString oracleText(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return fmt::defaultNumberText(fmt::DecimalDigits::fromInteger(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return fmt::defaultNumberText(fmt::DecimalDigits::fromDouble(sqlite3_value_double(value)));
    case SQLITE_NULL:
        return QString();
    default:
        return textOf(value);
    }
}

std::optional<QDateTime> dateOf(sqlite3_value *value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    return fmt::parseStoredDate(textOf(value));
}

void resultDate(sqlite3_context *ctx, const QDateTime &moment)
{
    resultText(ctx, fmt::storedDateText(moment));
}

// ---- functions ----------------------------------------------------------

void oraSysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultDate(ctx, stateOf(ctx)->now());
}

void oraNum(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_FLOAT && beyondNumberRange(sqlite3_value_double(argv[0])))
        return sqlite3_result_error(ctx, kNumericOverflow, -1);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const auto number = numberOf(argv[0]);
    if (!number)
        return sqlite3_result_error(ctx, kInvalidNumber, -1);
    // Text such as '1e200' or '1e999' reads as a number beyond NUMBER (SQLite would go on with infinity).
    if (beyondNumberRange(*number))
        return sqlite3_result_error(ctx, kNumericOverflow, -1);
    resultNumber(ctx, *number);
}

void addDays(sqlite3_context *ctx, const QDateTime &date, sqlite3_value *days, int sign)
{
    const auto number = numberOf(days);
    if (!number)
        return sqlite3_result_error(ctx, kInvalidNumber, -1);
    // Checked before the seconds are counted: sysdate - 1e15 would overflow them.
    const double shift = number->toDouble() * sign;
    if (!(std::fabs(shift) < kMaxDayShift))
        return sqlite3_result_error(ctx, kYearOutOfRange, -1);
    const QDateTime moved = date.addSecs(qRound64(shift * 86400.0));
    const int year = moved.date().year();
    if (!moved.isValid() || year < kFirstYear || year > kLastYear)
        return sqlite3_result_error(ctx, kYearOutOfRange, -1);
    resultDate(ctx, moved);
}

// date + n or n + date: n days, fractions included (2/24 is two hours).
void oraDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (const auto date = dateOf(argv[0]))
        return addDays(ctx, *date, argv[1], 1);
    if (const auto date = dateOf(argv[1]))
        return addDays(ctx, *date, argv[0], 1);
    sqlite3_result_error(ctx, "ORA-00932: inconsistent datatypes: expected DATE", -1);
}

// date - n (a date) or date - date (days between, with fractions).
void oraDateSub(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto date = dateOf(argv[0]);
    if (!date)
        return sqlite3_result_error(ctx, "ORA-00932: inconsistent datatypes: expected DATE", -1);
    if (const auto other = dateOf(argv[1]))
        return resultNumber(ctx, double(other->secsTo(*date)) / 86400.0);
    addDays(ctx, *date, argv[1], -1);
}

void oraTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    if (const auto date = dateOf(argv[0])) {
        const QString unit = argc > 1 ? textOf(argv[1]).toUpper() : QStringLiteral("DD");
        const QDate day = date->date();
        QDateTime result;
        if (unit == QLatin1String("DD") || unit == QLatin1String("DDD") || unit == QLatin1String("J"))
            result = QDateTime(day, QTime(0, 0), Qt::UTC);
        else if (unit == QLatin1String("MM") || unit == QLatin1String("MON") ||
                 unit == QLatin1String("MONTH"))
            result = QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::UTC);
        else if (unit == QLatin1String("YYYY") || unit == QLatin1String("YYY") ||
                 unit == QLatin1String("YY") || unit == QLatin1String("Y") || unit == QLatin1String("YEAR"))
            result = QDateTime(QDate(day.year(), 1, 1), QTime(0, 0), Qt::UTC);
        else if (unit == QLatin1String("Q"))
            result = QDateTime(QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0), Qt::UTC);
        else if (unit == QLatin1String("IW"))
            result = QDateTime(day.addDays(1 - day.dayOfWeek()), QTime(0, 0), Qt::UTC);
        else if (unit == QLatin1String("HH") || unit == QLatin1String("HH12") ||
                 unit == QLatin1String("HH24"))
            result = QDateTime(day, QTime(date->time().hour(), 0), Qt::UTC);
        else if (unit == QLatin1String("MI"))
            result = QDateTime(day, QTime(date->time().hour(), date->time().minute()), Qt::UTC);
        else
            return resultError(ctx, QStringLiteral("ORA-01898: too many precision specifiers: %1").arg(unit));
        return resultDate(ctx, result);
    }
    const auto number = numberOf(argv[0]);
    if (!number)
        return sqlite3_result_error(ctx, kInvalidNumber, -1);
    int decimals = 0;
    if (argc > 1) {
        const auto places = numberOf(argv[1]);
        if (!places)
            return sqlite3_result_error(ctx, kInvalidNumber, -1);
        // A NUMBER has at most 40 digits around an exponent of at most 130.
        decimals = int(boundedWhole(*places, 1000));
    }
    resultNumber(ctx, number->truncatedTo(decimals));
}

void oraToDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QString error;
    const auto date =
        fmt::parseDate(oracleText(argv[0]), textOf(argv[1]), stateOf(ctx)->now().date(), &error);
    if (!date)
        return resultError(ctx, error);
    resultDate(ctx, *date);
}

void oraToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    if (argc == 1)
        return resultText(ctx, oracleText(argv[0]));
    const QString mask = textOf(argv[1]);
    QString error;
    std::optional<QString> text;
    const int type = sqlite3_value_type(argv[0]);
    const auto date = type == SQLITE_TEXT ? dateOf(argv[0]) : std::nullopt;
    if (date && !fmt::isNumberMask(mask)) {
        text = fmt::formatDate(*date, mask, &error);
    } else {
        const auto number = numberOf(argv[0]);
        if (!number)
            return sqlite3_result_error(ctx, kInvalidNumber, -1);
        text = fmt::formatNumber(*number, mask, &error);
    }
    if (!text)
        return resultError(ctx, error);
    resultText(ctx, *text);
}

void oraConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QString text;
    for (int i = 0; i < argc; ++i)
        text += oracleText(argv[i]);
    resultText(ctx, text);
}

// decode(e, s1, r1, ..., [default]): compared in the type of the first search value, NULL matching NULL.
void oraDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const int firstType = sqlite3_value_type(argv[1]);
    const bool numeric = firstType == SQLITE_INTEGER || firstType == SQLITE_FLOAT;
    std::optional<fmt::DecimalDigits> key;
    QString keyText;
    const bool keyNull = isNull(argv[0]);
    if (!keyNull) {
        if (numeric) {
            key = numberOf(argv[0]);
            if (!key)
                return sqlite3_result_error(ctx, kInvalidNumber, -1);
        } else {
            keyText = oracleText(argv[0]);
        }
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        sqlite3_value *search = argv[i];
        bool match = false;
        if (isNull(search)) {
            match = keyNull;
        } else if (!keyNull) {
            if (numeric) {
                const auto value = numberOf(search);
                if (!value)
                    return sqlite3_result_error(ctx, kInvalidNumber, -1);
                match = value->negative == key->negative && value->digits == key->digits &&
                        value->pointPosition == key->pointPosition;
            } else {
                match = oracleText(search) == keyText;
            }
        }
        if (match)
            return sqlite3_result_value(ctx, argv[i + 1]);
    }
    if (i < argc)
        return sqlite3_result_value(ctx, argv[i]);
    sqlite3_result_null(ctx);
}

void oraDiv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const auto a = numberOf(argv[0]);
    const auto b = numberOf(argv[1]);
    if (!a || !b)
        return sqlite3_result_error(ctx, kInvalidNumber, -1);
    if (b->isZero())
        return sqlite3_result_error(ctx, "ORA-01476: divisor is equal to zero", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const qint64 x = sqlite3_value_int64(argv[0]);
        const qint64 y = sqlite3_value_int64(argv[1]);
        if (y != -1 && x % y == 0)
            return sqlite3_result_int64(ctx, x / y);
    }
    const double quotient = a->toDouble() / b->toDouble();
    if (beyondNumberRange(quotient))
        return sqlite3_result_error(ctx, kNumericOverflow, -1);
    resultNumber(ctx, quotient);
}

// The result of Oracle arithmetic (+ - * and sums), handed on unchanged
// unless it lies beyond what a NUMBER holds.
void oraChecked(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && beyondNumberRange(sqlite3_value_double(argv[0])))
        return sqlite3_result_error(ctx, kNumericOverflow, -1);
    sqlite3_result_value(ctx, argv[0]);
}

void oraSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    }
    const QList<uint> chars = oracleText(argv[0]).toUcs4();
    const auto position = numberOf(argv[1]);
    const auto length =
        argc > 2 ? numberOf(argv[2])
                 : std::optional<fmt::DecimalDigits>(fmt::DecimalDigits::fromInteger(chars.size()));
    if (!position || !length)
        return sqlite3_result_error(ctx, kInvalidNumber, -1);
    const qint64 size = chars.size();
    const qint64 p = boundedWhole(*position, double(size) + 1);
    if (length->toDouble() < 1)
        return sqlite3_result_null(ctx);
    const qint64 l = boundedWhole(*length, double(size));
    qint64 start = p > 0 ? p - 1 : (p == 0 ? 0 : size + p);
    if (start < 0 || start >= size)
        return sqlite3_result_null(ctx);
    const qint64 count = qMin<qint64>(l, size - start);
    const QList<uint> part = chars.mid(start, count);
    resultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size()));
}

void oraUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, oracleText(argv[0]).toUpper());
}

void oraLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, oracleText(argv[0]).toLower());
}

// ---- collation ----------------------------------------------------------

QString localeOfSort(const QString &sort)
{
    if (sort == QLatin1String("XCZECH") || sort == QLatin1String("CZECH"))
        return QStringLiteral("cs_CZ");
    if (sort == QLatin1String("XSLOVAK") || sort == QLatin1String("SLOVAK"))
        return QStringLiteral("sk_SK");
    return QString(); // "" and BINARY: byte order
}

// Keys kept at most; beyond, the cache starts again.
constexpr size_t kMaxSortKeys = 50000;

const QCollatorSortKey &sortKeyOf(ConnectionState &state, const void *text, int length)
{
    std::string bytes(static_cast<const char *>(text), size_t(length));
    auto found = state.keys.find(bytes);
    if (found == state.keys.end()) {
        if (state.keys.size() >= kMaxSortKeys)
            state.keys.clear();
        found =
            state.keys
                .emplace(std::move(bytes),
                         state.collator->sortKey(QString::fromUtf8(static_cast<const char *>(text), length)))
                .first;
    }
    return found->second;
}

int compareNls(void *arg, int length1, const void *text1, int length2, const void *text2)
{
    auto *state = static_cast<ConnectionState *>(arg);
    const QString &raw = state->session ? state->session->nlsSort : QString();
    if (!state->sortKnown || raw != state->rawSort) {
        state->sortKnown = true;
        state->rawSort = raw;
        state->sortLocale = localeOfSort(raw.toUpper());
    }
    const QString &locale = state->sortLocale;
    if (locale.isEmpty()) {
        const int common = qMin(length1, length2);
        const int c = common > 0 ? memcmp(text1, text2, size_t(common)) : 0;
        return c != 0 ? c : length1 - length2;
    }
    if (!state->collator || state->collatorSort != locale) {
        state->collator = std::make_unique<QCollator>(QLocale(locale));
        state->collatorSort = locale;
        state->keys.clear();
    }
    const int c = sortKeyOf(*state, text1, length1).compare(sortKeyOf(*state, text2, length2));
    if (c != 0)
        return c;
    // Never call different texts equal.
    const QString a = QString::fromUtf8(static_cast<const char *>(text1), length1);
    const QString b = QString::fromUtf8(static_cast<const char *>(text2), length2);
    return a.compare(b);
}

void destroyState(void *arg)
{
    delete static_cast<ConnectionState *>(arg);
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK)
        throw SqlDialectError(QStringLiteral("Cannot register the Oracle function %1: %2")
                                  .arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

void registerOracleFunctions(sqlite3 *db, OracleSession *session)
{
    auto *state = new ConnectionState;
    state->session = session;
    // The collation owns the shared state: SQLite destroys it when the connection closes
    // (or when the functions are registered again on the same connection).
    const int rc = sqlite3_create_collation_v2(db, "ora_nls", SQLITE_UTF8, state, compareNls, destroyState);
    if (rc != SQLITE_OK) {
        delete state;
        check(rc, db, "ora_nls");
    }

    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Function {
        const char *name;
        int args;
        int flags;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    const Function functions[] = {
        // Deterministic so that SQLite reads the clock once per statement, as Oracle does.
        {"ora_sysdate", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, oraSysdate},
        {"ora_num", 1, pure, oraNum},
        {"ora_date_add", 2, pure, oraDateAdd},
        {"ora_date_sub", 2, pure, oraDateSub},
        {"ora_trunc", 1, pure, oraTrunc},
        {"ora_trunc", 2, pure, oraTrunc},
        {"ora_to_date", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, oraToDate},
        {"ora_to_char", 1, pure, oraToChar},
        {"ora_to_char", 2, pure, oraToChar},
        {"ora_concat", -1, pure, oraConcat},
        {"ora_decode", -1, pure, oraDecode},
        {"ora_div", 2, pure, oraDiv},
        {"ora_checked", 1, pure, oraChecked},
        {"ora_substr", 2, pure, oraSubstr},
        {"ora_substr", 3, pure, oraSubstr},
        {"ora_upper", 1, pure, oraUpper},
        {"ora_lower", 1, pure, oraLower},
    };
    for (const Function &f : functions)
        check(
            sqlite3_create_function_v2(db, f.name, f.args, f.flags, state, f.call, nullptr, nullptr, nullptr),
            db, f.name);
}

} // namespace zef::sqldialect
