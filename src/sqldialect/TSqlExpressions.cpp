// Search conditions and expressions of the T-SQL translator: SQL Server's
// text comparison, its dates and the few functions the program calls.

#include "sqldialect/TSqlTranslator.h"

#include "sqldialect/NestedText.h"

namespace zef::sqldialect {

namespace {

// Names SQL Server reads as values, not columns; SQLite would read some of
// them as its own keywords (CURRENT_TIMESTAMP in UTC) and change the meaning.
const char *const kNiladicNames[] = {
    "current_timestamp", "current_date", "current_time", "current_user", "session_user",
    "system_user",       "user",         "true",         "false",        "rowid",
    "_rowid_",           "oid"};

// The most digits a numeric literal may have.
constexpr int kMaxPrecision = 38;

// Only symbol tokens count, so a string literal '=' is never taken for an operator. != is accepted
// here and rewritten to <> in predicate.
bool isComparisonOperator(const SqlToken &t)
{
    if (t.type != SqlToken::Type::Symbol)
        return false;
    for (const char *op : {"=", "<>", "!=", "<", ">", "<=", ">="}) {
        if (t.text == QLatin1String(op))
            return true;
    }
    return false;
}

} // namespace

// SQL Server's default collation ignores case and trailing blanks; a number or
// a date compares the same under any collation.
bool TSqlTranslator::collationNeeded(const Expr &value)
{
    // Unknown columns, texts, binds and conditions all collate. For example, name = :n becomes
    // (name COLLATE tsql_ci = :n).
    return value.type != ValueType::Number && value.type != ValueType::Date && value.type != ValueType::Null;
}

QString TSqlTranslator::comparedText(const Expr &value) const
{
    // Used for IN, where the collation follows the left value, as in (code COLLATE tsql_ci IN
    // (...)).
    return collationNeeded(value) ? value.sql + QStringLiteral(" COLLATE tsql_ci") : value.sql;
}

// Text compared with a date column is read as a date, as SQL Server converts it.
QString TSqlTranslator::dateOperand(const Expr &value, const Expr &other) const
{
    // Only the side facing a date column is wrapped: d >= :from becomes (d >=
    // tsql_datetime(:from)), while :from = :to keeps both binds unwrapped.
    if (other.type == ValueType::Date &&
        (value.type == ValueType::Text || value.type == ValueType::Bind || value.type == ValueType::Number))
        return QStringLiteral("tsql_datetime(") + value.sql + u')';
    return value.sql;
}

// A chain is written as it always was, each operation in parentheses around
// what came before it, but in time linear in its length: the text before an
// operator is never copied again.
Expr TSqlTranslator::searchCondition()
{
    // A lone conjunction is returned with its own text and type, without extra parentheses.
    const Expr first = conjunction();
    if (!peek().isWord("or"))
        return first;
    NestedText text(first.sql);
    // Left-associative: a=1 or b=2 or c=3 gives (((a = 1) OR (b = 2)) OR (c = 3)).
    while (acceptWord("or"))
        text.wrap(QStringLiteral("("), QStringLiteral(" OR ") + conjunction().sql + u')');
    return Expr{text.take(), ValueType::Condition};
}

Expr TSqlTranslator::conjunction()
{
    const Expr first = negation();
    if (!peek().isWord("and"))
        return first;
    NestedText text(first.sql);
    // Same shape as OR. AND binds tighter because OR's operands come from here, and AND's operands
    // come from negation.
    while (acceptWord("and"))
        text.wrap(QStringLiteral("("), QStringLiteral(" AND ") + negation().sql + u')');
    return Expr{text.take(), ValueType::Condition};
}

Expr TSqlTranslator::negation()
{
    // Each NOT recurses, so NOT NOT ... x costs one guard per NOT, and a long run throws instead
    // of overflowing.
    const NestingGuard nesting(*this);
    if (acceptWord("not"))
        return Expr{QStringLiteral("(NOT ") + negation().sql + u')', ValueType::Condition};
    return predicate();
}

// "(" opens either a condition, "(a=1 or b=2)", or an expression, "(a+1)=2":
// look for an operator of a condition at the parenthesis' own level.
bool TSqlTranslator::parenthesisHoldsCondition() const
{
    // A subquery in parentheses is left to primary, as an expression.
    if (!peek().isSymbol("(") || peek(1).isWord("select"))
        return false;
    int depth = 0;
    int caseDepth = 0;
    // The scan starts on the '(' itself, so depth 1 is the parenthesis' own level. It stops with
    // false at the matching ')' or at End.
    for (int i = m_pos; i < m_tokens.size(); ++i) {
        const SqlToken &t = m_tokens.at(i);
        if (t.type == SqlToken::Type::End)
            return false;
        if (t.isSymbol("(")) {
            ++depth;
            continue;
        }
        if (t.isSymbol(")")) {
            if (--depth == 0)
                return false;
            continue;
        }
        if (depth != 1)
            continue;
        // Operators inside a CASE at this level belong to its WHEN, so (case when x=1 then 1
        // end)+2 counts as an expression.
        if (t.isWord("case")) {
            ++caseDepth;
        } else if (t.isWord("end")) {
            --caseDepth;
        } else if (caseDepth == 0 && (isComparisonOperator(t) || t.isWord("and") || t.isWord("or") ||
                                      t.isWord("not") || t.isWord("is") || t.isWord("like") ||
                                      t.isWord("between") || t.isWord("in") || t.isWord("exists"))) {
            // (a+1)=2 returns false at its ')', since the '=' lies outside. (a=1 or b=2) returns
            // true at the '='.
            return true;
        }
    }
    return false;
}

Expr TSqlTranslator::predicate()
{
    // EXISTS is taken first, so its '(' is never inspected as a grouped condition.
    if (acceptWord("exists"))
        return existsCondition([this] { return selectStatement(); });
    if (parenthesisHoldsCondition()) {
        expectSymbol("(");
        const Expr inner = searchCondition();
        expectSymbol(")");
        return Expr{u'(' + inner.sql + u')', ValueType::Condition};
    }

    const Expr left = expression();
    if (isComparisonOperator(peek())) {
        // != is written as <> in the output.
        QString op = take().text;
        if (op == QLatin1String("!="))
            op = QStringLiteral("<>");
        if (peek().isWord("any") || peek().isWord("some") || peek().isWord("all"))
            fail(QStringLiteral("comparison with %1").arg(peek().text.toUpper()));
        const Expr right = expression();
        // Collates only when neither side is a number, date or NULL: name = 5 compares without
        // tsql_ci.
        const bool collate = collationNeeded(left) && collationNeeded(right);
        // The collation goes on the left operand: SQLite takes an explicit one from there first.
        return Expr{u'(' + dateOperand(left, right) +
                        (collate ? QStringLiteral(" COLLATE tsql_ci") : QString()) + u' ' + op + u' ' +
                        dateOperand(right, left) + u')',
                    ValueType::Condition};
    }
    // IS is tried before NOT, so IS NOT NULL never reaches the NOT branch below.
    if (acceptWord("is")) {
        const bool negated = acceptWord("not");
        expectWord("null");
        return Expr{u'(' + left.sql +
                        (negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")),
                    ValueType::Condition};
    }
    // This NOT follows the left value, as in x NOT BETWEEN or x NOT IN. Only those two forms use
    // the flag; anything else after NOT is refused.
    const bool negated = peek().isWord("not");
    if (negated)
        take();
    const QString no = negated ? QStringLiteral(" NOT") : QString();
    // LIKE, with or without NOT, is refused before any translation.
    if (peek().isWord("like"))
        fail(QStringLiteral("LIKE (SQL Server's patterns with [..] are not SQLite's)"));
    if (acceptWord("between")) {
        const Expr low = expression();
        expectWord("and");
        const Expr high = expression();
        // All three operands must need the collation. Bounds are converted against left, and left
        // against low, so a date column with text bounds reads both bounds as dates.
        const bool collate = collationNeeded(left) && collationNeeded(low) && collationNeeded(high);
        return Expr{u'(' + dateOperand(left, low) +
                        (collate ? QStringLiteral(" COLLATE tsql_ci") : QString()) + no +
                        QStringLiteral(" BETWEEN ") + dateOperand(low, left) + QStringLiteral(" AND ") +
                        dateOperand(high, left) + u')',
                    ValueType::Condition};
    }
    if (acceptWord("in")) {
        expectSymbol("(");
        QString list;
        // A subquery keeps left's collation need. A value list drops it when every item is a
        // number, date or NULL: code IN (1, 2) has no collation, while code IN ('a', :b) has it.
        bool collate = collationNeeded(left);
        if (peek().isWord("select")) {
            list = selectStatement();
        } else {
            QStringList items;
            bool allNumbers = true;
            do {
                const Expr item = expression();
                allNumbers = allNumbers && !collationNeeded(item);
                // Items facing a date column are read as dates, as in a comparison.
                items << dateOperand(item, left);
            } while (acceptSymbol(","));
            collate = collate && !allNumbers;
            list = joined(items);
        }
        expectSymbol(")");
        return Expr{u'(' + (collate ? comparedText(left) : left.sql) + no + QStringLiteral(" IN (") + list +
                        QStringLiteral("))"),
                    ValueType::Condition};
    }
    if (negated)
        unexpected(QStringLiteral("BETWEEN or IN after NOT"));
    // Reached by a bare value with no operator, as in WHERE qty.
    fail(QStringLiteral("a value where a condition belongs"));
}

Expr TSqlTranslator::expression()
{
    // Additive level over multiplicative, so qty * 2 + 1 gives ((qty * 2) + 1).
    const Expr first = multiplicative();
    if (!peek().isSymbol("+") && !peek().isSymbol("-"))
        return first;
    NestedText text(first.sql);
    // The chain's type starts as the first operand's and becomes Number after the first operation.
    ValueType type = first.type;
    while (peek().isSymbol("+") || peek().isSymbol("-")) {
        const QString op = take().text;
        arithmetic(text, &type, op, multiplicative());
    }
    return Expr{text.take(), type};
}

Expr TSqlTranslator::multiplicative()
{
    const Expr first = unary();
    if (!peek().isSymbol("*") && !peek().isSymbol("/"))
        return first;
    NestedText text(first.sql);
    ValueType type = first.type;
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = take().text;
        arithmetic(text, &type, op, unary());
    }
    return Expr{text.take(), type};
}

Expr TSqlTranslator::unary()
{
    // Each sign recurses, so a long run of signs is bounded by the guard.
    const NestingGuard nesting(*this);
    // A plus sign is dropped: +x translates as x, with x's type.
    if (acceptSymbol("+"))
        return unary();
    if (acceptSymbol("-")) {
        Expr operand = unary();
        if (operand.type == ValueType::Date || operand.type == ValueType::Text)
            fail(QStringLiteral("minus sign before a date or a text"));
        // Two minus signs side by side would start a comment.
        if (operand.sql.startsWith(u'-'))
            operand.sql = u'(' + operand.sql + u')';
        // For - -5, the inner call gives -5; the outer wraps it to (-5) and, its text now starting
        // with '(', gives (-(-5)). A column operand gives (-qty), typed Number.
        if (operand.type == ValueType::Number && !operand.sql.startsWith(u'('))
            return Expr{u'-' + operand.sql, ValueType::Number};
        return Expr{QStringLiteral("(-") + operand.sql + u')', ValueType::Number};
    }
    return primary();
}

// One operation of a chain: the text so far (of type *type) becomes its left operand.
void TSqlTranslator::arithmetic(NestedText &text, ValueType *type, const QString &op, const Expr &right)
{
    // Dates and texts are refused on either side, so arithmetic on dates goes only through DATEADD
    // and DATEDIFF.
    if (*type == ValueType::Date || right.type == ValueType::Date)
        fail(QStringLiteral("date arithmetic with %1 (DATEADD and DATEDIFF are supported)").arg(op));
    if (*type == ValueType::Text || right.type == ValueType::Text)
        fail(QStringLiteral("%1 with a text operand").arg(op));
    // SQL Server joins two texts with +; it only adds when one side is surely a number.
    if (op == QLatin1String("+") && *type != ValueType::Number && right.type != ValueType::Number)
        fail(QStringLiteral("+ between values that may be texts"));
    // Division goes through tsql_div: a / b becomes tsql_div(a, b). Minus between two Unknown
    // columns passes, since only + needs a number on one side.
    if (op == QLatin1String("/"))
        text.wrap(QStringLiteral("tsql_div("), QStringLiteral(", ") + right.sql + u')');
    else
        text.wrap(QStringLiteral("("), u' ' + op + u' ' + right.sql + u')');
    *type = ValueType::Number;
}

Expr TSqlTranslator::primary()
{
    const SqlToken &t = peek();
    switch (t.type) {
    case SqlToken::Type::Number: {
        // SQL Server's numbers hold 38 digits; SQLite would read more as an inexact float.
        const qsizetype point = t.text.contains(u'.') ? t.text.indexOf(u'.') : t.text.size();
        qsizetype first = 0; // leading zeros of the whole part do not count
        while (first < point && t.text.at(first) == u'0')
            ++first;
        // Only leading zeros of the whole part are skipped, so zeros after the point still count:
        // 0. followed by 40 digits counts 40 and is refused.
        if (t.text.size() - first - (point < t.text.size() ? 1 : 0) > kMaxPrecision)
            serverError(QStringLiteral("Msg 1007: The number '%1' is out of the range for numeric "
                                       "representation (maximum precision %2).")
                            .arg(t.text)
                            .arg(kMaxPrecision));
        return Expr{take().text, ValueType::Number};
    }
    case SqlToken::Type::String: {
        // '' stays an empty text: SQL Server, unlike Oracle, tells it from NULL.
        const QString text = take().text;
        // The lexer gave the text unescaped, so quotes are doubled again: it's becomes 'it''s'.
        return Expr{u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'', ValueType::Text};
    }
    case SqlToken::Type::Bind:
        // The lexer dropped the ':', so it is put back; the name is kept, so binds pass through by
        // name and in order.
        return Expr{u':' + take().text, ValueType::Bind};
    case SqlToken::Type::QuotedName:
    case SqlToken::Type::Word:
        return wordPrimary();
    case SqlToken::Type::Symbol:
        if (t.isSymbol("(")) {
            // A parenthesised expression costs a guard here and another in unary, two per level.
            const NestingGuard nesting(*this);
            take();
            if (peek().isWord("select")) {
                const QString sql = selectStatement();
                expectSymbol(")");
                // A scalar subquery's type is not known, so it is Unknown and compares with the
                // collation.
                return Expr{u'(' + sql + u')', ValueType::Unknown};
            }
            const Expr inner = expression();
            // (1, 2) as a value is refused; lists are read only after IN, in predicate.
            if (peek().isSymbol(","))
                fail(QStringLiteral("a list of values in parentheses"));
            expectSymbol(")");
            // The inner type carries through: (5) stays a Number.
            return Expr{u'(' + inner.sql + u')', inner.type};
        }
        break;
    case SqlToken::Type::End:
        break;
    }
    unexpected(QStringLiteral("an expression"));
}

Expr TSqlTranslator::wordPrimary()
{
    const SqlToken first = peek();
    // Keyword checks apply only to bare words, so a quoted [null] or "case" goes on as a name.
    if (first.type == SqlToken::Type::Word) {
        if (acceptWord("null"))
            return Expr{QStringLiteral("NULL"), ValueType::Null};
        if (first.isWord("case"))
            return caseExpression();
        // Niladic names are refused even where a column is meant, since SQL Server reads them as
        // values.
        if (isListed(first.text, kNiladicNames))
            fail(QStringLiteral("%1 as a value").arg(first.text));
        // A reserved word here means the expression is missing, so the message names what was
        // expected.
        if (isReserved(first))
            unexpected(QStringLiteral("an expression"));
    }
    take();
    // A function call needs a bare name; a quoted name followed by '(' is refused.
    if (peek().isSymbol("(")) {
        if (first.type != SqlToken::Type::Word)
            fail(QStringLiteral("function with a quoted name [%1]").arg(first.text));
        return functionCall(first.text);
    }
    QString sql = identifier(first);
    QString column = first.text;
    QString written = first.text;
    // At most two parts, alias.column. A third part, or a call after the dot, is refused.
    if (acceptSymbol(".")) {
        const SqlToken second = take();
        if (second.type != SqlToken::Type::Word && second.type != SqlToken::Type::QuotedName)
            unexpected(QStringLiteral("a column name after \"%1.\"").arg(first.text));
        if (peek().isSymbol("("))
            fail(QStringLiteral("user function %1.%2()").arg(first.text, second.text));
        if (peek().isSymbol("."))
            fail(QStringLiteral("column name with more than two parts"));
        sql += u'.' + identifier(second);
        column = second.text;
        written += u'.' + second.text;
    }
    // noteColumn receives the name as written, qualifier included, such as o.qty.
    noteColumn(written);
    // Only the last part decides the date type, so o.d and d get the same type.
    return Expr{sql, isDateColumn(column) ? ValueType::Date : ValueType::Unknown};
}

Expr TSqlTranslator::caseExpression()
{
    expectWord("case");
    // Only the searched form is accepted: CASE x WHEN 1 ... is refused.
    if (!peek().isWord("when"))
        fail(QStringLiteral("CASE with an input value (only CASE WHEN condition)"));
    QString sql = QStringLiteral("(CASE");
    // The type starts as Null, and the first non-NULL result sets it; a different non-NULL result
    // makes it Unknown. So THEN 1 ELSE NULL is a Number, and THEN 1 ELSE 'x' is Unknown.
    ValueType type = ValueType::Null;
    auto result = [&]() {
        const Expr value = expression();
        if (type == ValueType::Null)
            type = value.type;
        else if (value.type != ValueType::Null && value.type != type)
            type = ValueType::Unknown;
        return value.sql;
    };
    while (acceptWord("when")) {
        sql += QStringLiteral(" WHEN ") + searchCondition().sql;
        expectWord("then");
        sql += QStringLiteral(" THEN ") + result();
    }
    if (acceptWord("else"))
        sql += QStringLiteral(" ELSE ") + result();
    expectWord("end");
    // A CASE whose results are only binds is Unknown, since a bind's type is not known.
    return Expr{sql + QStringLiteral(" END)"), type == ValueType::Bind ? ValueType::Unknown : type};
}

QList<Expr> TSqlTranslator::argumentList()
{
    return parenthesisedList([this] { return expression(); });
}

QString TSqlTranslator::datePart()
{
    // Whatever token comes next is taken and checked. Only day, in its three spellings, is
    // accepted, and it is handed on as the SQL text 'day'.
    const SqlToken part = take();
    if (part.isWord("day") || part.isWord("dd") || part.isWord("d"))
        return QStringLiteral("'day'");
    fail(QStringLiteral("date part %1 (only day, dd, d)").arg(part.text));
}

Expr TSqlTranslator::functionCall(const QString &name)
{
    // Names are matched in lower case, and aggregates are written in lower case: COUNT(x) becomes
    // count(x).
    const QString f = name.toLower();
    static const QStringList known = {"count",   "sum",      "avg", "min",    "max",
                                      "dateadd", "datediff", "len", "isnull", "getdate"};
    if (!known.contains(f))
        fail(QStringLiteral("unknown function %1()").arg(name));
    if (f == QLatin1String("count") || f == QLatin1String("sum") || f == QLatin1String("avg") ||
        f == QLatin1String("min") || f == QLatin1String("max")) {
        expectSymbol("(");
        // Marks the innermost block as aggregating before its argument is read.
        if (!m_blocks.isEmpty())
            m_blocks.last().aggregate = true;
        // count(*) returns early and leaves aggregateDepth untouched.
        if (f == QLatin1String("count") && acceptSymbol("*")) {
            expectSymbol(")");
            return Expr{QStringLiteral("count(*)"), ValueType::Number};
        }
        QString prefix;
        // DISTINCT is kept in front of the argument; ALL is accepted and dropped.
        if (acceptWord("distinct"))
            prefix = QStringLiteral("DISTINCT ");
        else
            acceptWord("all");
        // Columns inside an aggregate need not be grouped by.
        if (!m_blocks.isEmpty())
            ++m_blocks.last().aggregateDepth;
        const Expr arg = expression();
        if (!m_blocks.isEmpty())
            --m_blocks.last().aggregateDepth;
        expectSymbol(")");
        // OVER is refused after the closing parenthesis, so windowed aggregates never reach
        // SQLite.
        if (peek().isWord("over"))
            fail(QStringLiteral("%1() OVER").arg(f));
        if ((f == QLatin1String("sum") || f == QLatin1String("avg")) &&
            (arg.type == ValueType::Date || arg.type == ValueType::Text))
            fail(QStringLiteral("%1 of a date or a text").arg(f));
        // MIN and MAX keep the argument's type, with a bind becoming Unknown; COUNT, SUM and AVG
        // give a Number.
        const bool keepsType = f == QLatin1String("min") || f == QLatin1String("max");
        return Expr{f + u'(' + prefix + arg.sql + u')',
                    keepsType ? (arg.type == ValueType::Bind ? ValueType::Unknown : arg.type)
                              : ValueType::Number};
    }
    if (f == QLatin1String("dateadd") || f == QLatin1String("datediff")) {
        expectSymbol("(");
        // DATEADD(dd, n, d) becomes tsql_dateadd('day', n, d), typed Date, and DATEDIFF gives a
        // Number. The two value arguments are passed on without type checks.
        const QString part = datePart();
        expectSymbol(",");
        const Expr a = expression();
        expectSymbol(",");
        const Expr b = expression();
        expectSymbol(")");
        if (f == QLatin1String("dateadd"))
            return Expr{QStringLiteral("tsql_dateadd(%1, %2, %3)").arg(part, a.sql, b.sql), ValueType::Date};
        return Expr{QStringLiteral("tsql_datediff(%1, %2, %3)").arg(part, a.sql, b.sql), ValueType::Number};
    }

    const QList<Expr> args = argumentList();
    const int n = int(args.size());
    auto requireCount = [&](int count) {
        if (n != count)
            fail(QStringLiteral("%1 with %2 arguments (expects %3)").arg(f).arg(n).arg(count));
    };
    QStringList sqls;
    for (const Expr &arg : args)
        sqls << arg.sql;
    if (f == QLatin1String("len")) {
        // The count check runs before sqls.first(), so LEN() throws rather than reading an empty
        // list.
        requireCount(1);
        return Expr{QStringLiteral("tsql_len(") + sqls.first() + u')', ValueType::Number};
    }
    if (f == QLatin1String("isnull")) {
        requireCount(2);
        // The type comes from the first argument unless that is the NULL literal: ISNULL(NULL, 0)
        // is a Number.
        const ValueType type = args.first().type == ValueType::Null ? args.last().type : args.first().type;
        return Expr{QStringLiteral("ifnull(") + joined(sqls) + u')',
                    type == ValueType::Bind ? ValueType::Unknown : type};
    }
    if (f == QLatin1String("getdate")) {
        // Takes no arguments; tsql_getdate() reads the clock given to registerTSqlFunctions.
        requireCount(0);
        return Expr{QStringLiteral("tsql_getdate()"), ValueType::Date};
    }
    fail(QStringLiteral("function %1()").arg(name));
}

} // namespace zef::sqldialect
