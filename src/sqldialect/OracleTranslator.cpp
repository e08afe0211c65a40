#include "sqldialect/OracleTranslator.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace zef::sqldialect {

namespace {

const char *const kReservedWords[] = {
    "select",    "from",   "where",    "group",  "having", "order",     "union", "minus",
    "intersect", "and",    "or",       "not",    "in",     "is",        "null",  "like",
    "between",   "exists", "case",     "when",   "then",   "else",      "end",   "on",
    "join",      "inner",  "left",     "right",  "full",   "outer",     "cross", "natural",
    "using",     "as",     "distinct", "all",    "unique", "asc",       "desc",  "nulls",
    "into",      "values", "set",      "escape", "prior",  "connect",   "start", "with",
    "for",       "by",     "limit",    "offset", "fetch",  "returning", "any",   "some"};

// About a hundred levels of parentheses; the program's statements nest a few.
constexpr int kMaxNesting = 200;

QString keywordList(const QList<OracleToken> &tokens, int from, int count)
{
    QStringList words;
    for (int i = from; i < tokens.size() && i < from + count; ++i) {
        if (tokens.at(i).type == OracleToken::Type::End)
            break;
        words << tokens.at(i).text;
    }
    return words.join(u' ');
}

} // namespace

OracleTranslator::OracleTranslator(const QString &oracleSql, QSet<QString> dateColumns)
    : m_sql(oracleSql), m_tokens(tokenizeOracle(oracleSql)), m_dateColumns(std::move(dateColumns))
{
}

OracleTranslator::NestingGuard::NestingGuard(OracleTranslator &translator) : m_translator(translator)
{
    if (m_translator.m_nesting >= kMaxNesting)
        m_translator.fail(QStringLiteral("nesting deeper than %1 levels").arg(kMaxNesting / 2));
    ++m_translator.m_nesting;
}

// ---- token cursor -------------------------------------------------------

const OracleToken &OracleTranslator::peek(int ahead) const
{
    const int index = qMin(m_pos + ahead, int(m_tokens.size()) - 1);
    return m_tokens.at(index);
}

OracleToken OracleTranslator::take()
{
    const OracleToken token = peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return token;
}

bool OracleTranslator::acceptWord(const char *keyword)
{
    if (!peek().isWord(keyword))
        return false;
    take();
    return true;
}

bool OracleTranslator::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    take();
    return true;
}

void OracleTranslator::expectWord(const char *keyword)
{
    if (!acceptWord(keyword))
        unexpected(QString::fromLatin1(keyword).toUpper());
}

void OracleTranslator::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        unexpected(QStringLiteral("'%1'").arg(QLatin1String(symbol)));
}

bool OracleTranslator::isReserved(const OracleToken &token) const
{
    if (token.type != OracleToken::Type::Word)
        return false;
    for (const char *word : kReservedWords) {
        if (token.isWord(word))
            return true;
    }
    return false;
}

bool OracleTranslator::atClauseEnd() const
{
    const OracleToken &t = peek();
    return t.type == OracleToken::Type::End || t.isSymbol(")") || t.isSymbol(";");
}

void OracleTranslator::fail(const QString &what) const
{
    throw SqlDialectError(
        QStringLiteral("Oracle SQL not supported on the embedded database: %1 (near \"%2\") in: %3")
            .arg(what, keywordList(m_tokens, m_pos, 4), m_sql.simplified()));
}

void OracleTranslator::oracleError(const char *error) const
{
    throw SqlDialectError(
        QStringLiteral("%1 (near \"%2\") in: %3")
            .arg(QLatin1String(error), keywordList(m_tokens, m_pos, 4), m_sql.simplified()));
}

void OracleTranslator::unexpected(const QString &expected) const
{
    const OracleToken &t = peek();
    const QString found = t.type == OracleToken::Type::End ? QStringLiteral("the end of the statement")
                                                           : QStringLiteral("\"%1\"").arg(t.text);
    fail(QStringLiteral("expected %1 but found %2").arg(expected, found));
}

// ---- statements ---------------------------------------------------------

