// The FROM clause of the Oracle translator: joins, subqueries in FROM, dual,
// and tables over the database link (t@kelto reads kelto.t, the attached file).

#include "sqldialect/OracleTranslator.h"

namespace zef::sqldialect {

QList<OracleTranslator::FromItem> OracleTranslator::fromClause()
{
    QList<FromItem> items;
    items << tableReference(true);
    for (;;) {
        if (acceptSymbol(",")) {
            items << tableReference(true);
            continue;
        }
        // An empty result means no join keyword that commonJoin handles follows. RIGHT, FULL and
        // NATURAL joins are then refused through fail, CROSS JOIN is read as two words, and
        // anything else ends the clause.
        QString join = commonJoin();
        if (join.isEmpty()) {
            if (peek().isWord("right") || peek().isWord("full") || peek().isWord("natural"))
                fail(QStringLiteral("%1 JOIN").arg(peek().text.toUpper()));
            if (!peek().isWord("cross") || !peek(1).isWord("join"))
                break;
            take();
            take();
            join = QStringLiteral("CROSS JOIN");
        }
        FromItem item = tableReference(true);
        item.sql = join + u' ' + item.sql;
        // Every join other than CROSS JOIN needs ON with a predicate or USING with a parenthesised
        // column list.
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
        // The joined item and the one before it are both marked joined; only the item introduced
        // by a join keyword is marked viaJoin.
        item.joined = true;
        item.viaJoin = true;
        items.last().joined = true;
        items << item;
    }
    return items;
}

QString OracleTranslator::tableName(QString *exposedName)
{
    const SqlToken name = take();
    // Non-words, reserved words and schema-qualified names are refused, and @ accepts only the
    // kelto link.
    if (name.type != SqlToken::Type::Word || isReserved(name) || isOracleReservedWord(name))
        fail(QStringLiteral("table name \"%1\"").arg(name.text));
    if (peek().isSymbol("."))
        fail(QStringLiteral("schema-qualified table %1.%2").arg(name.text, peek(1).text));
    const QString table = identifier(name);
    if (acceptSymbol("@")) {
        const SqlToken link = take();
        if (!link.isWord("kelto"))
            fail(QStringLiteral("database link @%1").arg(link.text));
        *exposedName = table;
        // dual becomes a one-row subquery with column dummy, also over the link, while the exposed
        // name stays the bare table name.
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
    // AS before an alias is refused; any following non-reserved word or quoted name is taken as
    // the alias.
    if (allowAlias && ((peek().type == SqlToken::Type::Word && !isReserved(peek())) ||
                       peek().type == SqlToken::Type::QuotedName)) {
        item.exposedName = identifier(take());
        aliased = true;
    }
    // Subqueries, including dual since its source starts with '(', are always written with AS and
    // a name; unnamed ones get a name built from m_pos. For example, "dual" gives "(SELECT 'X' AS
    // dummy) AS dual".
    const bool aliasNeeded = item.source.startsWith(u'(') || aliased;
    if (item.exposedName.isEmpty()) {
        item.exposedName = QStringLiteral("subquery%1").arg(m_pos);
    }
    item.sql = aliasNeeded ? item.source + QStringLiteral(" AS ") + item.exposedName : item.source;
    return item;
}

} // namespace zef::sqldialect
