#include "sqldialect/TSqlTranslator.h"

#include "sqldialect/TSqlDialect.h"

#include <sqlite3.h>

namespace zef::sqldialect {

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

// About a hundred levels of parentheses; the program's statements nest a few.
constexpr int kMaxNesting = 200;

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
const Procedure kProcedures[] = {{"pOBJD_Prepocitaj", 1}};

// `use EKASA` alone: a statement that runs and does nothing.
const char kNoOpStatement[] = "SELECT NULL WHERE 0";

QString tokenText(const QList<TSqlToken> &tokens, int from, int count)
{
    QStringList words;
    for (int i = from; i < tokens.size() && i < from + count; ++i) {
        if (tokens.at(i).type == TSqlToken::Type::End)
            break;
        words << tokens.at(i).text;
    }
    return words.join(u' ');
}

QStringList bindNamesOf(const QList<TSqlToken> &tokens)
{
    QStringList names;
    for (const TSqlToken &t : tokens) {
        if (t.type == TSqlToken::Type::Bind)
            names << t.text;
    }
    return names;
}

} // namespace

TSqlTranslator::TSqlTranslator(const QString &tsql) : m_sql(tsql), m_tokens(tokenizeTSql(tsql))
{
}

TSqlTranslator::NestingGuard::NestingGuard(TSqlTranslator &translator) : m_translator(translator)
{
    if (m_translator.m_nesting >= kMaxNesting)
        m_translator.fail(QStringLiteral("nesting deeper than %1 levels").arg(kMaxNesting / 2));
    ++m_translator.m_nesting;
}

bool TSqlTranslator::isDateColumn(const QString &name)
{
    for (const char *column : kDateColumns) {
        if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- token cursor -------------------------------------------------------

const TSqlToken &TSqlTranslator::peek(int ahead) const
{
    const int index = qMin(m_pos + ahead, int(m_tokens.size()) - 1);
    return m_tokens.at(index);
}

TSqlToken TSqlTranslator::take()
{
    const TSqlToken token = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return token;
}

bool TSqlTranslator::acceptWord(const char *keyword)
{
    if (!peek().isWord(keyword))
        return false;
    take();
    return true;
}

bool TSqlTranslator::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    take();
    return true;
}

void TSqlTranslator::expectWord(const char *keyword)
{
    if (!acceptWord(keyword))
        unexpected(QString::fromLatin1(keyword).toUpper());
}

void TSqlTranslator::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        unexpected(QStringLiteral("'%1'").arg(QLatin1String(symbol)));
}

bool TSqlTranslator::isReserved(const TSqlToken &token) const
{
    if (token.type != TSqlToken::Type::Word)
        return false;
    for (const char *word : kReservedWords) {
        if (token.isWord(word))
            return true;
    }
    return false;
}

bool TSqlTranslator::isAliasToken(const TSqlToken &token) const
{
    return (token.type == TSqlToken::Type::Word && !isReserved(token)) ||
           token.type == TSqlToken::Type::QuotedName;
}

void TSqlTranslator::fail(const QString &what) const
{
    throw SqlDialectError(
        QStringLiteral("T-SQL not supported by the EuroOffice stand-in: %1 (near \"%2\") in: %3")
            .arg(what, tokenText(m_tokens, m_pos, 4), m_sql.simplified()));
}

void TSqlTranslator::unexpected(const QString &expected) const
{
    const TSqlToken &t = peek();
    const QString found = t.type == TSqlToken::Type::End ? QStringLiteral("the end of the statement")
                                                         : QStringLiteral("\"%1\"").arg(t.text);
    fail(QStringLiteral("expected %1 but found %2").arg(expected, found));
}

