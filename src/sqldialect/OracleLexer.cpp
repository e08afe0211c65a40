/*
 * Turns Oracle SQL text into a flat list of tokens in one left-to-right pass, skipping whitespace
 * and both comment forms. Each branch of the main loop is chosen by the current character and
 * moves the index past what it consumed. Any error throws SqlDialectError with a 1-based position.
 * The list always ends with an End token placed at the text's length, and the token tests compare
 * word text case-insensitively but symbol text exactly.
 */
#include "sqldialect/OracleLexer.h"

#include "sqldialect/OracleDialect.h"

namespace zef::sqldialect {

bool OracleToken::isWord(const char *keyword) const
{
    // Only Word tokens match, so a quoted name such as "SELECT" is never taken for the keyword.
    return type == Type::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool OracleToken::isSymbol(const char *symbol) const
{
    return type == Type::Symbol && text == QLatin1String(symbol);
}

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

[[noreturn]] void fail(const QString &what, int position)
{
    // The position is a 0-based offset and the message adds one, so an error on the first
    // character reports position 1.
    throw SqlDialectError(QStringLiteral("Oracle SQL: %1 at position %2").arg(what).arg(position + 1));
}

} // namespace

QList<OracleToken> tokenizeOracle(const QString &sql)
{
    QList<OracleToken> tokens;
    const int n = int(sql.size());
    int i = 0;
    auto push = [&](OracleToken::Type type, const QString &text, int start) {
        tokens.append(OracleToken{type, text, start});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const int start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // The comment stops before the newline, which the next pass skips as whitespace;
            // without a newline it runs to the end of the text.
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0)
                fail(QStringLiteral("unterminated comment"), start);
            i = close + 2;
        } else if (c == u'\'') {
            QString value;
            ++i;
            for (;;) {
                if (i >= n)
                    fail(QStringLiteral("unterminated text literal"), start);
                if (sql.at(i) == u'\'') {
                    // A doubled quote stands for one quote inside the literal: 'it''s' gives the
                    // value it's.
                    if (i + 1 < n && sql.at(i + 1) == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += sql.at(i++);
            }
            push(OracleToken::Type::String, value, start);
        } else if (c == u'"') {
            // Quoted names have no escape: the next double quote always closes them.
            const int close = int(sql.indexOf(u'"', i + 1));
            if (close < 0)
                fail(QStringLiteral("unterminated quoted name"), start);
            if (close == i + 1)
                fail(QStringLiteral("empty quoted name"), start);
            push(OracleToken::Type::QuotedName, sql.mid(i + 1, close - i - 1), start);
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql.at(i + 1).isDigit())) {
            while (i < n && sql.at(i).isDigit())
                ++i;
            if (i < n && sql.at(i) == u'.') {
                ++i;
                while (i < n && sql.at(i).isDigit())
                    ++i;
            }
            if (i < n && (sql.at(i) == u'e' || sql.at(i) == u'E')) {
                int j = i + 1;
                if (j < n && (sql.at(j) == u'+' || sql.at(j) == u'-'))
                    ++j;
                // The exponent is taken only when digits follow. In "1e" the index stays on the e,
                // and the check below then fails on it.
                if (j < n && sql.at(j).isDigit()) {
                    i = j;
                    while (i < n && sql.at(i).isDigit())
                        ++i;
                }
            }
            if (i < n && isNamePart(sql.at(i)))
                fail(QStringLiteral("malformed number \"%1\"").arg(sql.mid(start, i - start + 1)), start);
            push(OracleToken::Type::Number, sql.mid(start, i - start), start);
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(sql.at(i)))
                ++i;
            push(OracleToken::Type::Word, sql.mid(start, i - start), start);
        } else if (c == u':') {
            ++i;
            // Unlike names, bind names take no $ or #, and they may begin with a digit, as in :1.
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_'))
                ++i;
            if (i == start + 1)
                fail(QStringLiteral("':' without a bind name"), start);
            push(OracleToken::Type::Bind, sql.mid(start + 1, i - start - 1), start);
        } else {
            static const char *const twoCharSymbols[] = {"||", "<>", "!=", "^=", "<=", ">="};
            // Pairs are tried before single characters, so <= is not split into < and =. At the
            // last character mid gives one character, which matches no pair.
            const QString pair = sql.mid(i, 2);
            bool matched = false;
            for (const char *symbol : twoCharSymbols) {
                if (pair == QLatin1String(symbol)) {
                    push(OracleToken::Type::Symbol, pair, start);
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            // ! and ^ are accepted only as part of != and ^=; alone they fall through to the
            // error.
            if (QStringLiteral("(),.;@*/+-=<>").contains(c)) {
                push(OracleToken::Type::Symbol, QString(c), start);
                ++i;
            } else {
                fail(QStringLiteral("unexpected character '%1'").arg(c), start);
            }
        }
    }
    // The End token takes the text's length as its position.
    tokens.append(OracleToken{OracleToken::Type::End, QString(), int(n)});
    return tokens;
}

} // namespace zef::sqldialect
