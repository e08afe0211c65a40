// Expressions of the Oracle translator: precedence, functions, date
// arithmetic and the conversions Oracle makes where SQLite would not.

#include "platform/sqldialect/OracleTranslator.h"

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

// Only these package names may stand before a dot in a call; packageCall refuses any other.
const char *const kPackages[] = {"zef", "vamor_zef", "vamor", "c_stamp"};

// The comparison is exact, so callers pass a lower-cased name to match the lower-case entries.
bool listed(const QString &lowerName, const char *const *list, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (lowerName == QLatin1String(list[i]))
            return true;
    }
    return false;
}

// Takes the count from the array's size, so the lists above need no separate length.
template <size_t N> bool listed(const QString &lowerName, const char *const (&list)[N])
{
    return listed(lowerName, list, N);
}

QString joined(const QStringList &parts)
{
    return parts.join(QStringLiteral(", "));
}

} // namespace

// A quoted name passes through with its quotes. A word containing $ or #, or one SQLite reserves
// but Oracle does not, gets double quotes so SQLite reads it as a name. Reserved words and
// non-name tokens fail.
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

// Precedence runs condition (OR), conjunction (AND), negation (NOT), comparison, additive,
// multiplicative, unary, primary. Every binary result is parenthesized, so SQLite's own precedence
// cannot regroup it.
OracleTranslator::Expr OracleTranslator::condition()
{
    Expr left = conjunction();
    while (acceptWord("or")) {
        const Expr right = conjunction();
        left = Expr{u'(' + left.sql + QStringLiteral(" OR ") + right.sql + u')', ValueType::Unknown};
    }
    return left;
}

OracleTranslator::Expr OracleTranslator::conjunction()
{
    Expr left = negation();
    while (acceptWord("and")) {
        const Expr right = negation();
        left = Expr{u'(' + left.sql + QStringLiteral(" AND ") + right.sql + u')', ValueType::Unknown};
    }
    return left;
}

OracleTranslator::Expr OracleTranslator::negation()
{
    const NestingGuard nesting(*this);
    // NOT recurses, so "NOT NOT x" becomes "(NOT (NOT x))".
    if (acceptWord("not")) {
        const Expr operand = negation();
        return Expr{QStringLiteral("(NOT ") + operand.sql + u')', ValueType::Unknown};
    }
    return comparison();
}

// Only the text or bind side facing a number is converted. "5 = :x" becomes "(5 = ora_num(:x))",
// while the number side stays as written.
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
        QString op = take().text;
        // Oracle's != and ^= are written out as <>.
        if (op == QLatin1String("!=") || op == QLatin1String("^="))
            op = QStringLiteral("<>");
        if (peek().isWord("any") || peek().isWord("some") || peek().isWord("all"))
            fail(QStringLiteral("comparison with %1").arg(peek().text.toUpper()));
        const Expr right = additive();
        // Both sides pass through compared, so whichever side is text or bind gets converted.
        return Expr{u'(' + compared(left, right) + u' ' + op + u' ' + compared(right, left) + u')',
                    ValueType::Unknown};
    }
    if (acceptWord("is")) {
        const bool negated = acceptWord("not");
        expectWord("null");
        return Expr{u'(' + left.sql +
                        (negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")),
                    ValueType::Unknown};
    }
    // NOT is consumed only when LIKE, BETWEEN or IN follows it. Otherwise the comparison ends here
    // and the NOT stays for the caller.
    const bool negated =
        peek().isWord("not") && (peek(1).isWord("like") || peek(1).isWord("between") || peek(1).isWord("in"));
    if (negated)
        take();
    const QString no = negated ? QStringLiteral(" NOT") : QString();
    if (acceptWord("like")) {
        // LIKE patterns and ESCAPE are not converted, because they compare as text.
        const Expr pattern = additive();
        QString sql = u'(' + left.sql + no + QStringLiteral(" LIKE ") + pattern.sql;
        if (acceptWord("escape"))
            sql += QStringLiteral(" ESCAPE ") + additive().sql;
        return Expr{sql + u')', ValueType::Unknown};
    }
    if (acceptWord("between")) {
        const Expr low = additive();
        expectWord("and");
        const Expr high = additive();
        // Each bound is converted against the left side, and the left side is converted against
        // the low bound. ":d BETWEEN 1 AND 5" becomes "(ora_num(:d) BETWEEN 1 AND 5)".
        return Expr{u'(' + compared(left, low) + no + QStringLiteral(" BETWEEN ") + compared(low, left) +
                        QStringLiteral(" AND ") + compared(high, left) + u')',
                    ValueType::Unknown};
    }
    if (acceptWord("in")) {
        expectSymbol("(");
        QString list;
        // A subquery is kept as translated. List items are converted against the left side, while
        // the left side itself stays unconverted.
        if (peek().isWord("select")) {
            list = selectStatement();
        } else {
            QStringList items;
            do {
                const Expr item = additive();
                items << compared(item, left);
            } while (acceptSymbol(","));
            list = joined(items);
        }
        expectSymbol(")");
        return Expr{u'(' + left.sql + no + QStringLiteral(" IN (") + list + QStringLiteral("))"),
                    ValueType::Unknown};
    }
    return left;
}

