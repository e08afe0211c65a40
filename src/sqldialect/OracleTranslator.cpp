/*
 * Translates one Oracle SQL statement into SQLite SQL by walking the tokens through the private
 * SqlTokenCursor base, which is set up with Oracle's syntax and reserved words. translate looks at
 * the first word and hands the statement to one statement method. Each statement method consumes
 * tokens, builds SQLite text, and refuses unsupported shapes through fail or unexpected. While
 * values or predicates are parsed, m_blocks holds one BlockState per open query block, so callers
 * push one before parsing expressions and pop it afterwards. translateOracle caches results per
 * exact statement text under a shared mutex, and setDateColumns clears that cache because every
 * translation depends on the date column set.
 */
#include "sqldialect/OracleTranslator.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace zef::sqldialect {

// Pair symbols are space-separated, and the lexer tries them before single characters, so "<=" is
// one token. '$' and '#' may continue a name but not start it. With exponents set, 1e5 lexes as
// one number.
const SqlSyntax kOracleSyntax{
    .name = "Oracle SQL",
    .symbols = "(),.;@*/+-=<>",
    .pairSymbols = "|| <> != ^= <= >=",
    .nameChars = "$#",
    .refusedAfterName = "",
    .exponents = true,
};

namespace {

// These are the words the cursor reads as syntax. UPDATE and DELETE consult isReserved before
// taking the next word as a table alias, so words such as set and where must be listed here.
const char *const kReservedWords[] = {
    "select",    "from",   "where",    "group",  "having", "order",     "union", "minus",
    "intersect", "and",    "or",       "not",    "in",     "is",        "null",  "like",
    "between",   "exists", "case",     "when",   "then",   "else",      "end",   "on",
    "join",      "inner",  "left",     "right",  "full",   "outer",     "cross", "natural",
    "using",     "as",     "distinct", "all",    "unique", "asc",       "desc",  "nulls",
    "into",      "values", "set",      "escape", "prior",  "connect",   "start", "with",
    "for",       "by",     "limit",    "offset", "fetch",  "returning", "any",   "some"};

// Oracle's own reserved words: none of them names a table, a column or an
// alias unless quoted (the list above is what this translator reads as syntax).
const char *const kOracleReservedWords[] = {
    "access",     "add",      "all",        "alter",    "and",        "any",        "as",        "asc",
    "audit",      "between",  "by",         "char",     "check",      "cluster",    "column",    "comment",
    "compress",   "connect",  "create",     "current",  "date",       "decimal",    "default",   "delete",
    "desc",       "distinct", "drop",       "else",     "exclusive",  "exists",     "file",      "float",
    "for",        "from",     "grant",      "group",    "having",     "identified", "immediate", "in",
    "increment",  "index",    "initial",    "insert",   "integer",    "intersect",  "into",      "is",
    "level",      "like",     "lock",       "long",     "maxextents", "minus",      "mlslabel",  "mode",
    "modify",     "noaudit",  "nocompress", "not",      "nowait",     "null",       "number",    "of",
    "offline",    "on",       "online",     "option",   "or",         "order",      "pctfree",   "prior",
    "public",     "raw",      "rename",     "resource", "revoke",     "row",        "rowid",     "rownum",
    "rows",       "select",   "session",    "set",      "share",      "size",       "smallint",  "start",
    "successful", "synonym",  "sysdate",    "table",    "then",       "to",         "trigger",   "uid",
    "union",      "unique",   "update",     "user",     "validate",   "values",     "varchar",   "varchar2",
    "view",       "whenever", "where",      "with"};

// Bundles the lexer syntax, the refusal text and the syntax words into the dialect the cursor is
// built with.
const SqlTokenCursor::Dialect kOracleDialect{
    kOracleSyntax, "Oracle SQL not supported on the embedded database", kReservedWords};

} // namespace

// Only an unquoted Word token can match, so a QuotedName spelled like a reserved word is never
// reported.
bool OracleTranslator::isOracleReservedWord(const SqlToken &token)
{
    return token.type == SqlToken::Type::Word && isListed(token.text, kOracleReservedWords);
}

// The date column set is moved in and kept for the whole statement.
OracleTranslator::OracleTranslator(const QString &oracleSql, QSet<QString> dateColumns)
    : SqlTokenCursor(oracleSql, kOracleDialect), m_dateColumns(std::move(dateColumns))
{
}

// Any of these three tokens ends the current clause: the end of input, the ')' closing a subquery,
// or a ';'.
bool OracleTranslator::atClauseEnd() const
{
    const SqlToken &t = peek();
    return t.type == SqlToken::Type::End || t.isSymbol(")") || t.isSymbol(";");
}

void OracleTranslator::oracleError(const char *error) const
{
    serverError(QLatin1String(error));
}

// ---- statements ---------------------------------------------------------

