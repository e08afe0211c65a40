/*
 * Translates one T-SQL batch into one SQLite statement by recursive descent over tokens. translate
 * dispatches each statement to useStatement, execStatement, selectStatement or insertStatement;
 * these read tokens through the SqlTokenCursor base and build the SQLite text as they go. Anything
 * they do not handle is refused by throwing. Each SELECT pushes a BlockState onto m_blocks,
 * noteColumn records columns into it, and checkGrouping judges what the select list and GROUP BY
 * collected. translateTSql is the entry point, and it also checks that the output keeps the
 * input's binds in the same order.
 */
#include "sqldialect/TSqlTranslator.h"

#include "sqldialect/TSqlDialect.h"

#include <QSet>

#include <sqlite3.h>

namespace zef::sqldialect {

// These lexical rules are used by both tokenize calls in translateTSql, one on the input and one
// on the output. The emitted SQLite text must therefore still read as tokens under them, and this
// is why identifier quotes names with brackets or double quotes only.
const SqlSyntax kTSqlSyntax{
    .name = "T-SQL",
    .symbols = "(),.;*/+-=<>",
    .pairSymbols = "<> != <= >=",
    .nameChars = "",
    .refusedAfterName = "$#@",
    .bracketNames = true,
    .nationalText = true,
    .variables = true,
};

namespace {

// T-SQL keywords, and statement words that must never be read as an alias
// (`select 1 from t drop table t` is two statements, not a table aliased "drop").
const char *const kReservedWords[] = {
    "select",     "from",     "where",     "group",       "having",     "order",
    "union",      "except",   "intersect", "and",         "or",         "not",
    "in",         "is",       "null",      "like",        "between",    "exists",
    "case",       "when",     "then",      "else",        "end",        "on",
    "join",       "inner",    "left",      "right",       "full",       "outer",
    "cross",      "apply",    "as",        "distinct",    "all",        "top",
    "percent",    "ties",     "asc",       "desc",        "into",       "values",
    "set",        "by",       "with",      "option",      "for",        "collate",
    "escape",     "default",  "pivot",     "unpivot",     "over",       "exec",
    "execute",    "use",      "insert",    "update",      "delete",     "merge",
    "truncate",   "drop",     "create",    "alter",       "declare",    "begin",
    "commit",     "rollback", "save",      "transaction", "tran",       "go",
    "if",         "while",    "return",    "print",       "raiserror",  "waitfor",
    "grant",      "revoke",   "deny",      "backup",      "restore",    "kill",
    "dbcc",       "open",     "close",     "fetch",       "deallocate", "cursor",
    "goto",       "break",    "continue",  "bulk",        "shutdown",   "reconfigure",
    "checkpoint", "readtext", "writetext", "updatetext",  "setuser",    "identity_insert",
    "holdlock",   "nolock",   "compute",   "browse",      "tablesample"};

// EuroOffice's datetime columns that the program reads or writes. Text
// assigned to or compared with them is read as a date, as SQL Server does.
const char *const kDateColumns[] = {"datum", "datum_p", "datum_i"};

// The database the EuroOffice procedures live in, and the procedures the
// program calls with the number of their arguments.
const char kEuroOfficeDatabase[] = "EKASA";
struct Procedure {
    const char *name;
    int arguments;
};
// Names are matched case-insensitively and each call must give exactly this many arguments.
// execStatement writes arguments.first() into its INSERT, so a count of 1 carries the whole
// argument list.
const Procedure kProcedures[] = {{"pOBJD_Prepocitaj", 1}};

// `use EKASA` alone: a statement that runs and does nothing.
const char kNoOpStatement[] = "SELECT NULL WHERE 0";

// Bundles the syntax, the message text for refused constructs and the reserved list that the
// cursor is built with.
const SqlTokenCursor::Dialect kTSqlDialect{kTSqlSyntax, "T-SQL not supported by the EuroOffice stand-in",
                                           kReservedWords};

} // namespace

TSqlTranslator::TSqlTranslator(const QString &tsql) : SqlTokenCursor(tsql, kTSqlDialect)
{
}

// The raw token text is tested, so a bare name and its bracketed form are both recognised.
bool TSqlTranslator::isDateColumn(const QString &name)
{
    return isListed(name, kDateColumns);
}

// A reserved bare word never counts, which is what stops a following statement word from becoming
// an alias. A quoted name always counts, even [order].
bool TSqlTranslator::isAliasToken(const SqlToken &token) const
{
    return (token.type == SqlToken::Type::Word && !isReserved(token)) ||
           token.type == SqlToken::Type::QuotedName;
}

// A quoted name is re-emitted in brackets unless it holds ']'. In that case it goes into double
// quotes with any '"' doubled: a]b becomes "a]b", while a"b stays [a"b]. A bare word that T-SQL
// reserves is refused. One that is merely a SQLite keyword, such as abort, is bracketed so SQLite
// reads it as a name.
QString TSqlTranslator::identifier(const SqlToken &token) const
{
    if (token.type == SqlToken::Type::QuotedName) {
        // SQLite reads [..] as a name only (never as a text, unlike ".."), but it cannot hold ']'.
        if (token.text.contains(u']'))
            return u'"' + QString(token.text).replace(u'"', QLatin1String("\"\"")) + u'"';
        return u'[' + token.text + u']';
    }
    if (token.type != SqlToken::Type::Word || isReserved(token))
        fail(QStringLiteral("\"%1\" where a name belongs").arg(token.text));
    const QByteArray utf8 = token.text.toUtf8();
    if (sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return u'[' + token.text + u']';
    return token.text;
}

// ---- statements ---------------------------------------------------------

QString TSqlTranslator::translate()
{
    // Every statement is counted, but only those that are not no-ops are kept. So "use X; select
    // 1" yields "SELECT 1", and a batch of only USE lines yields kNoOpStatement, which runs and
    // returns no rows.
    QStringList effective;
    int statements = 0;
    while (peek().type != SqlToken::Type::End) {
        bool noOp = false;
        const QString sql = statement(&noOp);
        ++statements;
        if (!noOp)
            effective << sql;
        // Swallows any run of semicolons, so "select 1;;" is still one statement and a trailing
        // ';' is allowed.
        while (acceptSymbol(";")) {
        }
    }
    if (statements == 0)
        fail(QStringLiteral("empty statement"));
    // SQLite runs one statement per call; only `use` lines drop out of a batch.
    if (effective.size() > 1)
        fail(QStringLiteral("a batch of more than one statement besides USE"));
    return effective.isEmpty() ? QString::fromLatin1(kNoOpStatement) : effective.first();
}

// Dispatches on the first token. USE gives an empty string with *noOp set. Every first word not
// listed here ends in fail.
QString TSqlTranslator::statement(bool *noOp)
{
    const SqlToken &first = peek();
    *noOp = false;
    if (first.isWord("use")) {
        useStatement();
        *noOp = true;
        return QString();
    }
    if (first.isWord("exec") || first.isWord("execute"))
        return execStatement();
    if (first.isWord("select"))
        return selectStatement();
    if (first.isWord("insert"))
        return insertStatement();
    if (first.isSymbol(";"))
        fail(QStringLiteral("empty statement"));
    fail(QStringLiteral("statement \"%1\"").arg(first.text));
}

// Emits nothing. The only check is that the name, bare or quoted, equals kEuroOfficeDatabase
// regardless of case.
void TSqlTranslator::useStatement()
{
    expectWord("use");
    const SqlToken database = take();
    if (database.type != SqlToken::Type::Word && database.type != SqlToken::Type::QuotedName)
        unexpected(QStringLiteral("a database name"));
    // The stand-in is the EuroOffice database itself: switching to it changes nothing.
    if (database.text.compare(QLatin1String(kEuroOfficeDatabase), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("USE of database %1 (only %2 stands in)")
                 .arg(database.text, QLatin1String(kEuroOfficeDatabase)));
}

// Accepts an optional dbo. prefix and then the procedure name. The call becomes an INSERT into
// kStandInCallsTable, which records the listed spelling of the name and the first argument's
// translated SQL.
QString TSqlTranslator::execStatement()
{
    take(); // EXEC or EXECUTE
    SqlToken name = take();
    if (name.type != SqlToken::Type::Word && name.type != SqlToken::Type::QuotedName)
        unexpected(QStringLiteral("a procedure name"));
    if (acceptSymbol(".")) {
        if (name.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("procedure of schema %1").arg(name.text));
        name = take();
        if (name.type != SqlToken::Type::Word && name.type != SqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a procedure name"));
        if (peek().isSymbol("."))
            fail(QStringLiteral("procedure name with more than two parts"));
    }
    const Procedure *procedure = nullptr;
    for (const Procedure &known : kProcedures) {
        if (name.text.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            procedure = &known;
    }
    if (!procedure)
        fail(QStringLiteral("procedure %1").arg(name.text));

    // EXEC takes constants and variables only: literals and binds here.
    QStringList arguments;
    // Arguments are read only when the next token can start a literal, a bind, NULL or a negative
    // number. For "exec p" with nothing after it, none are read, and the count check below then
    // refuses the call.
    const bool hasArguments = peek().type == SqlToken::Type::String ||
                              peek().type == SqlToken::Type::Number || peek().type == SqlToken::Type::Bind ||
                              peek().isSymbol("-") || peek().isWord("null");
    if (hasArguments) {
        do {
            const Expr argument = unary();
            // unary() yields a single operand. Anything other than a literal, a bind or NULL, such
            // as a column name, is refused here.
            if (argument.type != ValueType::Text && argument.type != ValueType::Number &&
                argument.type != ValueType::Bind && argument.type != ValueType::Null)
                fail(QStringLiteral("procedure argument other than a literal or a bind"));
            arguments << argument.sql;
        } while (acceptSymbol(","));
    }
    if (arguments.size() != procedure->arguments)
        fail(QStringLiteral("%1 with %2 arguments (expects %3)")
                 .arg(QLatin1String(procedure->name))
                 .arg(arguments.size())
                 .arg(procedure->arguments));
    // The stand-in's procedure records that it ran and with what.
    return QStringLiteral("INSERT INTO %1 (proc, arg) VALUES ('%2', %3)")
        .arg(QLatin1String(kStandInCallsTable), QLatin1String(procedure->name), arguments.first());
}

// Clauses are read in T-SQL order and appended in the same order. The one exception is TOP, which
// is held back and appended last as LIMIT.
QString TSqlTranslator::selectStatement()
{
    const NestingGuard nesting(*this);
    expectWord("select");
    QString sql = QStringLiteral("SELECT ");
    if (acceptWord("distinct"))
        sql += QStringLiteral("DISTINCT ");
    else
        acceptWord("all");

    int top = -1;
    if (acceptWord("top")) {
        if (peek().isSymbol("("))
            fail(QStringLiteral("TOP with parentheses"));
        const SqlToken count = take();
        // TOP must be an integer literal that toInt accepts. "TOP 10" gives " LIMIT 10" and "TOP
        // 0" gives " LIMIT 0". "TOP 1.5", a bind, or a literal too large for int are refused. top
        // stays -1 when there is no TOP.
        bool ok = count.type == SqlToken::Type::Number && !count.text.contains(u'.');
        top = ok ? count.text.toInt(&ok) : -1;
        if (!ok)
            fail(QStringLiteral("TOP %1 (a whole number is expected)").arg(count.text));
        if (peek().isWord("percent"))
            fail(QStringLiteral("TOP ... PERCENT"));
        if (peek().isWord("with"))
            fail(QStringLiteral("TOP ... WITH TIES"));
    }

    // Each SELECT, including derived tables and subqueries, gets its own block, so columns seen in
    // an inner query never reach the outer query's grouping check.
    m_blocks.append(BlockState());
    QStringList items;
    QStringList itemColumns; // the columns the select list names outside aggregates
    do {
        // Cleared before each item, so itemColumns gathers only select-list columns. Columns noted
        // later, in FROM or WHERE, pile up in the block but are never checked.
        m_blocks.last().columnsOutsideAggregates.clear();
        items << selectItem();
        itemColumns << m_blocks.last().columnsOutsideAggregates;
    } while (acceptSymbol(","));
    sql += items.join(QStringLiteral(", "));

    if (peek().isWord("into"))
        fail(QStringLiteral("SELECT ... INTO"));
    if (acceptWord("from"))
        sql += QStringLiteral(" FROM ") + fromClause();
    if (acceptWord("where"))
        sql += QStringLiteral(" WHERE ") + searchCondition().sql;
    bool grouped = false;
    QStringList groupColumns;
    if (acceptWord("group")) {
        expectWord("by");
        grouped = true;
        if (peek().isWord("all"))
            fail(QStringLiteral("GROUP BY ALL"));
        QStringList terms;
        do {
            m_blocks.last().columnsOutsideAggregates.clear();
            // Each GROUP BY term's columns are gathered the same way. They become the names
            // checkGrouping accepts.
            const Expr term = expression();
            groupColumns << m_blocks.last().columnsOutsideAggregates;
            // SQL Server groups texts that differ only in case or trailing blanks together.
            terms << (collationNeeded(term) ? term.sql + QStringLiteral(" COLLATE tsql_ci") : term.sql);
        } while (acceptSymbol(","));
        if (peek().isWord("with"))
            fail(QStringLiteral("GROUP BY ... WITH ROLLUP or CUBE"));
        sql += QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", "));
    }
    if (acceptWord("having"))
        sql += QStringLiteral(" HAVING ") + searchCondition().sql;
    // The check runs with GROUP BY or when the block saw an aggregate. So "select a, count(*) from
    // t" with no GROUP BY is refused for column a.
    if (grouped || m_blocks.last().aggregate)
        checkGrouping(itemColumns, grouped, groupColumns);
    // ORDER BY is parsed after checkGrouping has run, so its columns are not checked against the
    // grouping.
    if (peek().isWord("order"))
        sql += u' ' + orderByClause();
    // The block is popped before the trailing checks, and before returning to an enclosing query
    // whose block becomes last again.
    m_blocks.removeLast();
    if (peek().isWord("union") || peek().isWord("except") || peek().isWord("intersect"))
        fail(QStringLiteral("%1 of queries").arg(peek().text.toUpper()));
    if (peek().isWord("for") || peek().isWord("option") || peek().isWord("compute"))
        fail(QStringLiteral("SELECT ... %1").arg(peek().text.toUpper()));
    // TOP picks rows after ORDER BY, as LIMIT does; in a scalar subquery too.
    if (top >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(top);
    return sql;
}

// Columns inside an aggregate (depth above 0) are not recorded. With no SELECT block open, for
// example inside INSERT values, nothing is recorded.
void TSqlTranslator::noteColumn(const QString &written)
{
    if (!m_blocks.isEmpty() && m_blocks.last().aggregateDepth == 0)
        m_blocks.last().columnsOutsideAggregates << written;
}

// A grouped (or aggregated) query gives one row per group: a column that is
// neither grouped by nor inside an aggregate has no one value there. SQLite
// would pick any row's value; SQL Server refuses. Columns are matched by name,
// so a column used only inside a grouped expression is let through.
void TSqlTranslator::checkGrouping(const QStringList &itemColumns, bool grouped,
                                   const QStringList &groupColumns) const
{
    // Only the last dotted part counts, lowercased: t.Amount and amount both become amount.
    auto nameOf = [](const QString &written) { return written.section(u'.', -1).toLower(); };
    QSet<QString> groupNames;
    for (const QString &column : groupColumns)
        groupNames.insert(nameOf(column));
    for (const QString &column : itemColumns) {
        // When there is no GROUP BY, groupNames is empty and every select-list column outside an
        // aggregate is an error. serverError reports the first one found.
        if (!grouped || !groupNames.contains(nameOf(column)))
            serverError(
                QStringLiteral("Msg 8120: Column '%1' is invalid in the select list because it is not "
                               "contained in either an aggregate function or the GROUP BY clause.")
                    .arg(column));
    }
}

QString TSqlTranslator::selectItem()
{
    if (peek().isSymbol("*")) {
        take();
        return QStringLiteral("*");
    }
    // Catches both "= expr" and "alias = expr", T-SQL's assignment-style alias. These are refused,
    // not rewritten.
    if (peek().isSymbol("=") || (isAliasToken(peek()) && peek(1).isSymbol("=")))
        fail(QStringLiteral("alias = expression in the select list"));
    // "t.*" is taken as a whole, because the expression parser would not accept '*' after a dot.
    if ((peek().type == SqlToken::Type::Word || peek().type == SqlToken::Type::QuotedName) &&
        peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
        const SqlToken table = take();
        take();
        take();
        return identifier(table) + QStringLiteral(".*");
    }
    const Expr value = expression();
    const SqlToken &next = peek();
    // A comparison right after the item means a boolean value in the select list. That is refused
    // here rather than left for SQLite to evaluate.
    if (next.type == SqlToken::Type::Symbol &&
        (next.text == QLatin1String("=") || next.text == QLatin1String("<>") ||
         next.text == QLatin1String("!=") || next.text == QLatin1String("<") ||
         next.text == QLatin1String(">") || next.text == QLatin1String("<=") ||
         next.text == QLatin1String(">=")))
        fail(QStringLiteral("comparison in the select list"));
    QString item = value.sql;
    if (acceptWord("as")) {
        const SqlToken alias = take();
        if (alias.type == SqlToken::Type::String)
            fail(QStringLiteral("column alias written as a text literal"));
        if (!isAliasToken(alias))
            unexpected(QStringLiteral("a column alias"));
        item += QStringLiteral(" AS ") + identifier(alias);
    } else if (isAliasToken(peek())) {
        item += QStringLiteral(" AS ") + identifier(take());
    } else if (peek().type == SqlToken::Type::String) {
        fail(QStringLiteral("column alias written as a text literal"));
    }
    return item;
}

QString TSqlTranslator::orderByClause()
{
    return orderBy([this] {
        const Expr term = expression();
        // When collationNeeded says so, the term gets COLLATE tsql_ci, so it sorts with the same
        // case and trailing-blank rules as the GROUP BY terms. A term with no direction keyword
        // keeps the default ascending order.
        QString sql = collationNeeded(term) ? term.sql + QStringLiteral(" COLLATE tsql_ci") : term.sql;
        // SQL Server puts NULLs first when ascending and last when descending, as SQLite does.
        if (acceptWord("desc"))
            sql += QStringLiteral(" DESC");
        else if (acceptWord("asc"))
            sql += QStringLiteral(" ASC");
        return sql;
    });
}

// Table references separated by commas and joins from commonJoin can be mixed in any order. Each
// join must be followed by ON and a search condition.
QString TSqlTranslator::fromClause()
{
    QString sql = tableReference();
    for (;;) {
        if (acceptSymbol(",")) {
            sql += QStringLiteral(", ") + tableReference();
            continue;
        }
        const QString join = commonJoin();
        if (join.isEmpty()) {
            // Once commonJoin has found no join, any of these keywords here is refused by name
            // rather than left to fail later as an unexpected token.
            if (peek().isWord("right") || peek().isWord("full") || peek().isWord("cross") ||
                peek().isWord("outer"))
                fail(QStringLiteral("%1 JOIN or APPLY").arg(peek().text.toUpper()));
            break;
        }
        sql += u' ' + join + u' ' + tableReference();
        expectWord("on");
        sql += QStringLiteral(" ON ") + searchCondition().sql;
    }
    return sql;
}

QString TSqlTranslator::tableReference()
{
    QString sql;
    bool derived = false;
    if (acceptSymbol("(")) {
        if (!peek().isWord("select"))
            fail(QStringLiteral("parenthesised join"));
        sql = u'(' + selectStatement() + u')';
        expectSymbol(")");
        derived = true;
    } else {
        sql = tableName();
    }
    // A derived table must have an alias, and AS must be followed by one. A plain table may have
    // none.
    const bool as = acceptWord("as");
    if (isAliasToken(peek()))
        sql += QStringLiteral(" AS ") + identifier(take());
    else if (as || derived)
        unexpected(QStringLiteral("a table alias"));
    // WITH ( goes to lockHints and emits nothing. A bare WITH, or an old-style "(nolock)" right
    // after the table, is refused.
    if (peek().isWord("with") && peek(1).isSymbol("("))
        lockHints();
    else if (peek().isWord("with") || peek().isSymbol("("))
        fail(QStringLiteral("table hint"));
    return sql;
}

void TSqlTranslator::lockHints()
{
    // The program reads the next document and line ids under an update lock
    // held to the end of its transaction. The stand-in's transactions take
    // SQLite's writer lock at their start (BEGIN IMMEDIATE), which already
    // keeps every other writer out: the hints have nothing left to do.
    expectWord("with");
    expectSymbol("(");
    do {
        const SqlToken hint = take();
        // Only these three hints are accepted, in any order and repeated if written so. Any other
        // hint is refused by name.
        if (!hint.isWord("updlock") && !hint.isWord("holdlock") && !hint.isWord("rowlock"))
            fail(QStringLiteral("table hint %1").arg(hint.text));
    } while (acceptSymbol(","));
    expectSymbol(")");
}

QString TSqlTranslator::tableName()
{
    SqlToken name = take();
    if (name.type != SqlToken::Type::Word && name.type != SqlToken::Type::QuotedName)
        fail(QStringLiteral("table name \"%1\"").arg(name.text));
    // The dbo prefix is dropped: dbo.[t] becomes [t]. Any other first part, and any third part, is
    // refused.
    if (acceptSymbol(".")) {
        // dbo is the only schema; the stand-in has no schemas.
        if (name.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("table of schema or database %1").arg(name.text));
        name = take();
        if (name.type != SqlToken::Type::Word && name.type != SqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a table name"));
        if (peek().isSymbol("."))
            fail(QStringLiteral("table name with more than two parts"));
    }
    return identifier(name);
}

// Handles exactly one row with an explicit column list. Each value in the position of a date
// column is wrapped so it is stored in one date form.
QString TSqlTranslator::insertStatement()
{
    expectWord("insert");
    acceptWord("into");
    const QString table = tableName();
    if (!peek().isSymbol("("))
        fail(QStringLiteral("INSERT without a column list"));
    take();
    QStringList columns;
    QList<bool> dateColumn;
    do {
        const SqlToken column = take();
        if (column.type != SqlToken::Type::Word && column.type != SqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a column name"));
        columns << identifier(column);
        dateColumn << isDateColumn(column.text);
    } while (acceptSymbol(","));
    expectSymbol(")");
    if (peek().isWord("select") || peek().isWord("exec") || peek().isWord("execute"))
        fail(QStringLiteral("INSERT ... %1").arg(peek().text.toUpper()));
    if (peek().isWord("default"))
        fail(QStringLiteral("INSERT ... DEFAULT VALUES"));
    expectWord("values");
    expectSymbol("(");
    QStringList values;
    do {
        if (peek().isWord("default"))
            fail(QStringLiteral("DEFAULT as a value"));
        const Expr value = expression();
        // SQL Server converts text put into a datetime column; the stand-in keeps one form of date.
        const bool convert = dateColumn.value(int(values.size())) && value.type != ValueType::Null &&
                             value.type != ValueType::Date;
        values << (convert ? QStringLiteral("tsql_datetime(") + value.sql + u')' : value.sql);
    } while (acceptSymbol(","));
    expectSymbol(")");
    // A comma after the closing parenthesis means a second VALUES row, which is refused.
    if (peek().isSymbol(","))
        fail(QStringLiteral("INSERT of several rows"));
    if (values.size() != columns.size())
        fail(QStringLiteral("INSERT with %1 columns and %2 values").arg(columns.size()).arg(values.size()));
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
           columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           values.join(QStringLiteral(", ")) + u')';
}

// ---- public entry point -------------------------------------------------

QString translateTSql(const QString &tsql)
{
    // Bind names are collected before translation and again from the translated text. The two
    // sequences must match, name for name and in order: :a then :b must stay :a then :b. A rewrite
    // that drops, adds or reorders a bind would break binding by position, so it is refused.
    const QList<SqlToken> input = tokenize(tsql, kTSqlSyntax);
    TSqlTranslator translator(tsql);
    const QString sql = translator.translate();
    // Binds are matched by name, but the caller may bind by position: the order must survive.
    if (bindNames(tokenize(sql, kTSqlSyntax)) != bindNames(input))
        throw SqlDialectError(
            QStringLiteral("T-SQL translation changed the bind variables: %1").arg(tsql.simplified()));
    return sql;
}

} // namespace zef::sqldialect