// || and binary + and - share one level, read left to right. A run of || operands becomes a single
// ora_concat call. A following + or - closes the run first, so "a || b + 1" gives
// "(ora_num(ora_concat(a, b)) + 1)".
OracleTranslator::Expr OracleTranslator::additive()
{
    Expr left = multiplicative();
    QList<Expr> concatParts;
    for (;;) {
        if (acceptSymbol("||")) {
            if (concatParts.isEmpty())
                concatParts << left;
            concatParts << multiplicative();
            continue;
        }
        if (peek().isSymbol("+") || peek().isSymbol("-")) {
            if (!concatParts.isEmpty()) {
                left = concatenation(concatParts);
                concatParts.clear();
            }
            const QString op = take().text;
            left = arithmetic(left, op, multiplicative());
            continue;
        }
        break;
    }
    return concatParts.isEmpty() ? left : concatenation(concatParts);
}

OracleTranslator::Expr OracleTranslator::multiplicative()
{
    Expr left = unary();
    // * and / bind tighter than the additive level and group left to right.
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        const QString op = take().text;
        left = arithmetic(left, op, unary());
    }
    return left;
}

OracleTranslator::Expr OracleTranslator::unary()
{
    const NestingGuard nesting(*this);
    // A unary plus is dropped and changes nothing.
    if (acceptSymbol("+"))
        return unary();
    if (acceptSymbol("-")) {
        const Expr operand = unary();
        if (operand.type == ValueType::Date)
            fail(QStringLiteral("minus sign before a date"));
        // A unary minus on text or a bind converts it through numeric, and the result counts as a
        // number.
        return Expr{QStringLiteral("(-") + numeric(operand).sql + u')', ValueType::Number};
    }
    return primary();
}

OracleTranslator::Expr OracleTranslator::numeric(const Expr &value) const
{
    // Only text and bind values are wrapped; numbers, dates, NULL and unknown values pass through
    // as they are.
    if (value.type == ValueType::Text || value.type == ValueType::Bind)
        return Expr{QStringLiteral("ora_num(") + value.sql + u')', ValueType::Number};
    return value;
}

OracleTranslator::Expr OracleTranslator::concatenation(const QList<Expr> &parts)
{
    QStringList args;
    for (const Expr &part : parts)
        args << part.sql;
    // The result is typed as text, so arithmetic on it later goes through ora_num.
    return Expr{QStringLiteral("ora_concat(") + joined(args) + u')', ValueType::Text};
}

