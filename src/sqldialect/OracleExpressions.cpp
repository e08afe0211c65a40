// Expressions of the Oracle translator: precedence, functions, date
// arithmetic and the conversions Oracle makes where SQLite would not.

#include "sqldialect/OracleTranslator.h"

#include <cmath>
#include <cstdlib>

namespace zef::sqldialect {

namespace {

// Names that Oracle reads as something other than a column: letting SQLite
// read them as columns (or as its own keywords, e.g. current_timestamp in UTC)
// would change the meaning.
const char *const kPseudoColumns[] = {"rowid",        "level",
                                      "user",         "uid",
                                      "current_date", "current_timestamp",
                                      "current_time", "localtimestamp",
                                      "systimestamp", "sessiontimezone",
                                      "dbtimezone",   "ora_rowscn",
                                      "_rowid_",      "oid",
                                      "true",         "false",
                                      "prior"};

// The longest IN list and text literal Oracle takes.
constexpr qsizetype kMaxListLength = 1000;
constexpr qsizetype kMaxLiteralLength = 4000;

// SQLite keywords that Oracle allows as plain names: quoted on the way out.
const char *const kSqliteOnlyKeywords[] = {
    "limit",    "offset",    "glob",    "regexp",  "match",    "isnull",        "notnull",
    "collate",  "returning", "nothing", "do",      "filter",   "window",        "over",
    "indexed",  "pragma",    "vacuum",  "virtual", "temp",     "temporary",     "raise",
    "ignore",   "abort",     "fail",    "replace", "conflict", "autoincrement", "reindex",
    "analyze",  "attach",    "detach",  "plan",    "query",    "transaction",   "exclusive",
    "deferred", "immediate"};

} // namespace

// Gives the SQLite spelling of a name token: a quoted name is written back between double quotes,
// a plain word is written bare unless it needs quoting, and any other token stops the translation.
QString OracleTranslator::identifier(const SqlToken &token) const
{
    if (token.type == SqlToken::Type::QuotedName)
        return u'"' + token.text + u'"';
    // A word that isReserved or isOracleReservedWord accepts is refused here, so a keyword in a
    // name position fails instead of being quoted.
    if (token.type != SqlToken::Type::Word || isReserved(token) || isOracleReservedWord(token))
        fail(QStringLiteral("\"%1\" where a name belongs").arg(token.text));
    const QString lower = token.text.toLower();
    // The keyword check uses the lowercased text but the spelling is kept: Limit comes out as
    // "Limit" and a$b as "a$b".
    if (token.text.contains(u'$') || token.text.contains(u'#') || isListed(lower, kSqliteOnlyKeywords))
        return u'"' + token.text + u'"';
    return token.text;
}

// Parses a whole OR-level expression and insists on a truth value; the searched CASE uses it for
// each WHEN.
Expr OracleTranslator::predicate()
{
    return conditionOperand(condition());
}

// The same grammar as predicate(), but a comparison or other condition is refused, so a = b cannot
// be selected or passed to a function.
Expr OracleTranslator::value()
{
    return valueOperand(condition());
}

const Expr &OracleTranslator::conditionOperand(const Expr &operand) const
{
    // SQLite would take any value for true or false (where kod_id, having 1).
    if (operand.type != ValueType::Condition)
        oracleError("ORA-00920: invalid relational operator");
    return operand;
}

const Expr &OracleTranslator::valueOperand(const Expr &operand) const
{
    // Oracle's SQL has no truth values: a comparison cannot be selected, added or compared.
    if (operand.type == ValueType::Condition)
        fail(QStringLiteral("a condition where a value belongs"));
    return operand;
}

// The operands are collected and joined once: a long chain is copied once, not once per operand.
Expr OracleTranslator::condition()
{
    // With no OR the first conjunction is returned untouched, so a plain value keeps its type on
    // its way up to value(); only a real chain checks that every operand is a condition, and a = 1
    // or b = 2 becomes ((a = 1) OR (b = 2)).
    Expr first = conjunction();
    if (!peek().isWord("or"))
        return first;
    QStringList operands{conditionOperand(first).sql};
    while (acceptWord("or"))
        operands << conditionOperand(conjunction()).sql;
    return Expr{u'(' + operands.join(QStringLiteral(" OR ")) + u')', ValueType::Condition};
}

Expr OracleTranslator::conjunction()
{
    Expr first = negation();
    if (!peek().isWord("and"))
        return first;
    // Operands come from negation(), so AND binds tighter than OR: a or b and c is built as (a OR
    // (b AND c)).
    QStringList operands{conditionOperand(first).sql};
    while (acceptWord("and"))
        operands << conditionOperand(negation()).sql;
    return Expr{u'(' + operands.join(QStringLiteral(" AND ")) + u')', ValueType::Condition};
}

Expr OracleTranslator::negation()
{
    const NestingGuard nesting(*this);
    // NOT recurses into negation(), so not not x nests twice; its operand must be a condition,
    // hence not 1 ends in ORA-00920.
    if (acceptWord("not")) {
        const Expr operand = conditionOperand(negation());
        return Expr{QStringLiteral("(NOT ") + operand.sql + u')', ValueType::Condition};
    }
    return comparison();
}

// Reads one side as a number only when the other side is a number: :id = 5 becomes (ora_num(:id) =
// 5) and '7' = 7 becomes (ora_num('7') = 7); a column of unknown type is left as it is.
QString OracleTranslator::compared(const Expr &side, const Expr &other) const
{
    // Oracle compares a number with text by reading the text as a number; SQLite
    // would call them unequal when neither side is a column with an affinity.
    if (other.type == ValueType::Number && (side.type == ValueType::Text || side.type == ValueType::Bind))
        return numeric(side).sql;
    return side.sql;
}

Expr OracleTranslator::comparison()
{
    const Expr left = additive();
    const SqlToken &t = peek();
    if (t.type == SqlToken::Type::Symbol &&
        (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("!=") ||
         t.text == QLatin1String("^=") || t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
         t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
        valueOperand(left);
        QString op = take().text;
        // Both != and ^= are written as <>, so SQLite never sees ^=.
        if (op == QLatin1String("!=") || op == QLatin1String("^="))
            op = QStringLiteral("<>");
        if (peek().isWord("any") || peek().isWord("some") || peek().isWord("all"))
            fail(QStringLiteral("comparison with %1").arg(peek().text.toUpper()));
        const Expr right = valueOperand(additive());
        return Expr{u'(' + compared(left, right) + u' ' + op + u' ' + compared(right, left) + u')',
                    ValueType::Condition};
    }
    if (peek().isWord("is")) {
        valueOperand(left);
        take();
        const bool negated = acceptWord("not");
        expectWord("null");
        return Expr{u'(' + left.sql +
                        (negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")),
                    ValueType::Condition};
    }
    // NOT belongs to this comparison only when LIKE, BETWEEN or IN comes right after it; otherwise
    // it stays unread and left is returned as it is.
    const bool negated =
        peek().isWord("not") && (peek(1).isWord("like") || peek(1).isWord("between") || peek(1).isWord("in"));
    if (!negated && !peek().isWord("like") && !peek().isWord("between") && !peek().isWord("in"))
        return left;
    valueOperand(left);
    if (negated)
        take();
    const QString no = negated ? QStringLiteral(" NOT") : QString();
    if (acceptWord("like")) {
        // The pattern and any ESCAPE value go out without numeric conversion, whatever the type of
        // left.
        const Expr pattern = valueOperand(additive());
        QString sql = u'(' + left.sql + no + QStringLiteral(" LIKE ") + pattern.sql;
        if (acceptWord("escape"))
            sql += QStringLiteral(" ESCAPE ") + valueOperand(additive()).sql;
        return Expr{sql + u')', ValueType::Condition};
    }
    if (acceptWord("between")) {
        const Expr low = valueOperand(additive());
        expectWord("and");
        const Expr high = valueOperand(additive());
        // left is converted by the type of low alone and each bound by the type of left: '5'
        // between 1 and 10 gives (ora_num('5') BETWEEN 1 AND 10).
        return Expr{u'(' + compared(left, low) + no + QStringLiteral(" BETWEEN ") + compared(low, left) +
                        QStringLiteral(" AND ") + compared(high, left) + u')',
                    ValueType::Condition};
    }
    expectWord("in");
    expectSymbol("(");
    QString list;
    // A subquery is written as translated; each list item is passed through compared() against
    // left.
    if (peek().isWord("select")) {
        list = selectStatement();
    } else {
        QStringList items;
        do {
            const Expr item = valueOperand(additive());
            items << compared(item, left);
        } while (acceptSymbol(","));
        // Counted after the whole list is parsed: 1000 items pass, 1001 end in ORA-01795.
        if (items.size() > kMaxListLength)
            oracleError("ORA-01795: maximum number of expressions in a list is 1000");
        list = joined(items);
    }
    expectSymbol(")");
    return Expr{u'(' + left.sql + no + QStringLiteral(" IN (") + list + QStringLiteral("))"),
                ValueType::Condition};
}

Expr OracleTranslator::additive()
{
    // Operands come from multiplicative(), so * and / bind tighter; +, - and || share one level
    // and are gathered left to right into a single chain for additiveChain().
    const Expr first = multiplicative();
    auto additiveOperator = [this] {
        return peek().isSymbol("||") || peek().isSymbol("+") || peek().isSymbol("-");
    };
    // A lone operand skips additiveChain() and keeps its type and literal flag, so a condition can
    // still pass up to comparison's caller.
    if (!additiveOperator())
        return first;
    QList<ChainStep> steps;
    while (additiveOperator()) {
        const QString op = take().text;
        steps << ChainStep{op, multiplicative()};
    }
    return additiveChain(first, steps);
}

Expr OracleTranslator::multiplicative()
{
    const Expr first = unary();
    // As in additive() one level down: operands come from unary(), and a lone operand is returned
    // unchanged.
    if (!peek().isSymbol("*") && !peek().isSymbol("/"))
        return first;
    QList<ChainStep> steps;
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = take().text;
        steps << ChainStep{op, unary()};
    }
    return multiplicativeChain(first, steps);
}

Expr OracleTranslator::unary()
{
    const NestingGuard nesting(*this);
    // Unary plus returns its operand with type and literal flag intact, so +'5' is still text and
    // +sysdate still a date.
    if (acceptSymbol("+")) {
        Expr operand = valueOperand(unary());
        return operand;
    }
    if (acceptSymbol("-")) {
        const Expr operand = valueOperand(unary());
        if (operand.type == ValueType::Date)
            fail(QStringLiteral("minus sign before a date"));
        // Minus reads text and binds as numbers and keeps the literal flag: -'5' becomes
        // (-ora_num('5')) and -5 is still a literal.
        return Expr{QStringLiteral("(-") + numeric(operand).sql + u')', ValueType::Number, operand.literal};
    }
    return primary();
}

// Wraps only Text and Bind in ora_num(); every other type, NULL and unknown columns included,
// passes unchanged.
Expr OracleTranslator::numeric(const Expr &value) const
{
    if (value.type == ValueType::Text || value.type == ValueType::Bind)
        return Expr{QStringLiteral("ora_num(") + value.sql + u')', ValueType::Number};
    return value;
}

Expr OracleTranslator::primary()
{
    const SqlToken &t = peek();
    switch (t.type) {
    case SqlToken::Type::Number: {
        // SQLite would read 1e400 as infinity and store it.
        const double magnitude = std::fabs(std::strtod(t.text.toLatin1().constData(), nullptr));
        if (!(magnitude < kOracleNumberLimit))
            oracleError("ORA-01426: numeric overflow");
        return Expr{take().text, ValueType::Number, true};
    }
    case SqlToken::Type::String: {
        // Oracle's limit is 4000 bytes; counted in characters, as a single-byte character set counts them.
        if (t.text.size() > kMaxLiteralLength)
            oracleError("ORA-01704: string literal too long");
        const QString text = take().text;
        if (text.isEmpty())
            return Expr{QStringLiteral("NULL"), ValueType::Null, true}; // Oracle: '' is NULL
        // Embedded quotes are doubled: the token it's is written 'it''s'.
        return Expr{u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'', ValueType::Text, true};
    }
    case SqlToken::Type::Bind:
        // A bind keeps its name after ':' and gets the Bind type, which numeric() and compared()
        // convert as they do text.
        return Expr{u':' + take().text, ValueType::Bind};
    case SqlToken::Type::QuotedName: {
        // At most two quoted parts are read; the date check and noteColumn use the last part
        // lowercased, so "T"."DATUM" is a date when datum is a date column.
        SqlToken column = take();
        QString sql = identifier(column);
        if (acceptSymbol(".")) {
            column = take();
            sql += u'.' + identifier(column);
        }
        noteColumn(column.text.toLower());
        return Expr{sql,
                    m_dateColumns.contains(column.text.toLower()) ? ValueType::Date : ValueType::Unknown};
    }
    case SqlToken::Type::Symbol:
        if (t.isSymbol("("))
            return subqueryOrParenthesis();
        unexpected(QStringLiteral("an expression"));
    case SqlToken::Type::Word:
        return wordPrimary();
    case SqlToken::Type::End:
        break;
    }
    unexpected(QStringLiteral("an expression"));
}

Expr OracleTranslator::subqueryOrParenthesis()
{
    expectSymbol("(");
    if (peek().isWord("select")) {
        QList<bool> dateItems;
        const QString sql = selectStatement(&dateItems);
        expectSymbol(")");
        // A scalar subquery of one date column is a date.
        const bool date = dateItems.size() == 1 && dateItems.first();
        return Expr{u'(' + sql + u')', date ? ValueType::Date : ValueType::Unknown};
    }
    // A parenthesised expression keeps its type and literal flag: (1) stays a literal number and
    // (a = 1) a condition; a comma, as in (a, b), is refused.
    const Expr inner = condition();
    if (peek().isSymbol(","))
        fail(QStringLiteral("a list of values in parentheses"));
    expectSymbol(")");
    return Expr{u'(' + inner.sql + u')', inner.type, inner.literal};
}

Expr OracleTranslator::wordPrimary()
{
    // NULL, CASE, EXISTS and SYSDATE are recognised before the pseudo-column and reserved-word
    // tests, and the word is consumed only after all of them; CASE is left unread for
    // caseExpression() to expect.
    const SqlToken first = peek();
    const QString lower = first.text.toLower();
    if (acceptWord("null"))
        return Expr{QStringLiteral("NULL"), ValueType::Null, true};
    if (first.isWord("case"))
        return caseExpression();
    if (acceptWord("exists"))
        return existsCondition([this] { return selectStatement(); });
    if (first.isWord("sysdate")) {
        take();
        return Expr{QStringLiteral("ora_sysdate()"), ValueType::Date};
    }
    if (first.isWord("rownum"))
        fail(QStringLiteral("rownum other than a top-level AND condition of WHERE"));
    if (isListed(lower, kPseudoColumns))
        fail(QStringLiteral("pseudo-column %1").arg(first.text));
    if (isReserved(first))
        unexpected(QStringLiteral("an expression"));

    take();
    // A word followed by ( is a function call; the name is passed as written, not lowercased.
    if (peek().isSymbol("("))
        return functionCall(first.text);
    if (peek().isSymbol("@"))
        fail(QStringLiteral("database link %1@%2 outside FROM").arg(first.text, peek(1).text));
    QString sql = identifier(first);
    QString column = lower;
    // With a qualifier the column is the second part: t.datum is a date when datum is listed, and
    // t.datum + 1 is then date arithmetic in additiveChain().
    if (acceptSymbol(".")) {
        const SqlToken second = take();
        if (second.type != SqlToken::Type::Word && second.type != SqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a column name after \"%1.\"").arg(first.text));
        // a.b( and a.b@ go to packageCall() with both names and an empty third argument.
        if (peek().isSymbol("(") || peek().isSymbol("@"))
            return packageCall(first.text, second.text, QString());
        if (second.isWord("nextval") || second.isWord("currval"))
            fail(QStringLiteral("sequence %1.%2").arg(first.text, second.text));
        if (peek().isSymbol("."))
            fail(QStringLiteral("three-part name %1.%2.%3").arg(first.text, second.text, peek(1).text));
        sql += u'.' + identifier(second);
        column = second.text.toLower();
    }
    if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")"))
        fail(QStringLiteral("outer join (+)"));
    noteColumn(column);
    return Expr{sql, m_dateColumns.contains(column) ? ValueType::Date : ValueType::Unknown};
}

