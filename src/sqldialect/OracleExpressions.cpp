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

// SQLite keywords that Oracle allows as plain names: quoted on the way out.
const char *const kSqliteOnlyKeywords[] = {
    "limit",    "offset",    "glob",    "regexp",  "match",    "isnull",        "notnull",
    "collate",  "returning", "nothing", "do",      "filter",   "window",        "over",
    "indexed",  "pragma",    "vacuum",  "virtual", "temp",     "temporary",     "raise",
    "ignore",   "abort",     "fail",    "replace", "conflict", "autoincrement", "reindex",
    "analyze",  "attach",    "detach",  "plan",    "query",    "transaction",   "exclusive",
    "deferred", "immediate"};

const char *const kPackages[] = {"zef", "vamor_zef", "vamor", "c_stamp"};

bool listed(const QString &lowerName, const char *const *list, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (lowerName == QLatin1String(list[i]))
            return true;
    }
    return false;
}

template <size_t N> bool listed(const QString &lowerName, const char *const (&list)[N])
{
    return listed(lowerName, list, N);
}

QString joined(const QStringList &parts)
{
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString OracleTranslator::identifier(const OracleToken &token) const
{
    if (token.type == OracleToken::Type::QuotedName)
        return u'"' + token.text + u'"';
    if (token.type != OracleToken::Type::Word || isReserved(token))
        fail(QStringLiteral("\"%1\" where a name belongs").arg(token.text));
    const QString lower = token.text.toLower();
    if (token.text.contains(u'$') || token.text.contains(u'#') || listed(lower, kSqliteOnlyKeywords))
        return u'"' + token.text + u'"';
    return token.text;
}

OracleTranslator::Expr OracleTranslator::predicate()
{
    return conditionOperand(condition());
}

OracleTranslator::Expr OracleTranslator::value()
{
    return valueOperand(condition());
}

const OracleTranslator::Expr &OracleTranslator::conditionOperand(const Expr &operand) const
{
    // SQLite would take any value for true or false (where kod_id, having 1).
    if (operand.type != ValueType::Condition)
        oracleError("ORA-00920: invalid relational operator");
    return operand;
}

const OracleTranslator::Expr &OracleTranslator::valueOperand(const Expr &operand) const
{
    // Oracle's SQL has no truth values: a comparison cannot be selected, added or compared.
    if (operand.type == ValueType::Condition)
        fail(QStringLiteral("a condition where a value belongs"));
    return operand;
}

// The operands are collected and joined once: a long chain is copied once, not once per operand.
OracleTranslator::Expr OracleTranslator::condition()
{
    Expr first = conjunction();
    if (!peek().isWord("or"))
        return first;
    QStringList operands{conditionOperand(first).sql};
    while (acceptWord("or"))
        operands << conditionOperand(conjunction()).sql;
    return Expr{u'(' + operands.join(QStringLiteral(" OR ")) + u')', ValueType::Condition};
}

OracleTranslator::Expr OracleTranslator::conjunction()
{
    Expr first = negation();
    if (!peek().isWord("and"))
        return first;
    QStringList operands{conditionOperand(first).sql};
    while (acceptWord("and"))
        operands << conditionOperand(negation()).sql;
    return Expr{u'(' + operands.join(QStringLiteral(" AND ")) + u')', ValueType::Condition};
}

OracleTranslator::Expr OracleTranslator::negation()
{
    const NestingGuard nesting(*this);
    if (acceptWord("not")) {
        const Expr operand = conditionOperand(negation());
        return Expr{QStringLiteral("(NOT ") + operand.sql + u')', ValueType::Condition};
    }
    return comparison();
}

QString OracleTranslator::compared(const Expr &side, const Expr &other) const
{
    // Oracle compares a number with text by reading the text as a number; SQLite
    // would call them unequal when neither side is a column with an affinity.
    if (other.type == ValueType::Number && (side.type == ValueType::Text || side.type == ValueType::Bind))
        return numeric(side).sql;
    return side.sql;
}

OracleTranslator::Expr OracleTranslator::comparison()
{
    const Expr left = additive();
    const OracleToken &t = peek();
    if (t.type == OracleToken::Type::Symbol &&
        (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("!=") ||
         t.text == QLatin1String("^=") || t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
         t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
        valueOperand(left);
        QString op = take().text;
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
    const bool negated =
        peek().isWord("not") && (peek(1).isWord("like") || peek(1).isWord("between") || peek(1).isWord("in"));
    if (!negated && !peek().isWord("like") && !peek().isWord("between") && !peek().isWord("in"))
        return left;
    valueOperand(left);
    if (negated)
        take();
    const QString no = negated ? QStringLiteral(" NOT") : QString();
    if (acceptWord("like")) {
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
        return Expr{u'(' + compared(left, low) + no + QStringLiteral(" BETWEEN ") + compared(low, left) +
                        QStringLiteral(" AND ") + compared(high, left) + u')',
                    ValueType::Condition};
    }
    expectWord("in");
    expectSymbol("(");
    QString list;
    if (peek().isWord("select")) {
        list = selectStatement();
    } else {
        QStringList items;
        do {
            const Expr item = valueOperand(additive());
            items << compared(item, left);
        } while (acceptSymbol(","));
        list = joined(items);
    }
    expectSymbol(")");
    return Expr{u'(' + left.sql + no + QStringLiteral(" IN (") + list + QStringLiteral("))"),
                ValueType::Condition};
}

OracleTranslator::Expr OracleTranslator::additive()
{
    const Expr first = multiplicative();
    auto additiveOperator = [this] {
        return peek().isSymbol("||") || peek().isSymbol("+") || peek().isSymbol("-");
    };
    if (!additiveOperator())
        return first;
    QList<ChainStep> steps;
    while (additiveOperator()) {
        const QString op = take().text;
        steps << ChainStep{op, multiplicative()};
    }
    return additiveChain(first, steps);
}

OracleTranslator::Expr OracleTranslator::multiplicative()
{
    const Expr first = unary();
    if (!peek().isSymbol("*") && !peek().isSymbol("/"))
        return first;
    QList<ChainStep> steps;
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = take().text;
        steps << ChainStep{op, unary()};
    }
    return multiplicativeChain(first, steps);
}

OracleTranslator::Expr OracleTranslator::unary()
{
    const NestingGuard nesting(*this);
    if (acceptSymbol("+")) {
        Expr operand = valueOperand(unary());
        return operand;
    }
    if (acceptSymbol("-")) {
        const Expr operand = valueOperand(unary());
        if (operand.type == ValueType::Date)
            fail(QStringLiteral("minus sign before a date"));
        return Expr{QStringLiteral("(-") + numeric(operand).sql + u')', ValueType::Number, operand.literal};
    }
    return primary();
}

OracleTranslator::Expr OracleTranslator::numeric(const Expr &value) const
{
    if (value.type == ValueType::Text || value.type == ValueType::Bind)
        return Expr{QStringLiteral("ora_num(") + value.sql + u')', ValueType::Number};
    return value;
}

OracleTranslator::Expr OracleTranslator::primary()
{
    const OracleToken &t = peek();
    switch (t.type) {
    case OracleToken::Type::Number: {
        // SQLite would read 1e400 as infinity and store it.
        const double magnitude = std::fabs(std::strtod(t.text.toLatin1().constData(), nullptr));
        if (!(magnitude < kOracleNumberLimit))
            oracleError("ORA-01426: numeric overflow");
        return Expr{take().text, ValueType::Number, true};
    }
    case OracleToken::Type::String: {
        const QString text = take().text;
        if (text.isEmpty())
            return Expr{QStringLiteral("NULL"), ValueType::Null, true}; // Oracle: '' is NULL
        return Expr{u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'', ValueType::Text, true};
    }
    case OracleToken::Type::Bind:
        return Expr{u':' + take().text, ValueType::Bind};
    case OracleToken::Type::QuotedName: {
        OracleToken column = take();
        QString sql = identifier(column);
        if (acceptSymbol(".")) {
            column = take();
            sql += u'.' + identifier(column);
        }
        noteColumn(column.text.toLower());
        return Expr{sql,
                    m_dateColumns.contains(column.text.toLower()) ? ValueType::Date : ValueType::Unknown};
    }
    case OracleToken::Type::Symbol:
        if (t.isSymbol("("))
            return subqueryOrParenthesis();
        unexpected(QStringLiteral("an expression"));
    case OracleToken::Type::Word:
        return wordPrimary();
    case OracleToken::Type::End:
        break;
    }
    unexpected(QStringLiteral("an expression"));
}

OracleTranslator::Expr OracleTranslator::subqueryOrParenthesis()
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
    const Expr inner = condition();
    if (peek().isSymbol(","))
        fail(QStringLiteral("a list of values in parentheses"));
    expectSymbol(")");
    return Expr{u'(' + inner.sql + u')', inner.type, inner.literal};
}

OracleTranslator::Expr OracleTranslator::wordPrimary()
{
    const OracleToken first = peek();
    const QString lower = first.text.toLower();
    if (acceptWord("null"))
        return Expr{QStringLiteral("NULL"), ValueType::Null, true};
    if (first.isWord("case"))
        return caseExpression();
    if (acceptWord("exists")) {
        expectSymbol("(");
        if (!peek().isWord("select"))
            unexpected(QStringLiteral("SELECT"));
        const QString sql = selectStatement();
        expectSymbol(")");
        return Expr{QStringLiteral("(EXISTS (") + sql + QStringLiteral("))"), ValueType::Condition};
    }
    if (first.isWord("sysdate")) {
        take();
        return Expr{QStringLiteral("ora_sysdate()"), ValueType::Date};
    }
    if (first.isWord("rownum"))
        fail(QStringLiteral("rownum other than a top-level AND condition of WHERE"));
    if (listed(lower, kPseudoColumns))
        fail(QStringLiteral("pseudo-column %1").arg(first.text));
    if (isReserved(first))
        unexpected(QStringLiteral("an expression"));

    take();
    if (peek().isSymbol("("))
        return functionCall(first.text);
    if (peek().isSymbol("@"))
        fail(QStringLiteral("database link %1@%2 outside FROM").arg(first.text, peek(1).text));
    QString sql = identifier(first);
    QString column = lower;
    if (acceptSymbol(".")) {
        const OracleToken second = take();
        if (second.type != OracleToken::Type::Word && second.type != OracleToken::Type::QuotedName)
            unexpected(QStringLiteral("a column name after \"%1.\"").arg(first.text));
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

OracleTranslator::Expr OracleTranslator::caseExpression()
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

QList<OracleTranslator::Expr> OracleTranslator::argumentList()
{
    expectSymbol("(");
    QList<Expr> args;
    if (acceptSymbol(")"))
        return args;
    do {
        args << value();
    } while (acceptSymbol(","));
    expectSymbol(")");
    return args;
}

OracleTranslator::Expr OracleTranslator::packageCall(const QString &package, const QString &routine,
                                                     const QString &)
{
    const QString lowerPackage = package.toLower();
    if (!listed(lowerPackage, kPackages))
        fail(QStringLiteral("package %1 (or function %1.%2)").arg(package, routine));
    QString name = lowerPackage + u'.' + routine.toLower();
    if (acceptSymbol("@")) {
        const OracleToken link = take();
        if (!link.isWord("kelto"))
            fail(QStringLiteral("database link @%1").arg(link.text));
        name += QStringLiteral("@kelto");
    }
    if (!peek().isSymbol("("))
        unexpected(QStringLiteral("'(' after %1").arg(name));
    QStringList args;
    for (const Expr &arg : argumentList())
        args << arg.sql;
    return Expr{u'"' + name + QStringLiteral("\"(") + joined(args) + u')', ValueType::Unknown};
}

OracleTranslator::Expr OracleTranslator::functionCall(const QString &name)
{
    const QString f = name.toLower();
    auto markAggregate = [this] {
        if (!m_blocks.isEmpty())
            m_blocks.last().aggregate = true;
    };
    if (f == QLatin1String("count") || f == QLatin1String("sum") || f == QLatin1String("avg") ||
        f == QLatin1String("min") || f == QLatin1String("max")) {
        expectSymbol("(");
        markAggregate();
        if (f == QLatin1String("count") && acceptSymbol("*")) {
            expectSymbol(")");
            return Expr{QStringLiteral("count(*)"), ValueType::Number};
        }
        QString prefix;
        if (acceptWord("distinct") || acceptWord("unique"))
            prefix = QStringLiteral("DISTINCT ");
        else
            acceptWord("all");
        // Columns inside an aggregate need not be grouped by.
        if (!m_blocks.isEmpty())
            ++m_blocks.last().aggregateDepth;
        const Expr arg = value();
        if (!m_blocks.isEmpty())
            --m_blocks.last().aggregateDepth;
        if (peek().isSymbol(","))
            fail(QStringLiteral("%1 with more than one argument").arg(f));
        expectSymbol(")");
        const ValueType type =
            (f == QLatin1String("min") || f == QLatin1String("max")) ? arg.type : ValueType::Number;
        const bool adds = f == QLatin1String("sum") || f == QLatin1String("avg");
        if (adds && arg.type == ValueType::Date)
            fail(QStringLiteral("%1 of a date").arg(f));
        const QString sql =
            f + u'(' + prefix +
            (type == ValueType::Number && f != QLatin1String("count") ? numeric(arg).sql : arg.sql) + u')';
        // A sum can leave the range of an Oracle NUMBER as any addition can.
        return Expr{adds ? QStringLiteral("ora_checked(") + sql + u')' : sql,
                    type == ValueType::Bind || type == ValueType::Text ? ValueType::Unknown : type};
    }

    const QList<Expr> args = argumentList();
    const int n = int(args.size());
    auto requireCount = [&](int low, int high) {
        if (n < low || n > high) {
            const QString count =
                low == high ? QString::number(low) : QStringLiteral("%1 to %2").arg(low).arg(high);
            fail(QStringLiteral("%1 with %2 arguments (expects %3)").arg(f).arg(n).arg(count));
        }
    };
    QStringList sqls;
    for (const Expr &arg : args)
        sqls << arg.sql;
    auto call = [&](const QString &function, ValueType type) {
        return Expr{function + u'(' + joined(sqls) + u')', type};
    };

    if (f == QLatin1String("nvl") || f == QLatin1String("coalesce")) {
        requireCount(2, f == QLatin1String("nvl") ? 2 : 64);
        ValueType type = ValueType::Null;
        for (const Expr &arg : args) {
            if (type == ValueType::Null)
                type = arg.type;
        }
        return call(QStringLiteral("coalesce"), type == ValueType::Bind ? ValueType::Unknown : type);
    }
    if (f == QLatin1String("decode")) {
        if (n < 3)
            fail(QStringLiteral("decode with %1 arguments (expects at least 3)").arg(n));
        bool allText = true;
        for (int i = 2; i < n; i += 2)
            allText = allText && (args.at(i).type == ValueType::Text || args.at(i).type == ValueType::Null);
        if (n % 2 == 0)
            allText = allText && (args.last().type == ValueType::Text || args.last().type == ValueType::Null);
        return call(QStringLiteral("ora_decode"), allText ? ValueType::Text : ValueType::Unknown);
    }
    if (f == QLatin1String("to_char")) {
        requireCount(1, 2);
        return call(QStringLiteral("ora_to_char"), ValueType::Text);
    }
    if (f == QLatin1String("to_date")) {
        if (n == 1)
            fail(QStringLiteral("to_date without a format mask"));
        requireCount(2, 2);
        return call(QStringLiteral("ora_to_date"), ValueType::Date);
    }
    if (f == QLatin1String("to_number")) {
        requireCount(1, 1);
        return call(QStringLiteral("ora_num"), ValueType::Number);
    }
    if (f == QLatin1String("trunc")) {
        requireCount(1, 2);
        const ValueType first = args.first().type;
        return call(QStringLiteral("ora_trunc"),
                    first == ValueType::Date || first == ValueType::Number ? first : ValueType::Unknown);
    }
    if (f == QLatin1String("round")) {
        requireCount(1, 2);
        if (args.first().type == ValueType::Date)
            fail(QStringLiteral("round of a date"));
        QStringList numbers;
        for (const Expr &arg : args)
            numbers << numeric(arg).sql;
        return Expr{QStringLiteral("round(") + joined(numbers) + u')', ValueType::Number};
    }
    if (f == QLatin1String("substr")) {
        requireCount(2, 3);
        return call(QStringLiteral("ora_substr"), ValueType::Text);
    }
    if (f == QLatin1String("upper") || f == QLatin1String("lower")) {
        requireCount(1, 1);
        return call(QStringLiteral("ora_") + f, ValueType::Text);
    }
    if (f == QLatin1String("concat")) {
        requireCount(2, 2);
        return call(QStringLiteral("ora_concat"), ValueType::Text);
    }
    if (f == QLatin1String("length")) {
        requireCount(1, 1);
        // Oracle measures a number by its own text (.5 has two characters).
        const QString arg = args.first().type == ValueType::Number
                                ? QStringLiteral("ora_to_char(") + sqls.first() + u')'
                                : sqls.first();
        return Expr{QStringLiteral("length(") + arg + u')', ValueType::Number};
    }
    if (f == QLatin1String("instr")) {
        if (n > 2)
            fail(QStringLiteral("instr with more than two arguments"));
        requireCount(2, 2);
        return call(QStringLiteral("instr"), ValueType::Number);
    }
    if (f == QLatin1String("abs")) {
        requireCount(1, 1);
        return Expr{QStringLiteral("abs(") + numeric(args.first()).sql + u')', ValueType::Number};
    }
    if (f == QLatin1String("sysdate"))
        fail(QStringLiteral("sysdate with parentheses"));
    fail(QStringLiteral("unknown function %1()").arg(name));
}

} // namespace zef::sqldialect