OracleTranslator::Expr OracleTranslator::arithmetic(const Expr &left, const QString &op, const Expr &right)
{
    const bool leftDate = left.type == ValueType::Date;
    const bool rightDate = right.type == ValueType::Date;
    if (op == QLatin1String("/")) {
        if (leftDate || rightDate)
            fail(QStringLiteral("division of a date"));
        // Division always goes through ora_div, with its operands passed unconverted.
        return Expr{QStringLiteral("ora_div(") + left.sql + QStringLiteral(", ") + right.sql + u')',
                    ValueType::Number};
    }
    if (op == QLatin1String("*")) {
        if (leftDate || rightDate)
            fail(QStringLiteral("multiplication of a date"));
        return Expr{u'(' + numeric(left).sql + QStringLiteral(" * ") + numeric(right).sql + u')',
                    ValueType::Number};
    }
    if (op == QLatin1String("+")) {
        if (leftDate && rightDate)
            fail(QStringLiteral("date plus date"));
        // A date plus days stays a date: "sysdate + 1" becomes "ora_date_add(ora_sysdate(), 1)".
        if (leftDate || rightDate)
            return Expr{QStringLiteral("ora_date_add(") + left.sql + QStringLiteral(", ") + right.sql + u')',
                        ValueType::Date};
        return Expr{u'(' + numeric(left).sql + QStringLiteral(" + ") + numeric(right).sql + u')',
                    ValueType::Number};
    }
    // '-': a date less days is a date, a date less a date is a number of days.
    if (leftDate || rightDate) {
        // A date less a date is a number, as is a number less a date. A date less a number, bind
        // or text is a date. A date less an untyped value stays unknown.
        ValueType type = ValueType::Unknown;
        if (rightDate)
            type = ValueType::Number;
        else if (right.type == ValueType::Number || right.type == ValueType::Bind ||
                 right.type == ValueType::Text)
            type = ValueType::Date;
        return Expr{QStringLiteral("ora_date_sub(") + left.sql + QStringLiteral(", ") + right.sql + u')',
                    type};
    }
    return Expr{u'(' + numeric(left).sql + QStringLiteral(" - ") + numeric(right).sql + u')',
                ValueType::Number};
}