QString TSqlTranslator::identifier(const TSqlToken &token) const
{
    if (token.type == TSqlToken::Type::QuotedName) {
        // SQLite reads [..] as a name only (never as a text, unlike ".."), but it cannot hold ']'.
        if (token.text.contains(u']'))
            return u'"' + QString(token.text).replace(u'"', QLatin1String("\"\"")) + u'"';
        return u'[' + token.text + u']';
    }
    if (token.type != TSqlToken::Type::Word || isReserved(token))
        fail(QStringLiteral("\"%1\" where a name belongs").arg(token.text));
    const QByteArray utf8 = token.text.toUtf8();
    if (sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return u'[' + token.text + u']';
    return token.text;
}

// ---- statements ---------------------------------------------------------

QString TSqlTranslator::translate()
{
    QStringList effective;
    int statements = 0;
    while (peek().type != TSqlToken::Type::End) {
        bool noOp = false;
        const QString sql = statement(&noOp);
        ++statements;
        if (!noOp)
            effective << sql;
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

QString TSqlTranslator::statement(bool *noOp)
{
    const TSqlToken &first = peek();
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

void TSqlTranslator::useStatement()
{
    expectWord("use");
    const TSqlToken database = take();
    if (database.type != TSqlToken::Type::Word && database.type != TSqlToken::Type::QuotedName)
        unexpected(QStringLiteral("a database name"));
    // The stand-in is the EuroOffice database itself: switching to it changes nothing.
    if (database.text.compare(QLatin1String(kEuroOfficeDatabase), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("USE of database %1 (only %2 stands in)")
                 .arg(database.text, QLatin1String(kEuroOfficeDatabase)));
}

QString TSqlTranslator::execStatement()
{
    take(); // EXEC or EXECUTE
    TSqlToken name = take();
    if (name.type != TSqlToken::Type::Word && name.type != TSqlToken::Type::QuotedName)
        unexpected(QStringLiteral("a procedure name"));
    if (acceptSymbol(".")) {
        if (name.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("procedure of schema %1").arg(name.text));
        name = take();
        if (name.type != TSqlToken::Type::Word && name.type != TSqlToken::Type::QuotedName)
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
    const bool hasArguments =
        peek().type == TSqlToken::Type::String || peek().type == TSqlToken::Type::Number ||
        peek().type == TSqlToken::Type::Bind || peek().isSymbol("-") || peek().isWord("null");
    if (hasArguments) {
        do {
            const Expr argument = unary();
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
        const TSqlToken count = take();
        bool ok = count.type == TSqlToken::Type::Number && !count.text.contains(u'.');
        top = ok ? count.text.toInt(&ok) : -1;
        if (!ok)
            fail(QStringLiteral("TOP %1 (a whole number is expected)").arg(count.text));
        if (peek().isWord("percent"))
            fail(QStringLiteral("TOP ... PERCENT"));
        if (peek().isWord("with"))
            fail(QStringLiteral("TOP ... WITH TIES"));
    }

    QStringList items;
    do {
        items << selectItem();
    } while (acceptSymbol(","));
    sql += items.join(QStringLiteral(", "));

    if (peek().isWord("into"))
        fail(QStringLiteral("SELECT ... INTO"));
    if (acceptWord("from"))
        sql += QStringLiteral(" FROM ") + fromClause();
    if (acceptWord("where"))
        sql += QStringLiteral(" WHERE ") + searchCondition().sql;
    if (acceptWord("group")) {
        expectWord("by");
        if (peek().isWord("all"))
            fail(QStringLiteral("GROUP BY ALL"));
        QStringList terms;
        do {
            const Expr term = expression();
            // SQL Server groups texts that differ only in case or trailing blanks together.
            terms << (collationNeeded(term) ? term.sql + QStringLiteral(" COLLATE tsql_ci") : term.sql);
        } while (acceptSymbol(","));
        if (peek().isWord("with"))
            fail(QStringLiteral("GROUP BY ... WITH ROLLUP or CUBE"));
        sql += QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", "));
    }
    if (acceptWord("having"))
        sql += QStringLiteral(" HAVING ") + searchCondition().sql;
    if (peek().isWord("order"))
        sql += u' ' + orderByClause();
    if (peek().isWord("union") || peek().isWord("except") || peek().isWord("intersect"))
        fail(QStringLiteral("%1 of queries").arg(peek().text.toUpper()));
    if (peek().isWord("for") || peek().isWord("option") || peek().isWord("compute"))
        fail(QStringLiteral("SELECT ... %1").arg(peek().text.toUpper()));
    // TOP picks rows after ORDER BY, as LIMIT does; in a scalar subquery too.
    if (top >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(top);
    return sql;
}

QString TSqlTranslator::selectItem()
{
    if (peek().isSymbol("*")) {
        take();
        return QStringLiteral("*");
    }
    if (peek().isSymbol("=") || (isAliasToken(peek()) && peek(1).isSymbol("=")))
        fail(QStringLiteral("alias = expression in the select list"));
    if ((peek().type == TSqlToken::Type::Word || peek().type == TSqlToken::Type::QuotedName) &&
        peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
        const TSqlToken table = take();
        take();
        take();
        return identifier(table) + QStringLiteral(".*");
    }
    const Expr value = expression();
    const TSqlToken &next = peek();
    if (next.type == TSqlToken::Type::Symbol &&
        (next.text == QLatin1String("=") || next.text == QLatin1String("<>") ||
         next.text == QLatin1String("!=") || next.text == QLatin1String("<") ||
         next.text == QLatin1String(">") || next.text == QLatin1String("<=") ||
         next.text == QLatin1String(">=")))
        fail(QStringLiteral("comparison in the select list"));
    QString item = value.sql;
    if (acceptWord("as")) {
        const TSqlToken alias = take();
        if (alias.type == TSqlToken::Type::String)
            fail(QStringLiteral("column alias written as a text literal"));
        if (!isAliasToken(alias))
            unexpected(QStringLiteral("a column alias"));
        item += QStringLiteral(" AS ") + identifier(alias);
    } else if (isAliasToken(peek())) {
        item += QStringLiteral(" AS ") + identifier(take());
    } else if (peek().type == TSqlToken::Type::String) {
        fail(QStringLiteral("column alias written as a text literal"));
    }
    return item;
}

QString TSqlTranslator::orderByClause()
{
    expectWord("order");
    expectWord("by");
    QStringList terms;
    do {
        const Expr term = expression();
        QString sql = collationNeeded(term) ? term.sql + QStringLiteral(" COLLATE tsql_ci") : term.sql;
        // SQL Server puts NULLs first when ascending and last when descending, as SQLite does.
        if (acceptWord("desc"))
            sql += QStringLiteral(" DESC");
        else if (acceptWord("asc"))
            sql += QStringLiteral(" ASC");
        terms << sql;
    } while (acceptSymbol(","));
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString TSqlTranslator::fromClause()
{
    QString sql = tableReference();
    for (;;) {
        if (acceptSymbol(",")) {
            sql += QStringLiteral(", ") + tableReference();
            continue;
        }
        QString join;
        if (acceptWord("join")) {
            join = QStringLiteral("JOIN");
        } else if (peek().isWord("inner") && peek(1).isWord("join")) {
            take();
            take();
            join = QStringLiteral("JOIN");
        } else if (peek().isWord("left")) {
            take();
            acceptWord("outer");
            expectWord("join");
            join = QStringLiteral("LEFT JOIN");
        } else if (peek().isWord("right") || peek().isWord("full") || peek().isWord("cross") ||
                   peek().isWord("outer")) {
            fail(QStringLiteral("%1 JOIN or APPLY").arg(peek().text.toUpper()));
        } else {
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
    const bool as = acceptWord("as");
    if (isAliasToken(peek()))
        sql += QStringLiteral(" AS ") + identifier(take());
    else if (as || derived)
        unexpected(QStringLiteral("a table alias"));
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
        const TSqlToken hint = take();
        if (!hint.isWord("updlock") && !hint.isWord("holdlock") && !hint.isWord("rowlock"))
            fail(QStringLiteral("table hint %1").arg(hint.text));
    } while (acceptSymbol(","));
    expectSymbol(")");
}

QString TSqlTranslator::tableName()
{
    TSqlToken name = take();
    if (name.type != TSqlToken::Type::Word && name.type != TSqlToken::Type::QuotedName)
        fail(QStringLiteral("table name \"%1\"").arg(name.text));
    if (acceptSymbol(".")) {
        // dbo is the only schema; the stand-in has no schemas.
        if (name.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("table of schema or database %1").arg(name.text));
        name = take();
        if (name.type != TSqlToken::Type::Word && name.type != TSqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a table name"));
        if (peek().isSymbol("."))
            fail(QStringLiteral("table name with more than two parts"));
    }
    return identifier(name);
}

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
        const TSqlToken column = take();
        if (column.type != TSqlToken::Type::Word && column.type != TSqlToken::Type::QuotedName)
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
    const QList<TSqlToken> input = tokenizeTSql(tsql);
    TSqlTranslator translator(tsql);
    const QString sql = translator.translate();
    // Binds are matched by name, but the caller may bind by position: the order must survive.
    if (bindNamesOf(tokenizeTSql(sql)) != bindNamesOf(input))
        throw SqlDialectError(
            QStringLiteral("T-SQL translation changed the bind variables: %1").arg(tsql.simplified()));
    return sql;
}

} // namespace zef::sqldialect