OracleTranslation OracleTranslator::translate()
{
    OracleTranslation result;
    const OracleToken &first = peek();
    if (first.isWord("alter"))
        return alterSession();
    if (first.isWord("begin"))
        return callBlock();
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
    } else if (first.type == OracleToken::Type::End) {
        fail(QStringLiteral("empty statement"));
    } else {
        fail(QStringLiteral("statement \"%1\"").arg(first.text));
    }
    if (peek().isSymbol(";"))
        fail(QStringLiteral("';' after the statement"));
    if (peek().type != OracleToken::Type::End)
        unexpected(QStringLiteral("the end of the statement"));
    return result;
}

OracleTranslation OracleTranslator::alterSession()
{
    expectWord("alter");
    expectWord("session");
    expectWord("set");
    if (!peek().isWord("nls_sort"))
        fail(QStringLiteral("ALTER SESSION other than NLS_SORT"));
    take();
    expectSymbol("=");
    const OracleToken value = take();
    if (value.type != OracleToken::Type::Word && value.type != OracleToken::Type::String)
        unexpected(QStringLiteral("a sort name"));
    const QString sort = value.text.toUpper();
    static const QStringList known = {QStringLiteral("BINARY"), QStringLiteral("XCZECH"),
                                      QStringLiteral("CZECH"), QStringLiteral("XSLOVAK"),
                                      QStringLiteral("SLOVAK")};
    if (!known.contains(sort))
        fail(QStringLiteral("NLS_SORT=%1").arg(value.text));
    if (peek().type != OracleToken::Type::End)
        unexpected(QStringLiteral("the end of the statement"));
    OracleTranslation result;
    result.kind = OracleTranslation::Kind::SetNlsSort;
    result.nlsSort = sort;
    return result;
}

OracleTranslation OracleTranslator::callBlock()
{
    expectWord("begin");
    const OracleToken &package = peek();
    if (package.type != OracleToken::Type::Word || !peek(1).isSymbol("."))
        fail(QStringLiteral("anonymous block other than one package routine call"));
    m_blocks.append(BlockState());
    const Expr call = primary();
    m_blocks.removeLast();
    if (!call.sql.startsWith(u'"'))
        fail(QStringLiteral("anonymous block other than one package routine call"));
    expectSymbol(";");
    if (!peek().isWord("end"))
        fail(QStringLiteral("anonymous block with more than one call"));
    take();
    expectSymbol(";");
    if (peek().type != OracleToken::Type::End)
        unexpected(QStringLiteral("the end of the block"));
    OracleTranslation result;
    result.kind = OracleTranslation::Kind::Call;
    result.sql = QStringLiteral("SELECT ") + call.sql;
    return result;
}

