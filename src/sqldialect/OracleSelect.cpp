// The query of the Oracle translator: compound queries, the query block with
// its select list, grouping and order, and rownum, which SQLite lacks: a
// top-level condition on it becomes a LIMIT on the rows that pass WHERE.

#include "sqldialect/OracleTranslator.h"

namespace zef::sqldialect {

QString OracleTranslator::columnAlias()
{
    // A reserved word after a select item means the list ended where FROM was expected, so
    // Oracle's ORA-00923 is raised instead of taking the word as an alias.
    if (isOracleReservedWord(peek()))
        oracleError("ORA-00923: FROM keyword not found where expected");
    return identifier(take());
}

QString OracleTranslator::selectStatement(QList<bool> *dateItems)
{
    // The guard is held for the whole statement, compound members included.
    const NestingGuard nesting(*this);
    QStringList parts;
    bool blockOrderBy = false;
    int members = 0;
    // Look ahead once: is this a compound? Members must know so that a LIMIT stays inside them.
    bool compound = false;
    {
        // The scan only reads ahead and leaves m_pos unchanged. A closing parenthesis below depth
        // 0 ends the enclosing subquery, so a UNION after it, or one nested in a deeper subquery,
        // does not make this query compound.
        int depth = 0;
        for (int i = m_pos; i < m_tokens.size(); ++i) {
            const SqlToken &t = m_tokens.at(i);
            if (t.isSymbol("("))
                ++depth;
            else if (t.isSymbol(")") && --depth < 0)
                break;
            else if (depth == 0 && (t.isWord("union") || t.isWord("minus") || t.isWord("intersect"))) {
                compound = true;
                break;
            }
        }
    }
    for (;;) {
        // Each member must begin with SELECT.
        if (peek().isSymbol("("))
            fail(QStringLiteral("parenthesised query as a member of UNION"));
        QList<bool> memberDates;
        // compound is passed both as compoundMember, which wraps a rownum LIMIT in a subquery, and
        // as compound, which leaves ORDER BY to the whole statement.
        parts << queryBlock(compound, &blockOrderBy, compound, &memberDates);
        // A column of a compound query is a date when any member gives a date there.
        if (dateItems) {
            // Flags are ORed by position. Members giving [false, true] and [true, false] yield
            // [true, true]; extra columns are appended.
            for (int i = 0; i < memberDates.size(); ++i) {
                if (i < dateItems->size())
                    (*dateItems)[i] = dateItems->at(i) || memberDates.at(i);
                else
                    dateItems->append(memberDates.at(i));
            }
        }
        ++members;
        if (acceptWord("union")) {
            parts << (acceptWord("all") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION"));
        } else if (acceptWord("minus")) {
            parts << QStringLiteral("EXCEPT");
        } else if (acceptWord("intersect")) {
            parts << QStringLiteral("INTERSECT");
        } else {
            break;
        }
    }
    // An ORDER BY after the last member sorts the whole compound result.
    if (compound && peek().isWord("order"))
        parts << orderByClause();
    return parts.join(u' ');
}

QString OracleTranslator::queryBlock(bool compoundMember, bool *hasOrderBy, bool compound,
                                     QList<bool> *dateItems)
{
    expectWord("select");
    // Each block gets its own aggregate flag and column list, so subqueries parsed inside value()
    // do not mix theirs with this block's. The entry is popped before the text is built.
    m_blocks.append(BlockState());
    QString sql = QStringLiteral("SELECT ");
    bool distinct = false;
    // UNIQUE is read as DISTINCT. A plain ALL is accepted and dropped.
    if (acceptWord("distinct") || acceptWord("unique")) {
        distinct = true;
        sql += QStringLiteral("DISTINCT ");
    } else {
        acceptWord("all");
    }

    QStringList items;
    QList<QStringList> itemColumns; // per item: the columns it names outside aggregates
    bool star = false;
    do {
        // Once a star is seen, no more date flags are appended, because later items no longer have
        // known column positions.
        if (peek().isSymbol("*")) {
            take();
            items << QStringLiteral("*");
            star = true;
            continue;
        }
        if (peek().type == SqlToken::Type::Word && peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
            const SqlToken table = take();
            take();
            take();
            items << identifier(table) + QStringLiteral(".*");
            star = true;
            continue;
        }
        // Cleared per item, so each entry of itemColumns holds only that item's columns outside
        // aggregates.
        m_blocks.last().columnsOutsideAggregates.clear();
        const Expr value = this->value();
        itemColumns << m_blocks.last().columnsOutsideAggregates;
        if (!star)
            dateItems->append(value.type == ValueType::Date);
        QString item = value.sql;
        if (acceptWord("as")) {
            if (!isName(peek()))
                unexpected(QStringLiteral("a column alias"));
            item += QStringLiteral(" AS ") + columnAlias();
        } else if ((peek().type == SqlToken::Type::Word && !isReserved(peek())) ||
                   peek().type == SqlToken::Type::QuotedName) {
            item += QStringLiteral(" AS ") + columnAlias();
        }
        items << item;
    } while (acceptSymbol(","));
    sql += items.join(QStringLiteral(", "));
    // Read before FROM and WHERE are parsed, so only aggregates in the select list make the
    // single-group check apply.
    const bool itemAggregate = m_blocks.last().aggregate;

    if (!peek().isWord("from"))
        unexpected(QStringLiteral("FROM"));
    take();
    const QList<FromItem> from = fromClause();

    // -1 means no rownum condition was found.
    int rownumLimit = -1;
    QString where;
    if (acceptWord("where"))
        where = whereCondition(&rownumLimit);
    if (peek().isWord("connect") || peek().isWord("start"))
        fail(QStringLiteral("hierarchical query (CONNECT BY)"));

    QString tail;
    bool grouped = false;
    QSet<QString> groupColumns;
    if (acceptWord("group")) {
        expectWord("by");
        grouped = true;
        QStringList terms;
        do {
            m_blocks.last().columnsOutsideAggregates.clear();
            // Columns of every GROUP BY term are collected by name for checkGrouping.
            const Expr term = value();
            for (const QString &column : std::as_const(m_blocks.last().columnsOutsideAggregates))
                groupColumns.insert(column);
            // Oracle groups by a number as by any constant; SQLite would read
            // it as the position of a select-list item.
            terms << (term.literal && term.type == ValueType::Number
                          ? QStringLiteral("CAST(") + term.sql + QStringLiteral(" AS NUMERIC)")
                          : term.sql);
        } while (acceptSymbol(","));
        tail += QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", "));
    }
    // The select list is checked before HAVING is parsed.
    checkGrouping(itemColumns, grouped, groupColumns, itemAggregate);
    if (acceptWord("having")) {
        m_blocks.last().columnsOutsideAggregates.clear();
        tail += QStringLiteral(" HAVING ") + predicate().sql;
        // HAVING columns are checked only under GROUP BY; without it they are not checked.
        if (grouped)
            checkGrouping({m_blocks.last().columnsOutsideAggregates}, true, groupColumns, true);
    }
    bool ordered = false;
    // In a compound query ORDER BY is left to selectStatement.
    if (!compound && peek().isWord("order")) {
        ordered = true;
        *hasOrderBy = true;
        tail += u' ' + orderByClause();
    }
    if (peek().isWord("for"))
        fail(QStringLiteral("SELECT ... FOR UPDATE"));

