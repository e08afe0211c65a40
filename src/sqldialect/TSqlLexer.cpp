/*
 * Turns T-SQL text into typed tokens in one left-to-right pass, and each token keeps its start
 * offset for messages. Whitespace and both comment forms are skipped. Literals and quoted names
 * are unescaped by readDelimited, and anything outside the handled forms throws through fail. A
 * returned list always ends with an End token at the text's length.
 */
#include "sqldialect/TSqlLexer.h"

#include "sqldialect/SqlDialectError.h"

namespace zef::sqldialect {

// Only Word tokens can match, so [select] or 'select' is never taken for the keyword. The case of
// the written word does not count.
bool TSqlToken::isWord(const char *keyword) const
{
    return type == Type::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool TSqlToken::isSymbol(const char *symbol) const
{
    return type == Type::Symbol && text == QLatin1String(symbol);
}

namespace {

// QChar::isLetter accepts any Unicode letter. A digit never starts a name, which leaves a leading
// digit to the number branch.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

[[noreturn]] void fail(const QString &what, int position)
{
    throw SqlDialectError(QStringLiteral("T-SQL: %1 at position %2").arg(what).arg(position + 1));
}

// A delimited text ('..', [..] or ".."): the closing delimiter doubled stands for itself.
int readDelimited(const QString &sql, int from, QChar close, QString *value, const QString &what)
{
    // from is the first character after the opening delimiter, so from - 1 points the error at
    // that delimiter. On success the result is the offset just past the closing delimiter.
    const int n = int(sql.size());
    int i = from;
    for (;;) {
        if (i >= n)
            fail(QStringLiteral("unterminated %1").arg(what), from - 1);
        if (sql.at(i) == close) {
            // A doubled delimiter adds one copy and reading goes on: 'it''s' gives it's. A single
            // delimiter ends the text.
            if (i + 1 < n && sql.at(i + 1) == close) {
                *value += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        *value += sql.at(i++);
    }
}

} // namespace

QList<TSqlToken> tokenizeTSql(const QString &sql)
{
    QList<TSqlToken> tokens;
    const int n = int(sql.size());
    int i = 0;
    auto push = [&](TSqlToken::Type type, const QString &text, int start) {
        tokens.append(TSqlToken{type, text, start});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const int start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0)
                fail(QStringLiteral("unterminated comment"), start);
            i = close + 2;
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && sql.at(i + 1) == u'\'')) {
            QString value;
            i = readDelimited(sql, c == u'\'' ? i + 1 : i + 2, u'\'', &value, QStringLiteral("text literal"));
            push(TSqlToken::Type::String, value, start);
        } else if (c == u'[' || c == u'"') {
            QString value;
            i = readDelimited(sql, i + 1, c == u'[' ? u']' : u'"', &value, QStringLiteral("quoted name"));
            if (value.isEmpty())
                fail(QStringLiteral("empty quoted name"), start);
            push(TSqlToken::Type::QuotedName, value, start);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql.at(i + 1).isDigit())) {
            while (i < n && sql.at(i).isDigit())
                ++i;
            if (i < n && sql.at(i) == u'.') {
                ++i;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            // The message includes the offending character: 12ab reports "12a", and 1e5 fails the
            // same way.
            if (i < n && isNamePart(sql.at(i)))
                fail(QStringLiteral("malformed number \"%1\"").arg(sql.mid(start, i - start + 1)), start);
            push(TSqlToken::Type::Number, sql.mid(start, i - start), start);
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(sql.at(i)))
                ++i;
            if (i < n && (sql.at(i) == u'$' || sql.at(i) == u'#' || sql.at(i) == u'@'))
                fail(QStringLiteral("'%1' inside the name \"%2\"")
                         .arg(sql.at(i))
                         .arg(sql.mid(start, i - start)),
                     i);
            push(TSqlToken::Type::Word, sql.mid(start, i - start), start);
        } else if (c == u':') {
            ++i;
            while (i < n && isNamePart(sql.at(i)))
                ++i;
            if (i == start + 1)
                fail(QStringLiteral("':' without a bind name"), start);
            push(TSqlToken::Type::Bind, sql.mid(start + 1, i - start - 1), start);
        } else if (c == u'@') {
            // Variables are always refused. The scan only gathers the full name, @@ forms
            // included, for the message.
            int end = i + 1;
            while (end < n && (isNamePart(sql.at(end)) || sql.at(end) == u'@'))
                ++end;
            fail(QStringLiteral("variable %1").arg(sql.mid(start, end - start)), start);
        } else if (c == u'#') {
            fail(QStringLiteral("temporary table"), start);
        } else {
            // Pairs are tried first, so <= is one token rather than < then =. At the last
            // character, mid returns a single character, which matches no pair.
            static const char *const twoCharSymbols[] = {"<>", "!=", "<=", ">="};
            const QString pair = sql.mid(i, 2);
            bool matched = false;
            for (const char *symbol : twoCharSymbols) {
                if (pair == QLatin1String(symbol)) {
                    push(TSqlToken::Type::Symbol, pair, start);
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            if (QStringLiteral("(),.;*/+-=<>").contains(c)) {
                push(TSqlToken::Type::Symbol, QString(c), start);
                ++i;
            } else {
                fail(QStringLiteral("unexpected character '%1'").arg(c), start);
            }
        }
    }
    tokens.append(TSqlToken{TSqlToken::Type::End, QString(), int(n)});
    return tokens;
}

} // namespace zef::sqldialect
