/*
 * Checks central statements against the embedded database in two stages. statementProblem
 * translates one Oracle statement and rejects a link left outside double quotes. It then prepares
 * the translation through the raw sqlite3 handle, so that SQLite's own parameter names can be
 * compared with the translation's bind names. queryProblem goes further and runs the queries and
 * the session statement with values from sampleBinds. addStatementRows feeds a data-driven QTest
 * with one "sql" row per statement.
 */
#include "support/CentralStatementCheck.h"

#include "sqldialect/OracleDialect.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

namespace zef::test {

using sqldialect::OracleTranslation;

namespace {

sqlite3 *handleOf(CentralDb &db)
{
    const QVariant handle = db.connection().driver()->handle();
    // The driver's handle QVariant holds a sqlite3 pointer, and constData points at that pointer,
    // hence the double indirection.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Numbers where the statements compare with numbers, a date text for the
// sales day, a category and a name that the demo data knows.
QVariantMap sampleBinds(const QStringList &names)
{
    QVariantMap binds;
    for (const QString &name : names) {
        // Names are matched exactly, apart from the contains/starts prefixes; any other name, such
        // as partner, gets the text "12345".
        if (name == QLatin1String("den"))
            binds.insert(name, QStringLiteral("29.02.2024"));
        else if (name == QLatin1String("Kategoria"))
            binds.insert(name, QStringLiteral("Nápoje"));
        else if (name == QLatin1String("pattern") || name.startsWith(QLatin1String("contains")) ||
                 name.startsWith(QLatin1String("starts")))
            binds.insert(name, QStringLiteral("%MLIEKO%"));
        else
            binds.insert(name, QStringLiteral("12345"));
    }
    return binds;
}

} // namespace

void addStatementRows(const QStringList &statements)
{
    QTest::addColumn<QString>("sql");
    for (int i = 0; i < statements.size(); ++i)
        QTest::addRow("%d %s", i + 1, qPrintable(statements.at(i).left(50).simplified())) << statements.at(i);
}

QString statementProblem(CentralDb &db, const QString &sql)
{
    OracleTranslation translation;
    try {
        translation = sqldialect::translateOracle(sql);
    } catch (const sqldialect::SqlDialectError &e) {
        return e.message();
    }
    // The session statement is accepted without being prepared.
    if (translation.kind == OracleTranslation::Kind::SetNlsSort)
        return {};
    if (translation.sql.isEmpty())
        return QStringLiteral("translated to nothing");
    // A link survives only inside a quoted routine name.
    if (QString(translation.sql).remove(QRegularExpression(QStringLiteral("\"[^\"]*\""))).contains(u'@'))
        return QStringLiteral("a link is left in: ") + translation.sql;

    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = translation.sql.toUtf8();
    const int rc = sqlite3_prepare_v2(handleOf(db), text.constData(), int(text.size()), &stmt, nullptr);
    // The message is read right after the prepare, before finalize, while it still describes this
    // statement.
    const QString message = QString::fromUtf8(sqlite3_errmsg(handleOf(db)));
    QStringList binds;
    for (int i = 1; stmt && i <= sqlite3_bind_parameter_count(stmt); ++i)
        binds << QString::fromUtf8(sqlite3_bind_parameter_name(stmt, i)).mid(1);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        return message + QStringLiteral(" in: ") + translation.sql;
    // Each bind the translation reports must still be a parameter of the prepared statement; a
    // name repeated in the text needs only one match.
    for (const QString &name : translation.bindNames)
        if (!binds.contains(name))
            return QStringLiteral("bind %1 lost in: %2").arg(name, translation.sql);
    return {};
}

QString queryProblem(CentralDb &db, const QStringList &statements, int *queries)
{
    int run = 0;
    for (const QString &sql : statements) {
        // Outside the try, so a translation error propagates to the caller instead of being
        // returned as text.
        const OracleTranslation translation = sqldialect::translateOracle(sql);
        if (translation.kind != OracleTranslation::Kind::Query &&
            translation.kind != OracleTranslation::Kind::SetNlsSort)
            continue;
        try {
            db.run(sql, sampleBinds(translation.bindNames));
            ++run;
        } catch (const DbError &error) {
            return error.message() + QStringLiteral(" in: ") + sql;
        }
    }
    if (queries)
        *queries = run;
    return {};
}

} // namespace zef::test