OracleTranslator::Expr OracleTranslator::primary()
{
    const OracleToken &t = peek();
    // Dispatches on the token type. A symbol is accepted only as an opening parenthesis.
    switch (t.type) {
    case OracleToken::Type::Number:
        return Expr{take().text, ValueType::Number};
    case OracleToken::Type::String: {
        const QString text = take().text;
        if (text.isEmpty())
            return Expr{QStringLiteral("NULL"), ValueType::Null}; // Oracle: '' is NULL
        // Quotes inside the text are doubled again for the SQL literal.
        return Expr{u'\'' + QString(text).replace(u'\'', QLatin1String("''")) + u'\'', ValueType::Text};
    }
    case OracleToken::Type::Bind:
        // A bind keeps its name behind a colon. Its Bind type lets comparisons and arithmetic
        // convert it later.
        return Expr{u':' + take().text, ValueType::Bind};
    case OracleToken::Type::QuotedName: {
        QString sql = identifier(take());
        // A quoted name may be qualified by one more name; the type stays unknown.
        if (acceptSymbol("."))
            sql += u'.' + identifier(take());
        return Expr{sql, ValueType::Unknown};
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
        const QString sql = selectStatement();
        expectSymbol(")");
        return Expr{u'(' + sql + u')', ValueType::Unknown};
    }
    const Expr inner = condition();
    // A comma here would be a row of values, which is refused.
    if (peek().isSymbol(","))
        fail(QStringLiteral("a list of values in parentheses"));
    expectSymbol(")");
    // The parenthesis keeps the inner type, so "(sysdate)" is still a date in arithmetic.
    return Expr{u'(' + inner.sql + u')', inner.type};
}

OracleTranslator::Expr OracleTranslator::wordPrimary()
{
    const OracleToken first = peek();
    const QString lower = first.text.toLower();
    if (acceptWord("null"))
        return Expr{QStringLiteral("NULL"), ValueType::Null};
    if (first.isWord("case"))
        return caseExpression();
    if (acceptWord("exists")) {
        expectSymbol("(");
        if (!peek().isWord("select"))
            unexpected(QStringLiteral("SELECT"));
        const QString sql = selectStatement();
        expectSymbol(")");
        return Expr{QStringLiteral("(EXISTS (") + sql + QStringLiteral("))"), ValueType::Unknown};
    }
    if (first.isWord("sysdate")) {
        take();
        return Expr{QStringLiteral("ora_sysdate()"), ValueType::Date};
    }
    // rownum is refused wherever this expression parse reaches it.
    if (first.isWord("rownum"))
        fail(QStringLiteral("rownum other than a top-level AND condition of WHERE"));
    // Pseudo-columns are refused instead of letting SQLite read them as columns or as its own
    // keywords.
    if (listed(lower, kPseudoColumns))
        fail(QStringLiteral("pseudo-column %1").arg(first.text));
    if (isReserved(first))
        unexpected(QStringLiteral("an expression"));

    // The word is consumed first, so an opening parenthesis right after it makes a function call.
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
        // A qualified name followed by ( or @ is a packaged routine, not a column.
        if (peek().isSymbol("(") || peek().isSymbol("@"))
            return packageCall(first.text, second.text, QString());
        if (second.isWord("nextval") || second.isWord("currval"))
            fail(QStringLiteral("sequence %1.%2").arg(first.text, second.text));
        // Only one qualifier is allowed; a schema-qualified column is refused.
        if (peek().isSymbol("."))
            fail(QStringLiteral("three-part name %1.%2.%3").arg(first.text, second.text, peek(1).text));
        sql += u'.' + identifier(second);
        column = second.text.toLower();
    }
    // Oracle's (+) outer-join mark is refused rather than dropped.
    if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")"))
        fail(QStringLiteral("outer join (+)"));
    // The date lookup uses the lower-cased column name without its qualifier, so "a.x" looks up
    // "x".
    return Expr{sql, m_dateColumns.contains(column) ? ValueType::Date : ValueType::Unknown};
}

OracleTranslator::Expr OracleTranslator::caseExpression()
{
    expectWord("case");
    QString sql = QStringLiteral("(CASE");
    // Without WHEN right after CASE, an operand is read first, making a simple CASE.
    if (!peek().isWord("when"))
        sql += u' ' + additive().sql;
    // A CASE with no WHEN branch is refused.
    if (!peek().isWord("when"))
        unexpected(QStringLiteral("WHEN"));
    while (acceptWord("when")) {
        // Conditions and results are full conditions, so "WHEN a = 1 OR b = 2" parses.
        sql += QStringLiteral(" WHEN ") + condition().sql;
        expectWord("then");
        sql += QStringLiteral(" THEN ") + condition().sql;
    }
    if (acceptWord("else"))
        sql += QStringLiteral(" ELSE ") + condition().sql;
    expectWord("end");
    // The type is unknown even when every branch is a date or a number.
    return Expr{sql + QStringLiteral(" END)"), ValueType::Unknown};
}

QList<OracleTranslator::Expr> OracleTranslator::argumentList()
{
    expectSymbol("(");
    QList<Expr> args;
    // Empty parentheses give an empty list.
    if (acceptSymbol(")"))
        return args;
    do {
        args << condition();
    } while (acceptSymbol(","));
    expectSymbol(")");
    return args;
}