OracleTranslation OracleTranslator::translate()
{
    OracleTranslation result;
    const SqlToken &first = peek();
    // ALTER SESSION and anonymous blocks return at once, because those methods check for the end
    // of input themselves.
    if (first.isWord("alter"))
        return alterSession();
    if (first.isWord("begin"))
        return callBlock();
    // Per-item date flags become result column indexes. For example, flags [false, true, true]
    // give dateResultColumns 1 and 2.
    if (first.isWord("select")) {
        result.kind = OracleTranslation::Kind::Query;
        QList<bool> dateItems;
        result.sql = selectStatement(&dateItems);
        for (int i = 0; i < dateItems.size(); ++i) {
            if (dateItems.at(i))
                result.dateResultColumns << i;
        }
    } else if (first.isWord("insert")) {
        result.sql = insertStatement();
    } else if (first.isWord("update")) {
        result.sql = updateStatement();
    } else if (first.isWord("delete")) {
        result.sql = deleteStatement();
    } else if (first.type == SqlToken::Type::End) {
        fail(QStringLiteral("empty statement"));
    } else {
        fail(QStringLiteral("statement \"%1\"").arg(first.text));
    }
    // A trailing ';' gets its own message instead of the generic "unexpected" one.
    if (peek().isSymbol(";"))
        fail(QStringLiteral("';' after the statement"));
    if (peek().type != SqlToken::Type::End)
        unexpected(QStringLiteral("the end of the statement"));
    return result;
}

// Only ALTER SESSION SET NLS_SORT = name is accepted. The name may be a word or a quoted string,
// and it is upper-cased before the check, so 'xczech' and XCzech both become XCZECH.
OracleTranslation OracleTranslator::alterSession()
{
    expectWord("alter");
    expectWord("session");
    expectWord("set");
    if (!peek().isWord("nls_sort"))
        fail(QStringLiteral("ALTER SESSION other than NLS_SORT"));
    take();
    expectSymbol("=");
    const SqlToken value = take();
    if (value.type != SqlToken::Type::Word && value.type != SqlToken::Type::String)
        unexpected(QStringLiteral("a sort name"));
    const QString sort = value.text.toUpper();
    static const QStringList known = {QStringLiteral("BINARY"), QStringLiteral("XCZECH"),
                                      QStringLiteral("CZECH"), QStringLiteral("XSLOVAK"),
                                      QStringLiteral("SLOVAK")};
    if (!known.contains(sort))
        fail(QStringLiteral("NLS_SORT=%1").arg(value.text));
    if (peek().type != SqlToken::Type::End)
        unexpected(QStringLiteral("the end of the statement"));
    OracleTranslation result;
    result.kind = OracleTranslation::Kind::SetNlsSort;
    result.nlsSort = sort;
    return result;
}

// Accepts exactly BEGIN package.routine(...); END; and turns the call into a SELECT of the
// translated call.
OracleTranslation OracleTranslator::callBlock()
{
    expectWord("begin");
    const SqlToken &package = peek();
    // The word-then-dot check is made before parsing, so a bare function or any other statement is
    // refused early.
    if (package.type != SqlToken::Type::Word || !peek(1).isSymbol("."))
        fail(QStringLiteral("anonymous block other than one package routine call"));
    // primary may record columns and aggregates into the innermost block, so a block must exist
    // while the call is parsed.
    m_blocks.append(BlockState());
    const Expr call = primary();
    m_blocks.removeLast();
    // A translated package call starts with a double quote. Anything else primary produced from
    // these tokens is refused.
    if (!call.sql.startsWith(u'"'))
        fail(QStringLiteral("anonymous block other than one package routine call"));
    expectSymbol(";");
    if (!peek().isWord("end"))
        fail(QStringLiteral("anonymous block with more than one call"));
    take();
    expectSymbol(";");
    if (peek().type != SqlToken::Type::End)
        unexpected(QStringLiteral("the end of the block"));
    OracleTranslation result;
    result.kind = OracleTranslation::Kind::Call;
    result.sql = QStringLiteral("SELECT ") + call.sql;
    return result;
}

// tableName gives dual as text starting with '('. That form cannot be a target, so it is refused
// here and in UPDATE and DELETE.
QString OracleTranslator::insertStatement()
{
    expectWord("insert");
    expectWord("into");
    QString exposed;
    const QString table = tableName(&exposed);
    if (table.startsWith(u'('))
        fail(QStringLiteral("INSERT into dual"));
    QString sql = QStringLiteral("INSERT INTO ") + table;
    if (acceptSymbol("(")) {
        QStringList columns;
        do {
            // Each listed column must be a plain or quoted name, and it passes through identifier
            // so quoting matches the rest of the translation.
            const SqlToken column = take();
            if (column.type != SqlToken::Type::Word && column.type != SqlToken::Type::QuotedName)
                unexpected(QStringLiteral("a column name"));
            columns << identifier(column);
        } while (acceptSymbol(","));
        expectSymbol(")");
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
    }
    if (acceptWord("values")) {
        expectSymbol("(");
        // VALUES expressions get their own block, just as SET and WHERE do in UPDATE.
        m_blocks.append(BlockState());
        QStringList values;
        do {
            values << value().sql;
        } while (acceptSymbol(","));
        m_blocks.removeLast();
        expectSymbol(")");
        sql += QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + u')';
    } else if (peek().isWord("select")) {
        sql += u' ' + selectStatement();
    } else {
        unexpected(QStringLiteral("VALUES or SELECT"));
    }
    return sql;
}

