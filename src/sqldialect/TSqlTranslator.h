#pragma once

// Recursive-descent translator from T-SQL (as the program sends it to
// EuroOffice on SQL Server 2005) to SQLite SQL. It understands that subset
// and refuses everything else with a message that names the construct: a
// statement that SQLite would accept with another meaning must never slip
// through to a test that then passes for the wrong reason.

#include "sqldialect/SqlTokenCursor.h"

#include <QList>
#include <QStringList>

namespace zef::sqldialect {

class NestedText;

// The shape of T-SQL's text for the shared lexer.
extern const SqlSyntax kTSqlSyntax;

class TSqlTranslator : private SqlTokenCursor {
public:
    explicit TSqlTranslator(const QString &tsql);
    QString translate();

private:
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
    void arithmetic(NestedText &text, ValueType *type, const QString &op, const Expr &right);
    QString identifier(const SqlToken &token) const;
    static bool isDateColumn(const QString &name);

    bool isAliasToken(const SqlToken &token) const;

    // Per query block: whether an aggregate was seen and the columns named
    // outside aggregates (as written), to tell whether a grouped query selects
    // only what it groups by.
    struct BlockState {
        bool aggregate = false;
        int aggregateDepth = 0;
        QStringList columnsOutsideAggregates;
    };
    void noteColumn(const QString &written);
    void checkGrouping(const QStringList &itemColumns, bool grouped, const QStringList &groupColumns) const;
    QList<BlockState> m_blocks;
};

} // namespace zef::sqldialect
