// The production route: the central Oracle database through Qt's QOCI
// driver, reached by the alias "ZEF" (or "ZEFx" after a failed parameter
// lookup). Statements go as the program wrote them, the anonymous block and
// ALTER SESSION included.

#include "centraldb/CentralDriver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zef {

namespace {

// The bind names a statement uses (":name" outside literals, quoted names and
// comments); QOCI refuses a value for a name the statement does not have.
QStringList bindNamesIn(const QString &sql)
{
    // Names come back in order of first appearance, and repeats are compared ignoring case. For
    // select :a, :A from t where x = ':b' -- :c the result is just "a": the quoted ':b' and the
    // comment are skipped.
    QStringList names;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = int(sql.indexOf(c, i + 1));
            // An unterminated quote skips the rest of the text. A doubled '' inside a literal
            // closes the literal and reopens it at once, so the literal is still skipped whole.
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            int end = i + 1;
            while (end < n && (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            // end - 1 so that the loop's ++i lands on the first character after the name.
            i = end - 1;
        }
    }
    return names;
}

// Keys may carry a leading colon or not and are matched ignoring case. The first match in
// QVariantMap's key order wins, so ":a" is found before "a".
QVariant bindValue(const QVariantMap &binds, const QString &name, const QString &oracleSql)
{
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it) {
        QString key = it.key();
        if (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            const QVariant &value = it.value();
            // The NULL keeps the string type, so the driver binds a typed NULL rather than an
            // untyped one.
            if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                return QVariant(QMetaType(QMetaType::QString)); // NULL, as Oracle stores ''
            return value;
        }
    }
    // As on the embedded route: a value the caller forgot is an error, never a silent NULL.
    throw DbError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name), oracleSql);
}

class OracleDriver final : public CentralDriver {
public:
    OracleDriver(CentralDbConfig config, bool alternateAlias)
        : m_config(std::move(config)), m_alternate(alternateAlias)
    {
    }
    ~OracleDriver() override { close(); }

    QSqlDatabase open() override;
    void close() override;
    CentralDb::Result run(const QString &oracleSql, const QVariantMap &binds) override;
    CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates) override;
    int runBatch(const QString &oracleSql, const QList<QVariantMap> &rows) override;
    void begin(int depth) override;
    void commit(int depth) override;
    void rollback(int depth) override;

private:
    void execControl(const QString &sql);
    // Passing false looks up the named connection without opening it again.
    QSqlDatabase database() const { return QSqlDatabase::database(m_connectionName, false); }

    CentralDbConfig m_config;
    bool m_alternate;
    QString m_connectionName;
};

QSqlDatabase OracleDriver::open()
{
    const QString alias = m_alternate ? m_config.alternateAlias : m_config.alias;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
        throw DbError(
            QStringLiteral("Ovládač QOCI pre databázu Oracle nie je nainštalovaný; centrálna databáza "
                           "\"%1\" nie je dostupná.")
                .arg(alias));
    // Each open gets a fresh connection name, so a reopened or second driver never reuses a Qt
    // connection name still being removed.
    static int connections = 0;
    m_connectionName = QStringLiteral("zef-oracle-%1").arg(++connections);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), m_connectionName);
    db.setDatabaseName(alias);
    db.setUserName(m_config.user);
    db.setPassword(m_config.password);
    // The row count alone sets how much a round trip brings: the client's
    // own memory cap (10 KB unless set) would cut it to a few dozen rows.
    const int prefetch =
        m_config.prefetchRows > 0 ? m_config.prefetchRows : CentralDbConfig::kDefaultPrefetchRows;
    db.setConnectOptions(
        QStringLiteral("OCI_ATTR_PREFETCH_ROWS=%1;OCI_ATTR_PREFETCH_MEMORY=0").arg(prefetch));
    if (!db.open()) {
        const QString message = db.lastError().text();
        // The local handle is dropped before removeDatabase so no copy remains in use. The name is
        // cleared so a later close() does nothing.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_connectionName.clear();
        throw DbError(
            QStringLiteral("Pripojenie na centrálnu databázu \"%1\" zlyhalo: %2").arg(alias, message));
    }
    return db;
}

void OracleDriver::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        // The block ends this handle's life before removeDatabase, which needs every copy of the
        // connection released.
        QSqlDatabase db = database();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

CentralDb::Result OracleDriver::run(const QString &oracleSql, const QVariantMap &binds)
{
    QSqlQuery query(database());
    // Forward-only lets the driver drop rows once they are read instead of caching them all.
    query.setForwardOnly(true);
    if (!query.prepare(oracleSql))
        throw DbError(query.lastError().text(), oracleSql);
    // Only names the statement uses are bound, so extra keys in binds are ignored while a missing
    // one throws ORA-01008.
    for (const QString &name : bindNamesIn(oracleSql))
        query.bindValue(QLatin1Char(':') + name, bindValue(binds, name, oracleSql));
    if (!query.exec())
        throw DbError(query.lastError().text(), oracleSql);

    CentralDb::Result result;
    result.isQuery = query.isSelect();
    if (result.isQuery) {
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            result.rows.columns << record.fieldName(c);
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < record.count(); ++c)
                row << query.value(c);
            result.rows.rows << row;
        }
        // An error while fetching only shows once next() has returned false, so it is checked
        // after the loop.
        if (query.lastError().isValid())
            throw DbError(query.lastError().text(), oracleSql);
    } else {
        // numRowsAffected() gives -1 when the count is unknown, and that is reported as 0.
        result.changed = qMax(0, query.numRowsAffected());
    }
    return result;
}