QString OracleTranslator::updateStatement()
{
    expectWord("update");
    QString exposed;
    const QString table = tableName(&exposed);
    if (table.startsWith(u'('))
        fail(QStringLiteral("UPDATE of dual"));
    QString sql = QStringLiteral("UPDATE ") + table;
    // A non-reserved word right after the table is an alias. For example, UPDATE emp e SET gives
    // UPDATE emp AS e SET.
    if (peek().type == SqlToken::Type::Word && !isReserved(peek()))
        sql += QStringLiteral(" AS ") + identifier(take());
    expectWord("set");
    m_blocks.append(BlockState());
    QStringList assignments;
    do {
        // The multi-column form SET (a, b) = (subquery) is refused.
        if (peek().isSymbol("("))
            fail(QStringLiteral("UPDATE SET (columns) = (subquery)"));
        const SqlToken column = take();
        if (column.type != SqlToken::Type::Word && column.type != SqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a column name"));
        // A table-qualified target such as e.sal in SET is refused, and the message names both
        // parts.
        if (peek().isSymbol("."))
            fail(QStringLiteral("qualified column %1.%2 in SET").arg(column.text, peek(1).text));
        expectSymbol("=");
        assignments << identifier(column) + QStringLiteral(" = ") + value().sql;
    } while (acceptSymbol(","));
    sql += QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
    if (acceptWord("where"))
        sql += QStringLiteral(" WHERE ") + predicate().sql;
    m_blocks.removeLast();
    return sql;
}

QString OracleTranslator::deleteStatement()
{
    expectWord("delete");
    // FROM is optional in Oracle's DELETE, but the output always writes DELETE FROM.
    acceptWord("from");
    QString exposed;
    const QString table = tableName(&exposed);
    if (table.startsWith(u'('))
        fail(QStringLiteral("DELETE from dual"));
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (peek().type == SqlToken::Type::Word && !isReserved(peek()))
        sql += QStringLiteral(" AS ") + identifier(take());
    m_blocks.append(BlockState());
    if (acceptWord("where"))
        sql += QStringLiteral(" WHERE ") + predicate().sql;
    m_blocks.removeLast();
    return sql;
}

// ---- public entry points ------------------------------------------------

namespace {

// Shared by every translation. The default date column is "datum", and cache keys are the exact
// Oracle text, so text differing only in whitespace is cached separately.
struct TranslatorSettings {
    QMutex mutex;
    QSet<QString> dateColumns{QStringLiteral("datum")};
    QHash<QString, OracleTranslation> cache;
};

TranslatorSettings &settings()
{
    // A function-local static is built on first use, so initialisation order across files does not
    // matter.
    static TranslatorSettings instance;
    return instance;
}

} // namespace

void setDateColumns(const QStringList &names)
{
    TranslatorSettings &s = settings();
    QMutexLocker lock(&s.mutex);
    // Names are stored lower-cased. The cache is dropped because each cached translation was made
    // with the old set.
    s.dateColumns.clear();
    for (const QString &name : names)
        s.dateColumns.insert(name.toLower());
    s.cache.clear();
}

QStringList dateColumns()
{
    TranslatorSettings &s = settings();
    QMutexLocker lock(&s.mutex);
    // Sorted so the result does not depend on hash order.
    QStringList names(s.dateColumns.begin(), s.dateColumns.end());
    names.sort();
    return names;
}

OracleTranslation translateOracle(const QString &oracleSql)
{
    TranslatorSettings &s = settings();
    QSet<QString> dates;
    {
        // The lock covers only the lookup and the copy of the date set. Translation runs unlocked,
        // so two threads may translate the same text at once, and the later insert replaces the
        // earlier one.
        QMutexLocker lock(&s.mutex);
        const auto cached = s.cache.constFind(oracleSql);
        if (cached != s.cache.constEnd())
            return *cached;
        dates = s.dateColumns;
    }
    // The source is tokenized separately so its bind names can be read in order of appearance,
    // with duplicates kept.
    const QList<SqlToken> input = tokenize(oracleSql, kOracleSyntax);
    OracleTranslator translator(oracleSql, dates);
    // If translation throws, nothing is cached, so a refused statement is translated again on
    // every call.
    OracleTranslation result = translator.translate();
    result.bindNames = bindNames(input);
    // Binds are matched by name, but the caller may bind by position: the order must survive.
    if (bindNames(tokenize(result.sql, kOracleSyntax)) != result.bindNames)
        throw SqlDialectError(
            QStringLiteral("Oracle SQL translation changed the order of the bind variables: %1")
                .arg(oracleSql));
    QMutexLocker lock(&s.mutex);
    // The cache is not trimmed one entry at a time. Once it holds more than 4000 entries, it is
    // emptied entirely before the new insert.
    if (s.cache.size() > 4000)
        s.cache.clear();
    s.cache.insert(oracleSql, result);
    return result;
}

} // namespace zef::sqldialect
