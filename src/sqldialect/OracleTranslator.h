#pragma once

// Recursive-descent translator from Oracle SQL to SQLite SQL. It understands
// the subset of Oracle the program sends and refuses everything else with a
// message that names the construct: a statement that SQLite would accept
// with another meaning must never slip through.

#include "sqldialect/OracleDialect.h"
#include "sqldialect/SqlTokenCursor.h"

#include <QList>
#include <QSet>

namespace zef::sqldialect {

// The shape of Oracle's text for the shared lexer.
extern const SqlSyntax kOracleSyntax;

class OracleTranslator : private SqlTokenCursor {
public:
    OracleTranslator(const QString &oracleSql, QSet<QString> dateColumns);
    OracleTranslation translate();

private:
    // Per query block: whether an aggregate was seen (decides how rownum is
    // emulated), and the columns named outside aggregates (to tell whether a
    // grouped query selects only what it groups by).
    struct BlockState {
        bool aggregate = false;
        int aggregateDepth = 0;
        QStringList columnsOutsideAggregates; // lower-case column names, without table
    };
    // One operator and its right operand in a chain such as a + b - c || d.
    struct ChainStep {
        QString op;
        Expr operand;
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
    // dateItems (may be null): per select-list item, whether it is a date by
    // syntax; items after a * are not listed.
    QString selectStatement(QList<bool> *dateItems = nullptr);
    QString queryBlock(bool compoundMember, bool *hasOrderBy, bool compound, QList<bool> *dateItems);
    void checkGrouping(const QList<QStringList> &itemColumns, bool grouped, const QSet<QString> &groupColumns,
                       bool itemAggregate) const;
    QString columnAlias();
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
    Expr predicate();      // a condition where Oracle requires one (WHERE, HAVING, ON, WHEN)
    Expr value();          // an expression where Oracle requires a value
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
    Expr additiveChain(const Expr &first, const QList<ChainStep> &steps);
    Expr multiplicativeChain(const Expr &first, const QList<ChainStep> &steps);
    const Expr &valueOperand(const Expr &operand) const;     // refuses a condition
    const Expr &conditionOperand(const Expr &operand) const; // ORA-00920 for a value
    void noteColumn(const QString &lowerName);
    Expr numeric(const Expr &value) const; // a text or bind operand read as Oracle reads numbers
    QString compared(const Expr &side, const Expr &other) const;
    QString identifier(const SqlToken &token) const;
    static bool isOracleReservedWord(const SqlToken &token);

    bool atClauseEnd() const;
    // A statement Oracle itself refuses: the message starts with Oracle's error.
    [[noreturn]] void oracleError(const char *error) const;

    QSet<QString> m_dateColumns;
    QList<BlockState> m_blocks;
};

} // namespace zef::sqldialect
