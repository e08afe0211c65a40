#pragma once

// Recursive-descent translator from T-SQL (as the program sends it to
// EuroOffice on SQL Server 2005) to SQLite SQL. It understands that subset
// and refuses everything else with a message that names the construct: a
// statement that SQLite would accept with another meaning must never slip
// through to a test that then passes for the wrong reason.

#include "sqldialect/TSqlLexer.h"

#include <QList>
#include <QStringList>

namespace zef::sqldialect {

class TSqlTranslator {
public:
    explicit TSqlTranslator(const QString &tsql);
    QString translate();

private:
    // What the translator knows of a value from the syntax alone: it decides
    // where text comparison needs SQL Server's collation and where text must
    // be read as a date.
    enum class ValueType { Unknown, Number, Text, Date, Bind, Null, Condition };
    struct Expr {
        QString sql;
        ValueType type = ValueType::Unknown;
    };

    // Statements (TSqlTranslator.cpp)
    QString statement(bool *noOp);
    void useStatement();
    QString execStatement();
    QString selectStatement();
    QString selectItem();
    QString fromClause();
    QString tableReference();
    void lockHints();
    QString tableName();
    QString insertStatement();
    QString orderByClause();

    // Search conditions and expressions, loosest first (TSqlExpressions.cpp)
    Expr searchCondition(); // OR
    Expr conjunction();     // AND
    Expr negation();        // NOT
    Expr predicate();       // = <> < > <= >= IS LIKE BETWEEN IN EXISTS
    bool parenthesisHoldsCondition() const;
    Expr expression();     // + -
    Expr multiplicative(); // * /
    Expr unary();          // + -
    Expr primary();
    Expr wordPrimary();
    Expr functionCall(const QString &name);
    Expr caseExpression();
    QList<Expr> argumentList();
    QString datePart();
    QString comparedText(const Expr &value) const; // text compared as SQL Server compares it
    static bool collationNeeded(const Expr &value);
    QString dateOperand(const Expr &value, const Expr &other) const;
    Expr arithmetic(const Expr &left, const QString &op, const Expr &right);
    QString identifier(const TSqlToken &token) const;
    static bool isDateColumn(const QString &name);

    // Token cursor
    const TSqlToken &peek(int ahead = 0) const;
    TSqlToken take();
    bool acceptWord(const char *keyword);
    bool acceptSymbol(const char *symbol);
    void expectWord(const char *keyword);
    void expectSymbol(const char *symbol);
    bool isReserved(const TSqlToken &token) const;
    bool isAliasToken(const TSqlToken &token) const;
    [[noreturn]] void fail(const QString &what) const;
    [[noreturn]] void unexpected(const QString &expected) const;

    // Each level of nesting costs stack: a statement nested far beyond any
    // the program sends is refused instead of exhausting the stack.
    class NestingGuard {
    public:
        explicit NestingGuard(TSqlTranslator &translator);
        ~NestingGuard() { --m_translator.m_nesting; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        TSqlTranslator &m_translator;
    };

    QString m_sql;
    QList<TSqlToken> m_tokens;
    int m_pos = 0;
    int m_nesting = 0;
};

} // namespace zef::sqldialect
