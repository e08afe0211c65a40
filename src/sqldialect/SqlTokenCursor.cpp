/*
 * Tokenizes a statement once and walks the token list with a single position, m_pos, shared by
 * every read. peek never moves; take returns the current token and advances. The accept forms take
 * only a match, and the expect forms turn a miss into unexpected, which builds a message and
 * throws through fail. NestingGuard counts open levels in m_nesting so that deep recursion throws
 * SqlDialectError instead of exhausting the stack.
 */
#include "sqldialect/SqlTokenCursor.h"

#include "sqldialect/SqlDialectError.h"

namespace zef::sqldialect {

namespace {

// About a hundred levels of parentheses; the program's statements nest a few.
constexpr int kMaxNesting = 200;

} // namespace

// The lexer runs here, so an unterminated literal throws before any parsing starts. m_dialect
// keeps a reference, so the Dialect passed in must outlive the cursor.
SqlTokenCursor::SqlTokenCursor(const QString &sql, const Dialect &dialect)
    : m_sql(sql), m_tokens(tokenize(sql, dialect.syntax)), m_dialect(dialect)
{
}

SqlTokenCursor::NestingGuard::NestingGuard(SqlTokenCursor &cursor) : m_cursor(cursor)
{
    // Checked before counting, so the guard that would make 201 open levels throws. The message
    // halves the number because one parenthesis in an expression opens two guards: one in unary
    // and one in primary.
    if (m_cursor.m_nesting >= kMaxNesting)
        m_cursor.fail(QStringLiteral("nesting deeper than %1 levels").arg(kMaxNesting / 2));
    ++m_cursor.m_nesting;
}

const SqlToken &SqlTokenCursor::peek(int ahead) const
{
    // Clamped to the last token: with 3 tokens and m_pos 1, peek(5) returns token 2.
    const int index = qMin(m_pos + ahead, int(m_tokens.size()) - 1);
    return m_tokens.at(index);
}

SqlToken SqlTokenCursor::take()
{
    const SqlToken token = peek();
    // Stays on the last token, so taking at the end returns it again and atEnd remains true.
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return token;
}

bool SqlTokenCursor::acceptWord(const char *keyword)
{
    if (!peek().isWord(keyword))
        return false;
    take();
    return true;
}

bool SqlTokenCursor::acceptSymbol(const char *symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    take();
    return true;
}

void SqlTokenCursor::expectWord(const char *keyword)
{
    if (!acceptWord(keyword))
        unexpected(QString::fromLatin1(keyword).toUpper());
}

void SqlTokenCursor::expectSymbol(const char *symbol)
{
    if (!acceptSymbol(symbol))
        unexpected(QStringLiteral("'%1'").arg(QLatin1String(symbol)));
}

bool SqlTokenCursor::isReserved(const SqlToken &token) const
{
    if (token.type != SqlToken::Type::Word)
        return false;
    for (const char *word : m_dialect.reservedWords) {
        if (token.isWord(word))
            return true;
    }
    return false;
}

bool SqlTokenCursor::isName(const SqlToken &token)
{
    return token.type == SqlToken::Type::Word || token.type == SqlToken::Type::QuotedName;
}

QString SqlTokenCursor::commonJoin()
{
    if (acceptWord("join"))
        return QStringLiteral("JOIN");
    // INNER alone is not taken: when JOIN does not follow, nothing moves.
    if (peek().isWord("inner") && peek(1).isWord("join")) {
        take();
        take();
        return QStringLiteral("JOIN");
    }
    if (acceptWord("left")) {
        acceptWord("outer");
        expectWord("join");
        return QStringLiteral("LEFT JOIN");
    }
    return QString();
}

QString SqlTokenCursor::near() const
{
    QStringList words;
    // Gives at most four tokens and stops at End, so at the end of the statement the result is
    // empty.
    for (int i = m_pos; i < m_tokens.size() && i < m_pos + 4; ++i) {
        if (m_tokens.at(i).type == SqlToken::Type::End)
            break;
        words << m_tokens.at(i).text;
    }
    return words.join(u' ');
}

void SqlTokenCursor::fail(const QString &what) const
{
    throw SqlDialectError(QStringLiteral("%1: %2 (near \"%3\") in: %4")
                              .arg(QLatin1String(m_dialect.refusal), what, near(), m_sql.simplified()));
}

void SqlTokenCursor::serverError(const QString &message) const
{
    // Unlike fail, there is no refusal prefix: the message begins with the server's own error.
    throw SqlDialectError(QStringLiteral("%1 (near \"%2\") in: %3").arg(message, near(), m_sql.simplified()));
}

void SqlTokenCursor::unexpected(const QString &expected) const
{
    const SqlToken &t = peek();
    const QString found = t.type == SqlToken::Type::End ? QStringLiteral("the end of the statement")
                                                        : QStringLiteral("\"%1\"").arg(t.text);
    fail(QStringLiteral("expected %1 but found %2").arg(expected, found));
}

} // namespace zef::sqldialect
