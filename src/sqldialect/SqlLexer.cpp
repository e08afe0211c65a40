/*
 * Splits SQL text into tokens for the dialect described by a SqlSyntax: words, quoted names, text
 * literals, numbers, binds and symbols. Whitespace and comments are skipped. tokenize builds a
 * Lexer whose run loop calls next until the text is consumed; each call consumes one token or one
 * stretch of whitespace or comment. The token list always ends with one End token at the text
 * length. Input the syntax does not allow throws SqlDialectError naming the dialect and a 1-based
 * position. The SqlToken helpers and bindNames only read the finished tokens.
 */
#include "sqldialect/SqlLexer.h"

#include "sqldialect/SqlDialectError.h"

namespace zef::sqldialect {

bool SqlToken::isWord(const char *keyword) const
{
    // The comparison ignores case but requires a Word token, so a quoted "SELECT" never matches.
    return type == Type::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(const char *symbol) const
{
    return type == Type::Symbol && text == QLatin1String(symbol);
}

QStringList bindNames(const QList<SqlToken> &tokens)
{
    // Bind names come back in token order, with repeats kept, which lets callers compare bind
    // order before and after translation.
    QStringList names;
    for (const SqlToken &t : tokens) {
        if (t.type == SqlToken::Type::Bind)
            names << t.text;
    }
    return names;
}

namespace {

class Lexer {
public:
    // The pair list splits on spaces. Oracle's "|| <> != ^= <= >=" gives six pairs.
    Lexer(const QString &sql, const SqlSyntax &syntax)
        : m_sql(sql), m_n(int(sql.size())), m_syntax(syntax),
          m_pairs(QString::fromLatin1(syntax.pairSymbols).split(u' ', Qt::SkipEmptyParts))
    {
    }

    QList<SqlToken> run()
    {
        while (m_i < m_n)
            next();
        // The End token has empty text and sits at the text length, so parsers can always peek one
        // token past the last real one.
        m_tokens.append(SqlToken{SqlToken::Type::End, QString(), m_n});
        return m_tokens;
    }

private:
    // Past the end this returns a null QChar, so lookahead such as at(m_i + 1) needs no bounds
    // check.
    QChar at(int i) const { return i < m_n ? m_sql.at(i) : QChar(); }
    // Digits of other scripts are no numbers to either database (they stay parts of names).
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    bool isNameStart(QChar c) const { return c.isLetter() || c == u'_'; }
    // The null check keeps the past-the-end character from ever counting as part of a name.
    bool isNamePart(QChar c) const
    {
        return c.isLetterOrNumber() || c == u'_' ||
               (!c.isNull() && QLatin1String(m_syntax.nameChars).contains(c));
    }
    void push(SqlToken::Type type, const QString &text, int start)
    {
        m_tokens.append(SqlToken{type, text, start});
    }

    [[noreturn]] void fail(const QString &what, int position) const
    {
        // Positions are reported 1-based: a fault at index 0 reads "at position 1".
        throw SqlDialectError(QStringLiteral("%1: %2 at position %3")
                                  .arg(QLatin1String(m_syntax.name), what, QString::number(position + 1)));
    }

    void next()
    {
        const QChar c = at(m_i);
        const int start = m_i;
        if (c.isSpace()) {
            ++m_i;
        } else if (c == u'-' && at(m_i + 1) == u'-') {
            // A line comment stops before the newline, which the whitespace branch then consumes.
            // At the end of the text, no newline is needed.
            while (m_i < m_n && at(m_i) != u'\n')
                ++m_i;
        } else if (c == u'/' && at(m_i + 1) == u'*') {
            const int close = int(m_sql.indexOf(QLatin1String("*/"), m_i + 2));
            if (close < 0)
                fail(QStringLiteral("unterminated comment"), start);
            m_i = close + 2;
        } else if (c == u'\'' ||
                   (m_syntax.nationalText && (c == u'N' || c == u'n') && at(m_i + 1) == u'\'')) {
            // The N prefix is skipped along with the quote, so the String token holds only the
            // content. Inside, '' stands for one quote.
            m_i = c == u'\'' ? m_i + 1 : m_i + 2;
            push(SqlToken::Type::String, delimited(u'\'', true, QStringLiteral("text literal")), start);
        } else if (c == u'"' || (m_syntax.bracketNames && c == u'[')) {
            ++m_i;
            const QString name =
                delimited(c == u'[' ? u']' : u'"', m_syntax.bracketNames, QStringLiteral("quoted name"));
            if (name.isEmpty())
                fail(QStringLiteral("empty quoted name"), start);
            push(SqlToken::Type::QuotedName, name, start);
        } else if (isDigit(c) || (c == u'.' && isDigit(at(m_i + 1)))) {
            number();
        } else if (isNameStart(c)) {
            while (m_i < m_n && isNamePart(at(m_i)))
                ++m_i;
            // The character right after a name is checked, and the position reported is that
            // character's, not the name's.
            if (m_i < m_n && QLatin1String(m_syntax.refusedAfterName).contains(at(m_i)))
                fail(QStringLiteral("'%1' inside the name \"%2\"")
                         .arg(at(m_i))
                         .arg(m_sql.mid(start, m_i - start)),
                     m_i);
            push(SqlToken::Type::Word, m_sql.mid(start, m_i - start), start);
        } else if (c == u':') {
            ++m_i;
            // A bind name takes only letters, digits and '_', never nameChars. The token text
            // excludes the colon, so ":id" gives Bind "id".
            while (m_i < m_n && (at(m_i).isLetterOrNumber() || at(m_i) == u'_'))
                ++m_i;
            if (m_i == start + 1)
                fail(QStringLiteral("':' without a bind name"), start);
            push(SqlToken::Type::Bind, m_sql.mid(start + 1, m_i - start - 1), start);
        } else if (m_syntax.variables && c == u'@') {
            int end = m_i + 1;
            while (end < m_n && (isNamePart(at(end)) || at(end) == u'@'))
                ++end;
            fail(QStringLiteral("variable %1").arg(m_sql.mid(start, end - start)), start);
        } else if (m_syntax.variables && c == u'#') {
            fail(QStringLiteral("temporary table"), start);
        } else {
            symbol();
        }
    }

    // A delimited text ('..', ".." or [..]); where doubled, the closing delimiter twice stands for itself.
    QString delimited(QChar close, bool doubled, const QString &what)
    {
        // Callers have already stepped past the opening delimiter, so an unterminated text is
        // reported at that delimiter.
        const int open = m_i - 1;
        QString value;
        for (;;) {
            if (m_i >= m_n)
                fail(QStringLiteral("unterminated %1").arg(what), open);
            if (at(m_i) == close) {
                if (doubled && at(m_i + 1) == close) {
                    value += close;
                    m_i += 2;
                    continue;
                }
                ++m_i;
                return value;
            }
            // SQLite ends a statement's text at a NUL, so the translation could not carry it.
            if (at(m_i).isNull())
                fail(QStringLiteral("NUL character inside a %1").arg(what), m_i);
            value += at(m_i++);
        }
    }

    void digits()
    {
        while (m_i < m_n && isDigit(at(m_i)))
            ++m_i;
    }

    void number()
    {
        const int start = m_i;
        digits();
        if (at(m_i) == u'.') {
            ++m_i;
            digits();
        }
        // An exponent is consumed only if digits follow the optional sign. In "1e", the 'e' stays
        // and the next check fails with malformed number "1e".
        if (m_syntax.exponents && (at(m_i) == u'e' || at(m_i) == u'E')) {
            int j = m_i + 1;
            if (at(j) == u'+' || at(j) == u'-')
                ++j;
            if (isDigit(at(j))) {
                m_i = j;
                digits();
            }
        }
        // A name character glued to a number, as in "12abc", is refused. The message includes that
        // character.
        if (m_i < m_n && isNamePart(at(m_i)))
            fail(QStringLiteral("malformed number \"%1\"").arg(m_sql.mid(start, m_i - start + 1)), start);
        push(SqlToken::Type::Number, m_sql.mid(start, m_i - start), start);
    }

    void symbol()
    {
        const QString pair = m_sql.mid(m_i, 2);
        // The size check handles the last character, where mid returns a single character.
        if (pair.size() == 2) {
            for (const QString &known : m_pairs) {
                if (pair == known) {
                    push(SqlToken::Type::Symbol, pair, m_i);
                    m_i += 2;
                    return;
                }
            }
        }
        const QChar c = at(m_i);
        // Every single character must be listed in the syntax's symbols. Anything else, such as
        // '$' after a bind, is refused.
        if (!QLatin1String(m_syntax.symbols).contains(c))
            fail(QStringLiteral("unexpected character '%1'").arg(c), m_i);
        push(SqlToken::Type::Symbol, QString(c), m_i);
        ++m_i;
    }

    // The text and syntax are held by reference, so a Lexer must not outlive them, as the
    // temporary in tokenize ensures.
    const QString &m_sql;
    const int m_n;
    const SqlSyntax &m_syntax;
    const QStringList m_pairs;
    int m_i = 0;
    QList<SqlToken> m_tokens;
};

} // namespace

QList<SqlToken> tokenize(const QString &sql, const SqlSyntax &syntax)
{
    return Lexer(sql, syntax).run();
}

} // namespace zef::sqldialect