    // Read after HAVING and ORDER BY, so aggregates there also force the limited-subquery form
    // below.
    const bool aggregate = m_blocks.last().aggregate;
    m_blocks.removeLast();

    QString fromText;
    // Join items follow after a space, as their text carries the JOIN; the other items are
    // separated by commas.
    for (int i = 0; i < from.size(); ++i) {
        if (i > 0)
            fromText += from.at(i).viaJoin ? QStringLiteral(" ") : QStringLiteral(", ");
        fromText += from.at(i).sql;
    }

    if (rownumLimit < 0) {
        return sql + QStringLiteral(" FROM ") + fromText +
               (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + tail;
    }
    const QString limit = QStringLiteral(" LIMIT %1").arg(rownumLimit);
    // With no grouping or ordering, WHERE rownum <= 10 AND x > 0 becomes WHERE x > 0 LIMIT 10.
    if (!aggregate && !grouped && !distinct && !ordered) {
        // Rows are numbered as they pass WHERE: a LIMIT on this very block counts the same rows.
        const QString plain = sql + QStringLiteral(" FROM ") + fromText +
                              (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + tail +
                              limit;
        // SQLite takes a LIMIT only after the last member of a compound, so a member with its own
        // limit is wrapped in a subquery.
        return compoundMember ? QStringLiteral("SELECT * FROM (") + plain + u')' : plain;
    }
    // Aggregates, DISTINCT and ORDER BY act after rownum: limit the source rows first.
    if (from.size() != 1 || from.first().joined)
        fail(QStringLiteral("rownum together with a join and GROUP BY, DISTINCT, ORDER BY or an aggregate"));
    // SELECT count(*) FROM t WHERE rownum <= 5 becomes SELECT count(*) FROM (SELECT * FROM t LIMIT
    // 5) AS t. The exposed name lets outer references to the table still resolve.
    const FromItem &only = from.first();
    const QString limited = QStringLiteral("(SELECT * FROM ") + only.sql +
                            (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + limit +
                            QStringLiteral(") AS ") + only.exposedName;
    return sql + QStringLiteral(" FROM ") + limited + tail;
}

void OracleTranslator::checkGrouping(const QList<QStringList> &itemColumns, bool grouped,
                                     const QSet<QString> &groupColumns, bool itemAggregate) const
{
    // A grouped (or aggregated) query gives one row per group: a column that is
    // neither grouped by nor inside an aggregate has no one value there. SQLite
    // would pick any row's value; Oracle refuses. Columns are matched by name,
    // so a column used only inside a grouped expression is let through.
    if (!grouped && !itemAggregate)
        return;
    // Columns are compared as name strings, so the same column written with another qualifier does
    // not match.
    for (const QStringList &columns : itemColumns) {
        for (const QString &column : columns) {
            if (!groupColumns.contains(column))
                oracleError(grouped ? "ORA-00979: not a GROUP BY expression"
                                    : "ORA-00937: not a single-group group function");
        }
    }
}

QString OracleTranslator::orderByClause()
{
    return orderBy([this] {
        // Each ORDER BY term is collated with ora_nls, so text sorts by the session's NLS sort.
        const Expr term = value();
        bool descending = false;
        if (acceptWord("desc"))
            descending = true;
        else
            acceptWord("asc");
        // Oracle puts NULLs last when ascending and first when descending, SQLite the other way round.
        bool nullsFirst = descending;
        // An explicit NULLS FIRST or LAST replaces the Oracle default chosen from the direction.
        if (acceptWord("nulls")) {
            if (acceptWord("first"))
                nullsFirst = true;
            else if (acceptWord("last"))
                nullsFirst = false;
            else
                unexpected(QStringLiteral("FIRST or LAST"));
        }
        return term.sql + QStringLiteral(" COLLATE ora_nls ") +
               (descending ? QStringLiteral("DESC") : QStringLiteral("ASC")) +
               (nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
    });
}

QString OracleTranslator::whereCondition(int *rownumLimit)
{
    // The condition is split at top-level AND. Rownum conjuncts are left out of the text and
    // folded into rownumLimit, so WHERE rownum <= 3 alone gives empty text and a limit of 3.
    QStringList conjuncts;
    for (;;) {
        // One AND operand is parsed when the tokens are not a rownum comparison.
        if (!rownumConjunct(rownumLimit))
            conjuncts << conditionOperand(negation()).sql;
        if (!acceptWord("and"))
            break;
    }
    QString sql =
        conjuncts.size() == 1
            ? conjuncts.first()
            : (conjuncts.isEmpty() ? QString() : u'(' + conjuncts.join(QStringLiteral(" AND ")) + u')');
    // Once a rownum limit has been found, any OR that follows fails.
    while (peek().isWord("or")) {
        take();
        // An OR beside rownum makes it no longer a plain condition on this block.
        if (*rownumLimit >= 0)
            fail(QStringLiteral("rownum inside an OR condition"));
        sql = u'(' + sql + QStringLiteral(" OR ") + conditionOperand(conjunction()).sql + u')';
    }
    return sql;
}

bool OracleTranslator::rownumConjunct(int *rownumLimit)
{
    // Only the plain three-token forms rownum op integer and integer op rownum are recognised
    // here.
    const SqlToken &a = peek();
    const SqlToken &op = peek(1);
    const SqlToken &b = peek(2);
    int limit = -1;
    // Only whole literals count: no dot, no exponent. toInt also fails on a number beyond int.
    auto integerValue = [](const SqlToken &t, bool *ok) {
        *ok = t.type == SqlToken::Type::Number && !t.text.contains(u'.') &&
              !t.text.contains(u'e', Qt::CaseInsensitive);
        return *ok ? t.text.toInt(ok) : 0;
    };
    bool ok = false;
    if (a.isWord("rownum") && op.type == SqlToken::Type::Symbol) {
        const int n = integerValue(b, &ok);
        if (!ok)
            fail(QStringLiteral("rownum compared with something other than a whole number"));
        // rownum = 1 gives 1, rownum <= n gives n, rownum < n gives n - 1, never below 0, so
        // rownum < 1 gives LIMIT 0. rownum = 2 is refused, since it never holds in Oracle.
        if (op.text == QLatin1String("=") && n == 1)
            limit = 1;
        else if (op.text == QLatin1String("<="))
            limit = qMax(n, 0);
        else if (op.text == QLatin1String("<"))
            limit = qMax(n - 1, 0);
        else
            fail(QStringLiteral("rownum%1%2 (never true in Oracle, or not a plain row limit)")
                     .arg(op.text, b.text));
    } else if (b.isWord("rownum") && op.type == SqlToken::Type::Symbol) {
        // The mirrored form: n >= rownum is read as rownum <= n.
        const int n = integerValue(a, &ok);
        // Any other form of rownum is left to the expression parser.
        if (!ok)
            return false; // primary() reports rownum in any other form
        if (op.text == QLatin1String("=") && n == 1)
            limit = 1;
        else if (op.text == QLatin1String(">="))
            limit = qMax(n, 0);
        else if (op.text == QLatin1String(">"))
            limit = qMax(n - 1, 0);
        else
            fail(QStringLiteral("%1%2rownum (never true in Oracle, or not a plain row limit)")
                     .arg(a.text, op.text));
    } else {
        return false;
    }
    const SqlToken &after = peek(3);
    // The comparison must end its conjunct: in rownum <= 5 + 1, or before an OR, the next token is
    // not in the list, so it fails.
    const bool topLevel = after.isWord("and") || after.isWord("group") || after.isWord("order") ||
                          after.isWord("union") || after.isWord("minus") || after.isWord("intersect") ||
                          after.isWord("having") || after.isSymbol(")") || after.type == SqlToken::Type::End;
    if (!topLevel)
        fail(QStringLiteral("rownum other than a top-level AND condition"));
    // The three tokens are consumed. Several rownum conditions keep the smallest limit: rownum <=
    // 10 AND rownum < 4 gives 3.
    m_pos += 3;
    *rownumLimit = *rownumLimit < 0 ? limit : qMin(*rownumLimit, limit);
    return true;
}

} // namespace zef::sqldialect