void OracleTranslator::noteColumn(const QString &lowerName)
{
    if (!m_blocks.isEmpty() && m_blocks.last().aggregateDepth == 0)
        m_blocks.last().columnsOutsideAggregates << lowerName;
}

Expr OracleTranslator::caseExpression()
{
    expectWord("case");
    QString sql = QStringLiteral("(CASE");
    // "case x when 1 then": WHEN takes values; "case when x=1 then": conditions.
    const bool simple = !peek().isWord("when");
    if (simple)
        sql += u' ' + valueOperand(additive()).sql;
    if (!peek().isWord("when"))
        unexpected(QStringLiteral("WHEN"));
    // The result is a date when every branch gives a date (or NULL).
    bool anyDate = false;
    bool onlyDates = true;
    // Each THEN and ELSE branch updates both flags: case when a = 1 then sysdate else null end is
    // a date, while a CASE whose branches are all NULL is not, because anyDate stays false.
    auto result = [&](const Expr &branch) {
        anyDate = anyDate || branch.type == ValueType::Date;
        onlyDates = onlyDates && (branch.type == ValueType::Date || branch.type == ValueType::Null);
        return branch.sql;
    };
    while (acceptWord("when")) {
        sql += QStringLiteral(" WHEN ") + (simple ? value().sql : predicate().sql);
        expectWord("then");
        sql += QStringLiteral(" THEN ") + result(value());
    }
    if (acceptWord("else"))
        sql += QStringLiteral(" ELSE ") + result(value());
    expectWord("end");
    return Expr{sql + QStringLiteral(" END)"), anyDate && onlyDates ? ValueType::Date : ValueType::Unknown};
}

QList<Expr> OracleTranslator::argumentList()
{
    // Each argument is parsed with value(), so a condition cannot be an argument: f(a = 1) fails.
    return parenthesisedList([this] { return value(); });
}

} // namespace zef::sqldialect