// The client takes a column's type from its first value: every value of a
// column is given one type (numbers as one kind, '' as NULL, a NULL typed as
// the column), so the array binds as the single statements would.
QVariantList batchColumn(const QList<QVariantMap> &rows, const QString &name, const QString &oracleSql)
{
    // The column type is taken from the first non-null value, unless every non-null value is a
    // number. For values 1, 2.5 and null, all are numbers and one is a Double, so all become
    // Double: 1.0, 2.5 and a Double NULL. A column of nulls only is typed QString. With 1 followed
    // by "abc" the type stays Int, and "abc" fails to convert and throws.
    QVariantList values;
    values.reserve(rows.size());
    QMetaType type;
    bool allNumbers = true, anyFraction = false;
    for (const QVariantMap &binds : rows) {
        QVariant value = bindValue(binds, name, oracleSql);
        if (!value.isNull()) {
            const int id = value.typeId();
            const bool number = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong ||
                                id == QMetaType::ULongLong || id == QMetaType::Double;
            allNumbers = allNumbers && number;
            anyFraction = anyFraction || id == QMetaType::Double;
            if (!type.isValid())
                type = value.metaType();
        }
        values << value;
    }
    if (!type.isValid())
        type = QMetaType(QMetaType::QString);
    else if (allNumbers)
        type = QMetaType(anyFraction ? QMetaType::Double : QMetaType::LongLong);
    for (QVariant &value : values) {
        if (value.isNull())
            value = QVariant(type);
        else if (value.metaType() != type && !value.convert(type))
            throw DbError(QStringLiteral("Hodnoty :%1 nemajú jeden typ.").arg(name), oracleSql);
    }
    return values;
}

int OracleDriver::runBatch(const QString &oracleSql, const QList<QVariantMap> &rows)
{
    // Every named bind gets a whole column of values, one per set, and execBatch() runs them in
    // one call.
    QSqlQuery query(database());
    if (!query.prepare(oracleSql))
        throw DbError(query.lastError().text(), oracleSql);
    for (const QString &name : bindNamesIn(oracleSql))
        query.bindValue(QLatin1Char(':') + name, batchColumn(rows, name, oracleSql));
    if (!query.execBatch())
        throw DbError(query.lastError().text(), oracleSql);
    // The count covers the whole batch, and an unknown count reads as 0.
    return qMax(0, query.numRowsAffected());
}

// QOCI fetches ahead by the row-set size; the rows are handed on one by one.
class OracleCursorSource final : public CentralCursor::Source {
public:
    // m_columns reads m_query, which works because m_query is declared first and so is already
    // constructed.
    OracleCursorSource(QSqlQuery query, QString oracleSql)
        : m_query(std::move(query)), m_sql(std::move(oracleSql)), m_columns(m_query.record().count())
    {
    }
    bool next(QVariantList &row) override
    {
        if (!m_query.next()) {
            if (m_query.lastError().isValid())
                throw DbError(m_query.lastError().text(), m_sql);
            return false;
        }
        // CentralCursor::next() clears the row before each call, so the values are appended to an
        // empty list.
        row.reserve(m_columns);
        for (int c = 0; c < m_columns; ++c)
            row << m_query.value(c);
        return true;
    }

private:
    QSqlQuery m_query;
    QString m_sql;
    int m_columns;
};

// Oracle hands dates over as dates in either case.
CentralCursor OracleDriver::cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(oracleSql))
        throw DbError(query.lastError().text(), oracleSql);
    for (const QString &name : bindNamesIn(oracleSql))
        query.bindValue(QLatin1Char(':') + name, bindValue(binds, name, oracleSql));
    if (!query.exec())
        throw DbError(query.lastError().text(), oracleSql);
    // A statement that is not a query yields a cursor with no columns and no source, whose next()
    // returns false at once.
    if (!query.isSelect())
        return CentralCursor({}, nullptr);
    QStringList columns;
    const QSqlRecord record = query.record();
    for (int c = 0; c < record.count(); ++c)
        columns << record.fieldName(c);
    // No stored-date flags are passed, so isStoredDate() is false for every column on this route.
    return CentralCursor(std::move(columns),
                         std::make_unique<OracleCursorSource>(std::move(query), oracleSql));
}

void OracleDriver::execControl(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw DbError(query.lastError().text(), sql);
}

void OracleDriver::begin(int depth)
{
    // Depth 0 is the real transaction. Deeper levels use savepoints named by depth, for example
    // depth 2 gives "SAVEPOINT zef_tx_2", which rollback(2) targets by the same name.
    if (depth == 0) {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw DbError(db.lastError().text());
    } else {
        execControl(QStringLiteral("SAVEPOINT zef_tx_%1").arg(depth));
    }
}

void OracleDriver::commit(int depth)
{
    // Oracle has no release of a savepoint: an inner level simply goes on.
    if (depth != 0)
        return;
    // Committing the outer transaction also keeps every savepoint's work inside it.
    QSqlDatabase db = database();
    if (!db.commit())
        throw DbError(db.lastError().text());
}

void OracleDriver::rollback(int depth)
{
    if (depth == 0) {
        QSqlDatabase db = database();
        if (!db.rollback())
            throw DbError(db.lastError().text());
    } else {
        // Rolling back to a savepoint undoes only the inner level and leaves the outer transaction
        // open.
        execControl(QStringLiteral("ROLLBACK TO SAVEPOINT zef_tx_%1").arg(depth));
    }
}

} // namespace

std::unique_ptr<CentralDriver> makeOracleDriver(const CentralDbConfig &config, bool alternateAlias)
{
    // The driver keeps its own copy of the configuration, so later changes to CentralDb's copy do
    // not reach an open driver.
    return std::make_unique<OracleDriver>(config, alternateAlias);
}

} // namespace zef
