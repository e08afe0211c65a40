// Function and package calls of the Oracle translator: Oracle's functions
// become their ora_* doubles (or SQLite's own where the meaning is the same),
// aggregates mark their query block, and a package routine, also over the
// database link, becomes a call of the routine registered under its quoted name.

#include "sqldialect/OracleTranslator.h"

namespace zef::sqldialect {

namespace {

// Packages whose routines may be called, compared in lower case.
const char *const kPackages[] = {"zef", "vamor_zef", "vamor", "c_stamp"};

} // namespace

Expr OracleTranslator::packageCall(const QString &package, const QString &routine, const QString &)
{
    const QString lowerPackage = package.toLower();
    if (!isListed(lowerPackage, kPackages))
        fail(QStringLiteral("package %1 (or function %1.%2)").arg(package, routine));
    // The call is written as one quoted function name holding package, routine and link, with the
    // link before the argument list: zef.calc@kelto(x) becomes "zef.calc@kelto"(x).
    QString name = lowerPackage + u'.' + routine.toLower();
    if (acceptSymbol("@")) {
        const SqlToken link = take();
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

Expr OracleTranslator::functionCall(const QString &name)
{
    const QString f = name.toLower();
    // Sets the aggregate flag on the innermost query block; outside any block nothing is marked.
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
        // UNIQUE is read as DISTINCT, and ALL is accepted and dropped.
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
        // A second argument is refused before the closing parenthesis is expected.
        if (peek().isSymbol(","))
            fail(QStringLiteral("%1 with more than one argument").arg(f));
        expectSymbol(")");
        // min and max keep their argument's type and the others give a number; a Bind or Text
        // result ends up Unknown.
        const ValueType type =
            (f == QLatin1String("min") || f == QLatin1String("max")) ? arg.type : ValueType::Number;
        const bool adds = f == QLatin1String("sum") || f == QLatin1String("avg");
        if (adds && arg.type == ValueType::Date)
            fail(QStringLiteral("%1 of a date").arg(f));
        // Numeric arguments of sum, avg, min and max pass through numeric(); count's argument is
        // left as it is.
        const QString sql =
            f + u'(' + prefix +
            (type == ValueType::Number && f != QLatin1String("count") ? numeric(arg).sql : arg.sql) + u')';
        // A sum can leave the range of an Oracle NUMBER as any addition can.
        return Expr{adds ? QStringLiteral("ora_checked(") + sql + u')' : sql,
                    type == ValueType::Bind || type == ValueType::Text ? ValueType::Unknown : type};
    }

    // Every other function parses its argument list first and then checks the count through
    // requireCount, whose failure message names the expected range.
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
        // nvl takes exactly 2 arguments and coalesce 2 to 64; the result type is that of the first
        // argument not typed Null.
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
        // Results sit at arguments 2, 4 and so on, plus the default as last argument when the
        // count is even: decode(x, 1, 'a', 2, 'b', 'c') has six arguments and results 'a', 'b' and
        // 'c'. The call is Text only when every result is Text or Null.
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
        // A one-argument to_date is refused with its own message before the count check.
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
        // The result keeps a Date or Number type of the first argument and is Unknown otherwise.
        const ValueType first = args.first().type;
        return call(QStringLiteral("ora_trunc"),
                    first == ValueType::Date || first == ValueType::Number ? first : ValueType::Unknown);
    }
    if (f == QLatin1String("round")) {
        requireCount(1, 2);
        if (args.first().type == ValueType::Date)
            fail(QStringLiteral("round of a date"));
        // Every argument of round passes through numeric(), and the plain round function is
        // called.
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
        // More than two arguments get their own message; fewer than two fail in requireCount.
        if (n > 2)
            fail(QStringLiteral("instr with more than two arguments"));
        requireCount(2, 2);
        return call(QStringLiteral("instr"), ValueType::Number);
    }
    if (f == QLatin1String("abs")) {
        requireCount(1, 1);
        return Expr{QStringLiteral("abs(") + numeric(args.first()).sql + u')', ValueType::Number};
    }
    // sysdate is accepted only without parentheses, and any name not handled above is an unknown
    // function.
    if (f == QLatin1String("sysdate"))
        fail(QStringLiteral("sysdate with parentheses"));
    fail(QStringLiteral("unknown function %1()").arg(name));
}

} // namespace zef::sqldialect
