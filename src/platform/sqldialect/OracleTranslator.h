#pragma once

// Recursive-descent translator from Oracle SQL to SQLite SQL. It understands
// the subset of Oracle the program sends and refuses everything else with a
// message that names the construct: a statement that SQLite would accept
// with another meaning must never slip through.

#include "platform/sqldialect/OracleDialect.h"
#include "platform/sqldialect/OracleLexer.h"

#include <QList>
#include <QSet>

namespace zef::sqldialect {

class OracleTranslator {
public:
    OracleTranslator(const QString &oracleSql, QSet<QString> dateColumns);
    OracleTranslation translate();

private:
    // What the translator knows of a value's type from the syntax alone.
    enum class ValueType { Unknown, Number, Text, Date, Bind, Null };
    struct Expr {
        QString sql;
        ValueType type = ValueType::Unknown;
    };
    // Per query block: whether an aggregate was seen (decides how rownum is emulated).
    struct BlockState {
        bool aggregate = false;
    };
    struct FromItem {
        QString sql;          // as emitted, with alias
        QString source;       // the table or subquery without alias
        QString exposedName;  // the name columns are qualified with
        bool joined = false;  // a JOIN follows or precedes it
        bool viaJoin = false; // reached by JOIN, not by a comma
    };

    // Statements
    OracleTranslation alterSession();
    OracleTranslation callBlock();
    QString selectStatement();
    QString queryBlock(bool compoundMember, bool *hasOrderBy, bool compound);
    QString orderByClause();
    QString insertStatement();
    QString updateStatement();
    QString deleteStatement();
    QList<FromItem> fromClause();
    FromItem tableReference(bool allowAlias);
    QString tableName(QString *exposedName);
    QString whereCondition(int *rownumLimit);
    bool rownumConjunct(int *rownumLimit);

    // Expressions, Oracle precedence from loosest to tightest
    Expr condition();      // OR
    Expr conjunction();    // AND
    Expr negation();       // NOT
    Expr comparison();     // = <> < > <= >= IS LIKE BETWEEN IN
    Expr additive();       // + - ||
    Expr multiplicative(); // * /
    Expr unary();          // + -
    Expr primary();
    Expr wordPrimary();
    Expr functionCall(const QString &name);
    Expr packageCall(const QString &package, const QString &routine, const QString &link);
    Expr caseExpression();
    Expr subqueryOrParenthesis();
    QList<Expr> argumentList();
    Expr concatenation(const QList<Expr> &parts);
    Expr arithmetic(const Expr &left, const QString &op, const Expr &right);
    Expr numeric(const Expr &value) const; // a text or bind operand read as Oracle reads numbers
    QString compared(const Expr &side, const Expr &other) const;
    QString identifier(const OracleToken &token) const;

    // Token cursor
    const OracleToken &peek(int ahead = 0) const;
    OracleToken take();
    bool acceptWord(const char *keyword);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *keyword);
    void expectSymbol(const char *symbol);
    bool atClauseEnd() const;
    bool isReserved(const OracleToken &token) const;
    [[noreturn]] void fail(const QString &what) const;
    [[noreturn]] void unexpected(const QString &expected) const;

    // Each level of nesting (parentheses, NOT, a sign, a subquery) costs stack:
    // a statement nested far beyond any the program sends is refused instead
    // of exhausting the stack.
    class NestingGuard {
    public:
        explicit NestingGuard(OracleTranslator &translator);
        ~NestingGuard() { --m_translator.m_nesting; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        OracleTranslator &m_translator;
    };

    QString m_sql;
    int m_nesting = 0;
    QList<OracleToken> m_tokens;
    int m_pos = 0;
    QSet<QString> m_dateColumns;
    QList<BlockState> m_blocks;
};

} // namespace zef::sqldialect
