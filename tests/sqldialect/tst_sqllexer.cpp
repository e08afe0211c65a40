// One lexer reads both dialects; where their texts differ it follows each
// dialect's options. The same texts run through both show what is shared and
// what is not.

#include "sqldialect/OracleTranslator.h"
#include "sqldialect/SqlDialectError.h"
#include "sqldialect/TSqlTranslator.h"

#include <QTest>

using namespace zef::sqldialect;

namespace {

// The tokens of a text as "kind:text" words (W word, Q quoted name, S string,
// N number, B bind, Y symbol), or the lexer's message.
QString tokens(const QString &sql, const SqlSyntax &syntax)
{
    try {
        QStringList words;
        for (const SqlToken &t : tokenize(sql, syntax)) {
            // The letters are picked by the integer value of SqlToken::Type, so their order has to
            // follow that enumeration; End is filtered out below and never indexes the table.
            static const char kinds[] = "WQSNBY";
            // Dropping End keeps every expected string free of an end marker, so "'it''s'" yields
            // just "S:it's".
            if (t.type != SqlToken::Type::End)
                words << QString(QLatin1Char(kinds[int(t.type)])) + u':' + t.text;
        }
        return words.join(u' ');
    } catch (const SqlDialectError &e) {
        // A lexer error replaces the whole result, so a data row expects either token words or the
        // exact message, prefixed by the dialect and giving a position counted from 1.
        return e.message();
    }
}

} // namespace

// Data-driven Qt test: each row holds one SQL text and the expected result for each dialect.
class TestSqlLexer : public QObject {
    Q_OBJECT

private slots:
    void bothDialects_data();
    void bothDialects();
};

// Each row holds the text and two expected outputs; an output is either the words from tokens() or
// a full error message.
void TestSqlLexer::bothDialects_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("tsql");
    // Rows added through this helper expect the same output from both dialects, so the one
    // expectation fills both columns.
    auto same = [](const char *name, const QString &sql, const QString &expected) {
        QTest::newRow(name) << sql << expected << expected;
    };
    // A doubled quote inside a literal stands for one quote, and comment or bind markers inside
    // quotes stay text; '' gives the empty string token "S:".
    same("literals with doubled quotes", "'it''s' ':x' '--' ''", "S:it's S::x S:-- S:");
    same("quoted name", "\"a b\"", "Q:a b");
    // A number may start or end with its point.
    same("numbers", "1 1.5 .5 10.", "N:1 N:1.5 N:.5 N:10.");
    same("binds", ":a_1 :B2", "B:a_1 B:B2");
    // A line comment runs to the newline even past an unmatched quote, and a block comment spans
    // lines; neither leaves a token.
    same("comments", "a -- x 'y\n/* z\n */ b", "W:a W:b");
    same("shared symbols", "<> != <= >= = < > ( ) , . ; * / + -",
         "Y:<> Y:!= Y:<= Y:>= Y:= Y:< Y:> Y:( Y:) Y:, Y:. Y:; Y:* Y:/ Y:+ Y:-");
    same("letters of other scripts", "čaj_1 'ž'", "W:čaj_1 S:ž");
    // The unterminated quote is the third character of "x 'ab", so the position is 3.
    QTest::newRow("unterminated literal") << "x 'ab"
                                          << "Oracle SQL: unterminated text literal at position 3"
                                          << "T-SQL: unterminated text literal at position 3";
    QTest::newRow("unterminated comment") << "/* x"
                                          << "Oracle SQL: unterminated comment at position 1"
                                          << "T-SQL: unterminated comment at position 1";
    // A bind name must follow the colon directly; here a space follows, and the colon is reported
    // at position 1.
    QTest::newRow("colon alone") << ": x"
                                 << "Oracle SQL: ':' without a bind name at position 1"
                                 << "T-SQL: ':' without a bind name at position 1";

    // Where the dialects differ.
    QTest::newRow("concatenation") << "a||b"
                                   << "W:a Y:|| W:b"
                                   << "T-SQL: unexpected character '|' at position 2";
    QTest::newRow("Oracle's not equal") << "a^=b"
                                        << "W:a Y:^= W:b"
                                        << "T-SQL: unexpected character '^' at position 2";
    // Oracle reads @ as a symbol between words; T-SQL refuses it right after a name and names the
    // word it follows.
    QTest::newRow("database link") << "t@kelto"
                                   << "W:t Y:@ W:kelto"
                                   << "T-SQL: '@' inside the name \"t\" at position 2";
    QTest::newRow("variable") << "@x"
                              << "Y:@ W:x"
                              << "T-SQL: variable @x at position 1";
    QTest::newRow("temporary table") << "#t"
                                     << "Oracle SQL: unexpected character '#' at position 1"
                                     << "T-SQL: temporary table at position 1";
    QTest::newRow("names with $ and #") << "a$b#"
                                        << "W:a$b#"
                                        << "T-SQL: '$' inside the name \"a\" at position 2";
    QTest::newRow("bracketed name") << "[a b]"
                                    << "Oracle SQL: unexpected character '[' at position 1"
                                    << "Q:a b";
    // Oracle closes the quoted name at the second quote and starts another; T-SQL reads the
    // doubled quote as one quote inside the name.
    QTest::newRow("doubled quote in a quoted name") << "\"a\"\"b\""
                                                    << "Q:a Q:b"
                                                    << "Q:a\"b";
    // T-SQL folds the leading N into the string token; Oracle keeps N as a separate word before
    // the string.
    QTest::newRow("national text") << "N'x'"
                                   << "W:N S:x"
                                   << "S:x";
    // T-SQL stops at the exponent letter and reports the digits with the e, "1e", as the malformed
    // number.
    QTest::newRow("exponent") << "1e5 2.5E-3"
                              << "N:1e5 N:2.5E-3"
                              << "T-SQL: malformed number \"1e\" at position 1";
}

// The same text runs through both syntax tables; each result is compared with its own column.
void TestSqlLexer::bothDialects()
{
    QFETCH(QString, sql);
    QFETCH(QString, oracle);
    QFETCH(QString, tsql);
    QCOMPARE(tokens(sql, kOracleSyntax), oracle);
    QCOMPARE(tokens(sql, kTSqlSyntax), tsql);
}

// QTEST_GUILESS_MAIN builds main() without a GUI application; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSqlLexer)
#include "tst_sqllexer.moc"