OracleTranslator::Expr OracleTranslator::packageCall(const QString &package, const QString &routine,
                                                     const QString &)
{
    const QString lowerPackage = package.toLower();
    // The package name is checked without regard to case against the allowed list.
    if (!listed(lowerPackage, kPackages))
        fail(QStringLiteral("package %1 (or function %1.%2)").arg(package, routine));
    QString name = lowerPackage + u'.' + routine.toLower();
    if (acceptSymbol("@")) {
        const OracleToken link = take();
        // Only the link kelto is accepted, and it becomes part of the quoted name.
        if (!link.isWord("kelto"))
            fail(QStringLiteral("database link @%1").arg(link.text));
        name += QStringLiteral("@kelto");
    }
    if (!peek().isSymbol("("))
        unexpected(QStringLiteral("'(' after %1").arg(name));
    QStringList args;
    for (const Expr &arg : argumentList())
        args << arg.sql;
    // Package, routine and link form one quoted identifier: "Zef.Cena(:p)" becomes
    // "\"zef.cena\"(:p)".
    return Expr{u'"' + name + QStringLiteral("\"(") + joined(args) + u')', ValueType::Unknown};
}

OracleTranslator::Expr OracleTranslator::functionCall(const QString &name)
{
    const QString f = name.toLower();
    auto markAggregate = [this] {
        // Marks the last entry of m_blocks as holding an aggregate, if there is one.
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
        // UNIQUE is written as DISTINCT; an explicit ALL is dropped.
        if (acceptWord("distinct") || acceptWord("unique"))
            prefix = QStringLiteral("DISTINCT ");
        else
            acceptWord("all");
        const Expr arg = condition();
        if (peek().isSymbol(","))
            fail(QStringLiteral("%1 with more than one argument").arg(f));
        expectSymbol(")");
        // min and max keep their argument's type, and the others are numbers. A text or bind
        // result is then typed unknown.
        const ValueType type =
            (f == QLatin1String("min") || f == QLatin1String("max")) ? arg.type : ValueType::Number;
        if ((f == QLatin1String("sum") || f == QLatin1String("avg")) && arg.type == ValueType::Date)
            fail(QStringLiteral("%1 of a date").arg(f));
        // sum and avg convert their argument, so "sum(:x)" becomes "sum(ora_num(:x))". count keeps
        // its argument as written.
        return Expr{
            f + u'(' + prefix +
                (type == ValueType::Number && f != QLatin1String("count") ? numeric(arg).sql : arg.sql) +
                u')',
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
        // The type comes from the first argument not typed Null, so "nvl(NULL, sysdate)" is a
        // date.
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
        // Checks the result arguments at positions 2, 4 and so on, plus the default when the count
        // is even. In "decode(x, 1, 'a', 'b')", 'a' and 'b' are text, so the result is text.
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
        // A one-argument to_date gets its own message before the count check.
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
        // trunc keeps a date or number type from its first argument and is unknown otherwise.
        return call(QStringLiteral("ora_trunc"),
                    first == ValueType::Date || first == ValueType::Number ? first : ValueType::Unknown);
    }
    if (f == QLatin1String("round")) {
        requireCount(1, 2);
        if (args.first().type == ValueType::Date)
            fail(QStringLiteral("round of a date"));
        QStringList numbers;
        // Every round argument, including the precision, is converted.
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
        // upper and lower map to ora_upper and ora_lower.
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
        // More than two arguments gets its own message; requireCount then catches fewer than two.
        if (n > 2)
            fail(QStringLiteral("instr with more than two arguments"));
        requireCount(2, 2);
        return call(QStringLiteral("instr"), ValueType::Number);
    }
    if (f == QLatin1String("abs")) {
        requireCount(1, 1);
        return Expr{QStringLiteral("abs(") + numeric(args.first()).sql + u')', ValueType::Number};
    }
    // sysdate without parentheses is handled in wordPrimary; with them it is refused here.
    if (f == QLatin1String("sysdate"))
        fail(QStringLiteral("sysdate with parentheses"));
    // Functions not listed above are refused, never passed through to SQLite.
    fail(QStringLiteral("unknown function %1()").arg(name));
}

} // namespace zef::sqldialect
