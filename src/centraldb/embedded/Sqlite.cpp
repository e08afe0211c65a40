/*
 * Wraps the SQLite C API for one connection. A Statement borrows a prepared statement from a
 * StatementCache by its SQL text when it is built, and hands it back reset and unbound when it is
 * destroyed, so a repeated text is not prepared again. Binding turns Qt values into SQLite values:
 * null and empty text become NULL, and dates become local text. Reading turns them back. Every
 * failure becomes a DbError carrying SQLite's message and the statement text.
 */
#include "centraldb/embedded/Sqlite.h"

#include <sqlite3.h>

namespace zef::embedded {

namespace {

// Enough for every fixed statement of the program and its routines; texts
// with values spliced in would otherwise pile up.
constexpr int kMaxCachedStatements = 256;

QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

QString dateText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString dateText(const QDate &day)
{
    // A day is stored at midnight, so it matches the text of a moment at the start of that day.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QVariant dateValue(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return stored;
    // Only text in exactly the stored form becomes a QDateTime; a day-only or other text fails to
    // parse and is returned unchanged.
    const QDateTime moment = QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment.isValid() ? QVariant(moment) : stored;
}

StatementCache::~StatementCache()
{
    clear();
}

sqlite3_stmt *StatementCache::take(const QByteArray &sql)
{
    // The idle statement is removed from the cache while in use, so a nested use of the same text
    // prepares a second statement instead of sharing a running one.
    if (sqlite3_stmt *idle = m_idle.take(sql))
        return idle;
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
        SQLITE_OK) {
        const QString message = sqliteMessage(m_db);
        sqlite3_finalize(stmt);
        throw DbError(message, QString::fromUtf8(sql));
    }
    // Text holding only whitespace or comments prepares to no statement while still returning
    // SQLITE_OK.
    if (!stmt)
        throw DbError(QStringLiteral("Prázdny príkaz."), QString::fromUtf8(sql));
    // Anything but whitespace after the first statement is refused, because only the first would
    // run.
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("Naraz je možné vykonať iba jeden príkaz."), QString::fromUtf8(sql));
    }
    return stmt;
}

void StatementCache::give(const QByteArray &sql, sqlite3_stmt *stmt)
{
    // Reset and clear come before keeping or finalizing, so a kept statement starts with no bound
    // values and no open read.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // A second copy of a text that is already idle, as a nested use leaves, is finalized. So is
    // any statement beyond 256 idle ones.
    if (m_idle.contains(sql) || m_idle.size() >= kMaxCachedStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    m_idle.insert(sql, stmt);
}

void StatementCache::clear()
{
    for (sqlite3_stmt *stmt : std::as_const(m_idle))
        sqlite3_finalize(stmt);
    m_idle.clear();
}

Statement::Statement(StatementCache &cache, const QByteArray &sql)
    : m_cache(cache), m_sql(sql), m_stmt(cache.take(sql))
{
}

Statement::~Statement()
{
    // This also runs when bind or step threw, so a failing run still returns its statement to the
    // cache.
    m_cache.give(m_sql, m_stmt);
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

QString Statement::parameterName(int index) const
{
    const char *name = sqlite3_bind_parameter_name(m_stmt, index);
    return name ? QString::fromUtf8(name) : QString();
}

void Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Bool binds as 1 or 0 and every signed integer type as int64.
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QDate:
            // SQLITE_TRANSIENT makes SQLite copy the text, since the temporary QString dies at the
            // end of this line.
            rc = sqlite3_bind_text16(m_stmt, index, dateText(value.toDate()).utf16(), -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text16(m_stmt, index, dateText(value.toDateTime()).utf16(), -1,
                                     SQLITE_TRANSIENT);
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Oracle keeps no empty texts: '' is NULL.
            const QString text = value.toString();
            if (text.isEmpty())
                rc = sqlite3_bind_null(m_stmt, index);
            else
                rc = sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bindAll(std::initializer_list<QVariant> values)
{
    int index = 1;
    for (const QVariant &value : values)
        bind(index++, value);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result code, such as busy or a constraint failure, throws through fail, which
    // never returns.
    fail();
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::declaredType(int column) const
{
    const char *type = sqlite3_column_decltype(m_stmt, column);
    return type ? QString::fromUtf8(type) : QString();
}

QVariant Statement::column(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        // A NUMBER column comes back as qlonglong or double, depending on how each value was
        // stored.
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant();
    }
}

int Statement::changes() const
{
    // This counts the connection's most recent insert, update or delete, so it must be read before
    // another statement on the connection completes.
    return sqlite3_changes(m_cache.db());
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

QVariant Statement::scalar()
{
    QVariant first;
    if (step())
        first = column(0);
    // The remaining rows are stepped through, so the statement runs to completion before it is
    // handed back.
    while (step()) {
    }
    return first;
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::fail() const
{
    throw DbError(sqliteMessage(m_cache.db()), QString::fromUtf8(m_sql));
}

void execute(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    // Unlike Statement, sqlite3_exec runs every statement in the text. The error text it allocates
    // is copied and freed before throwing.
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : sqliteMessage(db);
        sqlite3_free(error);
        throw DbError(message, QString::fromUtf8(sql));
    }
}

} // namespace zef::embedded
