#pragma once

// The walk over a statement's tokens that both translators share: looking
// ahead, taking keywords and symbols, the dialect's reserved words, the
// messages of a statement refused, and a bound on nesting.

#include "sqldialect/SqlExpr.h"
#include "sqldialect/SqlLexer.h"

#include <span>

namespace zef::sqldialect {

// Whether a name is one of a list of words, in any case.
inline bool isListed(const QString &name, std::span<const char *const> list)
{
    for (const char *word : list) {
        if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

class SqlTokenCursor {
public:
    struct Dialect {
        const SqlSyntax &syntax;
        const char *refusal; // starts the message of a statement refused: "T-SQL not supported by ..."
        std::span<const char *const> reservedWords;
    };

protected:
    SqlTokenCursor(const QString &sql, const Dialect &dialect);

    const SqlToken &peek(int ahead = 0) const;
    SqlToken take();
    bool acceptWord(const char *keyword);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *keyword);
    void expectSymbol(const char *symbol);
    bool isReserved(const SqlToken &token) const;
    bool atEnd() const { return peek().type == SqlToken::Type::End; }
    // A name, or a name in the dialect's quotes: what may stand for a column or an alias.
    static bool isName(const SqlToken &token);

    // JOIN, INNER JOIN or LEFT [OUTER] JOIN taken and given as SQLite writes it; empty when none follows.
    QString commonJoin();
    // Elements of a parenthesised list, "(a, b)" or "()".
    template <class Element> QList<Expr> parenthesisedList(Element element)
    {
        expectSymbol("(");
        QList<Expr> items;
        if (acceptSymbol(")"))
            return items;
        do {
            items << element();
        } while (acceptSymbol(","));
        expectSymbol(")");
        return items;
    }

    // EXISTS (subquery), after EXISTS; select translates the subquery.
    template <class Select> Expr existsCondition(Select select)
    {
        expectSymbol("(");
        if (!peek().isWord("select"))
            unexpected(QStringLiteral("SELECT"));
        const QString sql = select();
        expectSymbol(")");
        return Expr{QStringLiteral("(EXISTS (") + sql + QStringLiteral("))"), ValueType::Condition};
    }
    // ORDER BY with its terms, each translated by term.
    template <class Term> QString orderBy(Term term)
    {
        expectWord("order");
        expectWord("by");
        QStringList terms;
        do {
            terms << term();
        } while (acceptSymbol(","));
        return QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
    }

    [[noreturn]] void fail(const QString &what) const;
    // A statement the real database itself refuses: the message starts with its error.
    [[noreturn]] void serverError(const QString &message) const;
    [[noreturn]] void unexpected(const QString &expected) const;
    // The next few tokens, for messages.
    QString near() const;

    // Each level of nesting (parentheses, NOT, a sign, a subquery) costs stack:
    // a statement nested far beyond any the program sends is refused instead
    // of exhausting the stack.
    class NestingGuard {
    public:
        explicit NestingGuard(SqlTokenCursor &cursor);
        ~NestingGuard() { --m_cursor.m_nesting; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        SqlTokenCursor &m_cursor;
    };

    QString m_sql;
    QList<SqlToken> m_tokens;
    int m_pos = 0;

private:
    const Dialect &m_dialect;
    int m_nesting = 0;
};

} // namespace zef::sqldialect
