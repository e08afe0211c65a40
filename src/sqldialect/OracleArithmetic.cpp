// Chains of the Oracle translator: a + b - c || d and a * b / c. Oracle
// evaluates them left to right; the translated text wraps everything before
// each operator, so it is built in time linear in the chain's length.

#include "sqldialect/NestedText.h"
#include "sqldialect/OracleTranslator.h"

namespace zef::sqldialect {

namespace {

// Runs up to this length are written left to right, as Oracle evaluates them.
// A longer run is split in halves: SQLite refuses expressions nested deeper
// than 1000 levels (and parentheses deeper than about 100), and a sum of
// thousands of terms must still run. Only the rounding of floating-point
// terms can tell the order apart.
constexpr qsizetype kLeftToRightRun = 16;

struct RunOperand {
    QString sql;
    bool minus = false; // subtracted (only in a run of + and -)
};

// Writes operands [from, to) of a run as one expression whose value is their
// sum (signs taken relative to operand `from`) or product. Operand 0 is what
// came before the run: it is not written, its place is returned in *firstAt.
void writeRun(QString &out, const QList<RunOperand> &run, qsizetype from, qsizetype to, const QString &same,
              const QString &opposite, qsizetype *firstAt)
{
    auto op = [&](qsizetype i) -> const QString & {
        return run.at(i).minus == run.at(from).minus ? same : opposite;
    };
    const qsizetype count = to - from;
    if (count <= kLeftToRightRun) {
        out += QString(count - 1, u'(');
        if (from == 0)
            *firstAt = out.size();
        else
            out += run.at(from).sql;
        for (qsizetype i = from + 1; i < to; ++i) {
            out += op(i);
            out += run.at(i).sql;
            out += u')';
        }
        return;
    }
    const qsizetype middle = from + count / 2;
    out += u'(';
    writeRun(out, run, from, middle, same, opposite, firstAt);
    out += op(middle);
    writeRun(out, run, middle, to, same, opposite, firstAt);
    out += u')';
}

// Wraps the text so far as operand 0 of the run.
void wrapRun(NestedText &text, const QList<RunOperand> &run, const QString &same, const QString &opposite)
{
    QString written;
    qsizetype firstAt = 0;
    writeRun(written, run, 0, run.size(), same, opposite, &firstAt);
    text.wrap(written.left(firstAt), written.mid(firstAt));
}

// A result beyond the range of Oracle's NUMBER is ORA-01426, as in Oracle;
// SQLite would go on with infinity and store it.
void wrapChecked(NestedText &text)
{
    text.wrap(QStringLiteral("ora_checked("), QStringLiteral(")"));
}

} // namespace

Expr OracleTranslator::additiveChain(const Expr &first, const QList<ChainStep> &steps)
{
    NestedText text(valueOperand(first).sql);
    ValueType type = first.type;
    for (qsizetype i = 0; i < steps.size();) {
        const ChainStep &step = steps.at(i);
        valueOperand(step.operand);
        if (step.op == QLatin1String("||")) {
            // One ora_concat for a run of ||: NULL counts as ''.
            QString close;
            for (; i < steps.size() && steps.at(i).op == QLatin1String("||"); ++i)
                close += QStringLiteral(", ") + valueOperand(steps.at(i).operand).sql;
            text.wrap(QStringLiteral("ora_concat("), close + u')');
            type = ValueType::Text;
            continue;
        }
        const bool leftDate = type == ValueType::Date;
        const bool rightDate = step.operand.type == ValueType::Date;
        if (leftDate || rightDate) {
            const QString close = QStringLiteral(", ") + step.operand.sql + u')';
            if (step.op == QLatin1String("+")) {
                if (leftDate && rightDate)
                    fail(QStringLiteral("date plus date"));
                text.wrap(QStringLiteral("ora_date_add("), close);
                type = ValueType::Date;
            } else {
                // A date less days is a date, a date less a date a number of days.
                text.wrap(QStringLiteral("ora_date_sub("), close);
                if (rightDate)
                    type = ValueType::Number;
                else if (step.operand.type == ValueType::Number || step.operand.type == ValueType::Bind ||
                         step.operand.type == ValueType::Text)
                    type = ValueType::Date;
                else
                    type = ValueType::Unknown;
            }
            ++i;
            continue;
        }
        // A run of + and - between numbers, up to the next || or date.
        if (type == ValueType::Text || type == ValueType::Bind)
            text.wrap(QStringLiteral("ora_num("), QStringLiteral(")"));
        QList<RunOperand> run{RunOperand{}};
        for (; i < steps.size(); ++i) {
            const ChainStep &next = steps.at(i);
            if (next.op == QLatin1String("||") || next.operand.type == ValueType::Date)
                break;
            run << RunOperand{numeric(next.operand).sql, next.op == QLatin1String("-")};
        }
        wrapRun(text, run, QStringLiteral(" + "), QStringLiteral(" - "));
        wrapChecked(text);
        type = ValueType::Number;
    }
    return Expr{text.take(), type};
}

Expr OracleTranslator::multiplicativeChain(const Expr &first, const QList<ChainStep> &steps)
{
    NestedText text(valueOperand(first).sql);
    ValueType type = first.type;
    for (qsizetype i = 0; i < steps.size();) {
        const ChainStep &step = steps.at(i);
        const bool date = type == ValueType::Date || valueOperand(step.operand).type == ValueType::Date;
        if (step.op == QLatin1String("/")) {
            if (date)
                fail(QStringLiteral("division of a date"));
            // ora_div: real division, and ORA-01476 for a divisor of zero.
            text.wrap(QStringLiteral("ora_div("), QStringLiteral(", ") + step.operand.sql + u')');
            type = ValueType::Number;
            ++i;
            continue;
        }
        if (date)
            fail(QStringLiteral("multiplication of a date"));
        if (type == ValueType::Text || type == ValueType::Bind)
            text.wrap(QStringLiteral("ora_num("), QStringLiteral(")"));
        QList<RunOperand> run{RunOperand{}};
        for (; i < steps.size() && steps.at(i).op == QLatin1String("*"); ++i) {
            if (valueOperand(steps.at(i).operand).type == ValueType::Date)
                fail(QStringLiteral("multiplication of a date"));
            run << RunOperand{numeric(steps.at(i).operand).sql};
        }
        wrapRun(text, run, QStringLiteral(" * "), QStringLiteral(" * "));
        wrapChecked(text);
        type = ValueType::Number;
    }
    return Expr{text.take(), type};
}

} // namespace zef::sqldialect