QString OracleTranslator::selectStatement(QList<bool> *dateItems)
{
    const NestingGuard nesting(*this);
    QStringList parts;
    bool blockOrderBy = false;
    int members = 0;
    // Look ahead once: is this a compound? Members must know so that a LIMIT stays inside them.
    bool compound = false;
    {
        int depth = 0;
        for (int i = m_pos; i < m_tokens.size(); ++i) {
            const OracleToken &t = m_tokens.at(i);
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
        if (peek().isSymbol("("))
            fail(QStringLiteral("parenthesised query as a member of UNION"));
        QList<bool> memberDates;
        parts << queryBlock(compound, &blockOrderBy, compound, &memberDates);
        // A column of a compound query is a date when any member gives a date there.
        if (dateItems) {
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
    if (compound && peek().isWord("order"))
        parts << orderByClause();
    return parts.join(u' ');
}

QString OracleTranslator::queryBlock(bool compoundMember, bool *hasOrderBy, bool compound,
                                     QList<bool> *dateItems)
{
    expectWord("select");
    m_blocks.append(BlockState());
    QString sql = QStringLiteral("SELECT ");
    bool distinct = false;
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
        if (peek().isSymbol("*")) {
            take();
            items << QStringLiteral("*");
            star = true;
            continue;
        }
        if (peek().type == OracleToken::Type::Word && peek(1).isSymbol(".") && peek(2).isSymbol("*")) {
            const OracleToken table = take();
            take();
            take();
            items << identifier(table) + QStringLiteral(".*");
            star = true;
            continue;
        }
        m_blocks.last().columnsOutsideAggregates.clear();
        const Expr value = this->value();
        itemColumns << m_blocks.last().columnsOutsideAggregates;
        if (!star)
            dateItems->append(value.type == ValueType::Date);
        QString item = value.sql;
        if (acceptWord("as")) {
            const OracleToken alias = take();
            if (alias.type != OracleToken::Type::Word && alias.type != OracleToken::Type::QuotedName)
                unexpected(QStringLiteral("a column alias"));
            item += QStringLiteral(" AS ") + identifier(alias);
        } else if ((peek().type == OracleToken::Type::Word && !isReserved(peek())) ||
                   peek().type == OracleToken::Type::QuotedName) {
            item += QStringLiteral(" AS ") + identifier(take());
        }
        items << item;
    } while (acceptSymbol(","));
    sql += items.join(QStringLiteral(", "));
    const bool itemAggregate = m_blocks.last().aggregate;

    if (!peek().isWord("from"))
        unexpected(QStringLiteral("FROM"));
    take();
    const QList<FromItem> from = fromClause();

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
    checkGrouping(itemColumns, grouped, groupColumns, itemAggregate);
    if (acceptWord("having")) {
        m_blocks.last().columnsOutsideAggregates.clear();
        tail += QStringLiteral(" HAVING ") + predicate().sql;
        if (grouped)
            checkGrouping({m_blocks.last().columnsOutsideAggregates}, true, groupColumns, true);
    }
    bool ordered = false;
    if (!compound && peek().isWord("order")) {
        ordered = true;
        *hasOrderBy = true;
        tail += u' ' + orderByClause();
    }
    if (peek().isWord("for"))
        fail(QStringLiteral("SELECT ... FOR UPDATE"));

    const bool aggregate = m_blocks.last().aggregate;
    m_blocks.removeLast();

    QString fromText;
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
    if (!aggregate && !grouped && !distinct && !ordered) {
        // Rows are numbered as they pass WHERE: a LIMIT on this very block counts the same rows.
        const QString plain = sql + QStringLiteral(" FROM ") + fromText +
                              (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) + tail +
                              limit;
        return compoundMember ? QStringLiteral("SELECT * FROM (") + plain + u')' : plain;
    }
    // Aggregates, DISTINCT and ORDER BY act after rownum: limit the source rows first.
    if (from.size() != 1 || from.first().joined)
        fail(QStringLiteral("rownum together with a join and GROUP BY, DISTINCT, ORDER BY or an aggregate"));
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
    expectWord("order");
    expectWord("by");
    QStringList terms;
    do {
        const Expr term = value();
        bool descending = false;
        if (acceptWord("desc"))
            descending = true;
        else
            acceptWord("asc");
        // Oracle puts NULLs last when ascending and first when descending, SQLite the other way round.
        bool nullsFirst = descending;
        if (acceptWord("nulls")) {
            if (acceptWord("first"))
                nullsFirst = true;
            else if (acceptWord("last"))
                nullsFirst = false;
            else
                unexpected(QStringLiteral("FIRST or LAST"));
        }
        terms << term.sql + QStringLiteral(" COLLATE ora_nls ") +
                     (descending ? QStringLiteral("DESC") : QStringLiteral("ASC")) +
                     (nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
    } while (acceptSymbol(","));
    return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
}

QList<OracleTranslator::FromItem> OracleTranslator::fromClause()
{
    QList<FromItem> items;
    items << tableReference(true);
    for (;;) {
        if (acceptSymbol(",")) {
            items << tableReference(true);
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
        } else if (peek().isWord("cross") && peek(1).isWord("join")) {
            take();
            take();
            join = QStringLiteral("CROSS JOIN");
        } else if (peek().isWord("right") || peek().isWord("full") || peek().isWord("natural")) {
            fail(QStringLiteral("%1 JOIN").arg(peek().text.toUpper()));
        } else {
            break;
        }
        FromItem item = tableReference(true);
        item.sql = join + u' ' + item.sql;
        if (join != QLatin1String("CROSS JOIN")) {
            if (acceptWord("on")) {
                item.sql += QStringLiteral(" ON ") + predicate().sql;
            } else if (acceptWord("using")) {
                expectSymbol("(");
                QStringList columns;
                do {
                    columns << identifier(take());
                } while (acceptSymbol(","));
                expectSymbol(")");
                item.sql += QStringLiteral(" USING (") + columns.join(QStringLiteral(", ")) + u')';
            } else {
                unexpected(QStringLiteral("ON"));
            }
        }
        item.joined = true;
        item.viaJoin = true;
        items.last().joined = true;
        items << item;
    }
    return items;
}

QString OracleTranslator::tableName(QString *exposedName)
{
    const OracleToken name = take();
    if (name.type != OracleToken::Type::Word || isReserved(name))
        fail(QStringLiteral("table name \"%1\"").arg(name.text));
    if (peek().isSymbol("."))
        fail(QStringLiteral("schema-qualified table %1.%2").arg(name.text, peek(1).text));
    const QString table = identifier(name);
    if (acceptSymbol("@")) {
        const OracleToken link = take();
        if (!link.isWord("kelto"))
            fail(QStringLiteral("database link @%1").arg(link.text));
        *exposedName = table;
        return name.isWord("dual") ? QStringLiteral("(SELECT 'X' AS dummy)")
                                   : QStringLiteral("kelto.") + table;
    }
    *exposedName = table;
    return name.isWord("dual") ? QStringLiteral("(SELECT 'X' AS dummy)") : table;
}

OracleTranslator::FromItem OracleTranslator::tableReference(bool allowAlias)
{
    FromItem item;
    if (acceptSymbol("(")) {
        if (!peek().isWord("select"))
            fail(QStringLiteral("parenthesised join"));
        item.source = u'(' + selectStatement() + u')';
        expectSymbol(")");
        item.exposedName = QString();
    } else {
        item.source = tableName(&item.exposedName);
    }
    if (peek().isWord("as"))
        fail(QStringLiteral("AS before a table alias"));
    bool aliased = false;
    if (allowAlias && ((peek().type == OracleToken::Type::Word && !isReserved(peek())) ||
                       peek().type == OracleToken::Type::QuotedName)) {
        item.exposedName = identifier(take());
        aliased = true;
    }
    const bool aliasNeeded = item.source.startsWith(u'(') || aliased;
    if (item.exposedName.isEmpty()) {
        item.exposedName = QStringLiteral("subquery%1").arg(m_pos);
    }
    item.sql = aliasNeeded ? item.source + QStringLiteral(" AS ") + item.exposedName : item.source;
    return item;
}

QString OracleTranslator::whereCondition(int *rownumLimit)
{
    QStringList conjuncts;
    for (;;) {
        if (!rownumConjunct(rownumLimit))
            conjuncts << conditionOperand(negation()).sql;
        if (!acceptWord("and"))
            break;
    }
    QString sql =
        conjuncts.size() == 1
            ? conjuncts.first()
            : (conjuncts.isEmpty() ? QString() : u'(' + conjuncts.join(QStringLiteral(" AND ")) + u')');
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
    const OracleToken &a = peek();
    const OracleToken &op = peek(1);
    const OracleToken &b = peek(2);
    int limit = -1;
    auto integerValue = [](const OracleToken &t, bool *ok) {
        *ok = t.type == OracleToken::Type::Number && !t.text.contains(u'.') &&
              !t.text.contains(u'e', Qt::CaseInsensitive);
        return *ok ? t.text.toInt(ok) : 0;
    };
    bool ok = false;
    if (a.isWord("rownum") && op.type == OracleToken::Type::Symbol) {
        const int n = integerValue(b, &ok);
        if (!ok)
            fail(QStringLiteral("rownum compared with something other than a whole number"));
        if (op.text == QLatin1String("=") && n == 1)
            limit = 1;
        else if (op.text == QLatin1String("<="))
            limit = qMax(n, 0);
        else if (op.text == QLatin1String("<"))
            limit = qMax(n - 1, 0);
        else
            fail(QStringLiteral("rownum%1%2 (never true in Oracle, or not a plain row limit)")
                     .arg(op.text, b.text));
    } else if (b.isWord("rownum") && op.type == OracleToken::Type::Symbol) {
        const int n = integerValue(a, &ok);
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
    const OracleToken &after = peek(3);
    const bool topLevel = after.isWord("and") || after.isWord("group") || after.isWord("order") ||
                          after.isWord("union") || after.isWord("minus") || after.isWord("intersect") ||
                          after.isWord("having") || after.isSymbol(")") ||
                          after.type == OracleToken::Type::End;
    if (!topLevel)
        fail(QStringLiteral("rownum other than a top-level AND condition"));
    m_pos += 3;
    *rownumLimit = *rownumLimit < 0 ? limit : qMin(*rownumLimit, limit);
    return true;
}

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
            const OracleToken column = take();
            if (column.type != OracleToken::Type::Word && column.type != OracleToken::Type::QuotedName)
                unexpected(QStringLiteral("a column name"));
            columns << identifier(column);
        } while (acceptSymbol(","));
        expectSymbol(")");
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
    }
    if (acceptWord("values")) {
        expectSymbol("(");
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
    if (peek().type == OracleToken::Type::Word && !isReserved(peek()))
        sql += QStringLiteral(" AS ") + identifier(take());
    expectWord("set");
    m_blocks.append(BlockState());
    QStringList assignments;
    do {
        if (peek().isSymbol("("))
            fail(QStringLiteral("UPDATE SET (columns) = (subquery)"));
        const OracleToken column = take();
        if (column.type != OracleToken::Type::Word && column.type != OracleToken::Type::QuotedName)
            unexpected(QStringLiteral("a column name"));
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
    acceptWord("from");
    QString exposed;
    const QString table = tableName(&exposed);
    if (table.startsWith(u'('))
        fail(QStringLiteral("DELETE from dual"));
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (peek().type == OracleToken::Type::Word && !isReserved(peek()))
        sql += QStringLiteral(" AS ") + identifier(take());
    m_blocks.append(BlockState());
    if (acceptWord("where"))
        sql += QStringLiteral(" WHERE ") + predicate().sql;
    m_blocks.removeLast();
    return sql;
}

// ---- public entry points ------------------------------------------------

namespace {

struct TranslatorSettings {
    QMutex mutex;
    QSet<QString> dateColumns{QStringLiteral("datum")};
    QHash<QString, OracleTranslation> cache;
};

TranslatorSettings &settings()
{
    static TranslatorSettings instance;
    return instance;
}

QStringList bindNamesOf(const QList<OracleToken> &tokens)
{
    QStringList names;
    for (const OracleToken &t : tokens) {
        if (t.type == OracleToken::Type::Bind)
            names << t.text;
    }
    return names;
}

} // namespace

void setDateColumns(const QStringList &names)
{
    TranslatorSettings &s = settings();
    QMutexLocker lock(&s.mutex);
    s.dateColumns.clear();
    for (const QString &name : names)
        s.dateColumns.insert(name.toLower());
    s.cache.clear();
}

QStringList dateColumns()
{
    TranslatorSettings &s = settings();
    QMutexLocker lock(&s.mutex);
    QStringList names(s.dateColumns.begin(), s.dateColumns.end());
    names.sort();
    return names;
}

OracleTranslation translateOracle(const QString &oracleSql)
{
    TranslatorSettings &s = settings();
    QSet<QString> dates;
    {
        QMutexLocker lock(&s.mutex);
        const auto cached = s.cache.constFind(oracleSql);
        if (cached != s.cache.constEnd())
            return *cached;
        dates = s.dateColumns;
    }
    const QList<OracleToken> input = tokenizeOracle(oracleSql);
    OracleTranslator translator(oracleSql, dates);
    OracleTranslation result = translator.translate();
    result.bindNames = bindNamesOf(input);
    // Binds are matched by name, but the caller may bind by position: the order must survive.
    if (bindNamesOf(tokenizeOracle(result.sql)) != result.bindNames)
        throw SqlDialectError(
            QStringLiteral("Oracle SQL translation changed the order of the bind variables: %1")
                .arg(oracleSql));
    QMutexLocker lock(&s.mutex);
    if (s.cache.size() > 4000)
        s.cache.clear();
    s.cache.insert(oracleSql, result);
    return result;
}

} // namespace zef::sqldialect
