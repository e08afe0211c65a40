/*
 * Lets the package routines run as SQLite functions. RoutineCall reads one call's arguments with
 * Oracle's conversions and errors, and runs further SQL through the host's statement cache.
 * RoutineHost registers every definition from zefRoutines() and keltoRoutines() under its plain
 * name, and also as "name@kelto" when throughLink is set. Each registration routes to invoke(),
 * which calls the routine and turns its QVariant result or exception into an SQLite result or
 * error. The host also keeps a rounded "now" and the change count at the start of a unit for the
 * ORA-02074 check; its cached statements must be released before the connection closes.
 */
#include "centraldb/embedded/Routines.h"

#include "sqldialect/OracleDialect.h"

#include <sqlite3.h>

#include <cmath>

namespace zef::embedded {

RoutineCall::RoutineCall(const char *name, int argc, sqlite3_value **argv, RoutineHost &host)
    : m_name(name), m_argc(argc), m_argv(argv), m_host(host)
{
}

bool RoutineCall::isNull(int index) const
{
    // An index past argc counts as NULL, so a missing trailing argument reads as empty rather than
    // going out of bounds.
    return index >= m_argc || sqlite3_value_type(m_argv[index]) == SQLITE_NULL;
}

std::optional<double> RoutineCall::number(int index) const
{
    if (isNull(index))
        return std::nullopt;
    sqlite3_value *value = m_argv[index];
    // Integers and reals are taken as stored; any other type is read as trimmed text. For example
    // ' 12.5 ' gives 12.5, while '12,5', 'abc' or a non-finite result fails with ORA-01722.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default: {
        const QString text =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value))).trimmed();
        bool ok = false;
        const double parsed = text.toDouble(&ok); // C locale: a point, never a comma
        if (!ok || !std::isfinite(parsed))
            throw RoutineError(QStringLiteral("ORA-01722: invalid number ('%1' in argument %2 of %3)")
                                   .arg(text)
                                   .arg(index + 1)
                                   .arg(QLatin1String(m_name)));
        return parsed;
    }
    }
}

double RoutineCall::requiredNumber(int index) const
{
    const std::optional<double> value = number(index);
    // failArgument always throws, so the dereference below is reached only with a value.
    if (!value)
        failArgument(index, QStringLiteral("is empty"));
    return *value;
}

QVariant RoutineCall::key(int index) const
{
    const double value = requiredNumber(index);
    // A key must be whole: 3.0 becomes qlonglong 3, and 3.5 fails with ORA-06502. The integer form
    // is what the routines bind into their lookups.
    if (value != std::floor(value))
        failArgument(index, QStringLiteral("is not a whole number"));
    return QVariant(qlonglong(value));
}

QString RoutineCall::text(int index) const
{
    if (isNull(index))
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(m_argv[index])));
}

QDate RoutineCall::requiredDay(int index) const
{
    // text() gives an empty string for NULL, so a NULL day and '' both fail here as empty.
    const QString value = text(index);
    if (value.isEmpty())
        failArgument(index, QStringLiteral("is empty"));
    // Read by hand: the synchronisation stores a day per row, and Qt's
    // format parser with a local time would cost more than the row itself.
    auto number = [&value](int from, int length) {
        // A non-digit makes the helper return -1, which then fails the range checks on the time
        // fields.
        int result = 0;
        for (int i = from; i < from + length; ++i) {
            const QChar c = value.at(i);
            if (c < u'0' || c > u'9')
                return -1;
            result = result * 10 + (c.unicode() - u'0');
        }
        return result;
    };
    QDate day;
    // Two shapes are accepted: "yyyy-MM-dd" and "yyyy-MM-dd hh:mm:ss". The time is only checked
    // for range and then dropped; "2024-02-30" passes the shape test but gives an invalid QDate
    // and so ORA-01861.
    const bool dayOnly = value.size() == 10;
    const bool withTime = value.size() == 19 && value.at(10) == u' ' && value.at(13) == u':' &&
                          value.at(16) == u':' && number(11, 2) >= 0 && number(11, 2) < 24 &&
                          number(14, 2) >= 0 && number(14, 2) < 60 && number(17, 2) >= 0 &&
                          number(17, 2) < 60;
    if ((dayOnly || withTime) && value.at(4) == u'-' && value.at(7) == u'-')
        day = QDate(number(0, 4), number(5, 2), number(8, 2));
    if (!day.isValid())
        throw RoutineError(
            QStringLiteral("ORA-01861: literal does not match format string ('%1' in argument %2 of %3)")
                .arg(value)
                .arg(index + 1)
                .arg(QLatin1String(m_name)));
    return day;
}

QDateTime RoutineCall::now() const
{
    return m_host.now();
}

QVariant RoutineCall::scalar(const QByteArray &sql, std::initializer_list<QVariant> values)
{
    // Prepared through the host's cache, so a routine called once per row does not parse its SQL
    // each time.
    Statement statement(m_host.statements(), sql);
    statement.bindAll(values);
    return statement.scalar();
}

std::vector<QVariantList> RoutineCall::rows(const QByteArray &sql, std::initializer_list<QVariant> values)
{
    Statement statement(m_host.statements(), sql);
    statement.bindAll(values);
    std::vector<QVariantList> result;
    // Values are kept as SQLite returns them; dates stay as their stored text here.
    while (statement.step()) {
        QVariantList row;
        for (int i = 0; i < statement.columnCount(); ++i)
            row << statement.column(i);
        result.push_back(row);
    }
    return result;
}

int RoutineCall::run(const QByteArray &sql, std::initializer_list<QVariant> values)
{
    Statement statement(m_host.statements(), sql);
    statement.bindAll(values);
    statement.run();
    return statement.changes();
}

void RoutineCall::failArgument(int index, const QString &what) const
{
    throw RoutineError(QStringLiteral("ORA-06502: PL/SQL: numeric or value error (argument %1 of %2 %3)")
                           .arg(index + 1)
                           .arg(QLatin1String(m_name), what));
}

RoutineHost::RoutineHost(sqlite3 *db, sqldialect::OracleSession *session)
    : m_db(db), m_session(session), m_statements(db)
{
}

RoutineHost::~RoutineHost()
{
    release();
}

void RoutineHost::release()
{
    // Finalizes the kept statements; this must happen while the SQLite handle is still open.
    m_statements.clear();
}

QDateTime RoutineHost::now() const
{
    // The value is worked out once and then reused while m_nowKnown stays set. Without a session
    // clock it falls back to the system time.
    if (!m_nowKnown) {
        m_now = (m_session && m_session->now) ? m_session->now() : QDateTime::currentDateTime();
        // Milliseconds are dropped, so 10:15:30.789 becomes 10:15:30, matching the
        // second-precision date text the routines store.
        m_now.setTime(QTime(m_now.time().hour(), m_now.time().minute(), m_now.time().second()));
        m_nowKnown = true;
    }
    return m_now;
}

void RoutineHost::unitBegins()
{
    m_unitOpen = true;
    // The counter covers every change since the connection opened; keeping its value at the start
    // lets unitHoldsChanges() see only this unit's writes.
    m_changesAtUnitStart = sqlite3_total_changes64(m_db);
}

bool RoutineHost::unitHoldsChanges() const
{
    // This is true only inside an open unit with an active transaction that has written at least
    // one row since unitBegins().
    return m_unitOpen && sqlite3_get_autocommit(m_db) == 0 &&
           sqlite3_total_changes64(m_db) != m_changesAtUnitStart;
}

void RoutineHost::registerAll()
{
    for (const auto *definitions : {&zefRoutines(), &keltoRoutines()}) {
        for (const RoutineDefinition &definition : *definitions) {
            // Each Entry is owned by m_entries, so the user-data pointer handed to SQLite stays
            // valid for the host's lifetime.
            for (const bool throughLink : {false, true}) {
                if (throughLink && !definition.throughLink)
                    continue;
                m_entries.push_back(std::make_unique<Entry>(Entry{definition, this, throughLink}));
                Entry *entry = m_entries.back().get();
                const QByteArray name =
                    throughLink ? QByteArray(definition.name) + "@kelto" : QByteArray(definition.name);
                // Routines read and write tables: never deterministic, and never
                // allowed inside schema objects (a tool without them could not
                // write such a table).
                if (sqlite3_create_function_v2(m_db, name.constData(), definition.argumentCount,
                                               SQLITE_UTF8 | SQLITE_DIRECTONLY, entry, &RoutineHost::invoke,
                                               nullptr, nullptr, nullptr) != SQLITE_OK)
                    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromUtf8(name));
            }
        }
    }
}

void RoutineHost::invoke(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // This is the Entry pointer given to sqlite3_create_function_v2 when the function was
    // registered.
    auto *entry = static_cast<Entry *>(sqlite3_user_data(context));
    try {
        // A commit inside a routine of the other database would have to end
        // the caller's distributed transaction, which only its parent may.
        if (entry->definition.commits && entry->throughLink && entry->host->unitHoldsChanges())
            throw RoutineError(QStringLiteral("ORA-02074: cannot COMMIT in a distributed transaction "
                                              "(%1@kelto)")
                                   .arg(QLatin1String(entry->definition.name)));
        RoutineCall call(entry->definition.name, argc, argv, *entry->host);
        const QVariant result = entry->definition.function(call);
        // Both an invalid QVariant and a null one become SQL NULL.
        if (!result.isValid() || result.isNull()) {
            sqlite3_result_null(context);
            return;
        }
        // Int, LongLong and Bool are returned as integers. A whole double below 1e15 is also
        // returned as an integer, so 12.0 gives 12 while 12.5 stays real. Everything else becomes
        // text, and empty text becomes NULL, as '' is in Oracle.
        switch (result.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            sqlite3_result_int64(context, result.toLongLong());
            break;
        case QMetaType::Double: {
            const double value = result.toDouble();
            if (value == std::floor(value) && std::abs(value) < 1e15)
                sqlite3_result_int64(context, qint64(value));
            else
                sqlite3_result_double(context, value);
            break;
        }
        default: {
            const QByteArray text = result.toString().toUtf8();
            if (text.isEmpty())
                sqlite3_result_null(context);
            else
                sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    } catch (const RoutineError &error) {
        // No exception may leave this callback into SQLite's C code. A RoutineError keeps its own
        // ORA text, a DbError from the routine's SQL gets an ORA-06512 prefix with the routine's
        // name, and any other std::exception passes on its message.
        sqlite3_result_error(context, error.what(), -1);
    } catch (const DbError &error) {
        const QByteArray text = QStringLiteral("ORA-06512: %1: %2")
                                    .arg(QLatin1String(entry->definition.name), error.message())
                                    .toUtf8();
        sqlite3_result_error(context, text.constData(), int(text.size()));
    } catch (const std::exception &error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

} // namespace zef::embedded
