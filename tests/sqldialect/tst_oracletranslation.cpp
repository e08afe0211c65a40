// Translation alone: bind variables, literals, refusals. Every central
// statement the program sends is translated and prepared in the central
// schema test.

#include "sqldialect/OracleDialect.h"

#include <QTest>

using zef::sqldialect::OracleTranslation;
using zef::sqldialect::SqlDialectError;
using zef::sqldialect::translateOracle;

// A Qt Test suite for translateOracle. Each _data slot fills named columns with Oracle SQL and the
// expected outcome, and QTest runs the matching slot once per row. That slot fetches the row and
// checks either fields of the returned OracleTranslation or the message of the SqlDialectError it
// throws. The cases cover the order of bind names, literals that must survive unchanged, the
// statement kind and output text, refusals that must name the construct, which result columns hold
// dates, and Oracle's own limits reported by ORA code. No state is shared between slots, since
// each check translates a fresh string.
class TestOracleTranslation : public QObject {
    Q_OBJECT

private slots:
    void bindNamesKeepTheirOrder_data();
    void bindNamesKeepTheirOrder();
    void literalsAreNeverRewritten();
    void statementKinds_data();
    void statementKinds();
    void refusesWhatItDoesNotKnow_data();
    void refusesWhatItDoesNotKnow();
    void datesAmongTheResultColumns_data();
    void datesAmongTheResultColumns();
    void oracleLimits_data();
    void oracleLimits();
};

void TestOracleTranslation::bindNamesKeepTheirOrder_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("binds");
    // A repeated name is listed at every occurrence rather than once, so two distinct names here
    // yield three entries.
    QTest::newRow("repeated name") << "select kategoria from minmax where partner=:CisloPartnera and "
                                      "kategoria=:Kategoria or partner=:CisloPartnera"
                                   << QStringList{"CisloPartnera", "Kategoria", "CisloPartnera"};
    // Binds that sit next to date arithmetic are still recorded in the order they are written.
    QTest::newRow("number then date")
        << "select :n + sysdate, sysdate - :m from dual" << QStringList{"n", "m"};
    // Even when a rownum=1 condition appears in the WHERE clause, the names must come out as a, b,
    // c, the order they are written, with the HAVING bind last.
    QTest::newRow("rownum wrap keeps order")
        << "select count(*) from t where a=:a and rownum=1 and b=:b group by c having count(*)>:c"
        << QStringList{"a", "b", "c"};
    // Binds inside the argument list of a block call over the kelto link are collected too.
    QTest::newRow("block") << "begin\n  vamor_zef.spraczefobj@kelto(:cislo);\nend;" << QStringList{"cislo"};
    QTest::newRow("value subquery")
        << "insert into obj(id,kod_id) values ((select nvl(max(id),0)+1 from obj where partner=:p),:k)"
        << QStringList{"p", "k"};
}

// Checks the name list and also that each name still appears with its colon in the output, so a
// bind that was renamed or made positional fails the row.
void TestOracleTranslation::bindNamesKeepTheirOrder()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, binds);
    const OracleTranslation t = translateOracle(sql);
    QCOMPARE(t.bindNames, binds);
    for (const QString &name : binds)
        QVERIFY2(t.sql.contains(u':' + name), qPrintable(t.sql));
}

// Each literal mimics something the translator rewrites elsewhere, such as a bind, a comment,
// rownum, a link or a package call. All of them must come through verbatim and produce no bind
// names.
void TestOracleTranslation::literalsAreNeverRewritten()
{
    const OracleTranslation t =
        translateOracle("select 'it''s', ':x', '--', 'rownum=2', 'a@kelto', 'zef.f(' from dual");
    QVERIFY(t.bindNames.isEmpty());
    for (const char *literal : {"'it''s'", "':x'", "'--'", "'rownum=2'", "'a@kelto'", "'zef.f('"})
        QVERIFY2(t.sql.contains(QLatin1String(literal)), qPrintable(t.sql));
    // A comment is dropped, a literal that looks like one is kept.
    QCOMPARE(translateOracle("select '--x' -- a note\n from dual").sql.contains("'--x'"), true);
}

void TestOracleTranslation::statementKinds_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected"); // translated text, or the sort name
    using Kind = OracleTranslation::Kind;
    // For a sort setting, only the sort name is kept, and the row's expected column holds that
    // name.
    QTest::newRow("sort") << "ALTER SESSION SET NLS_SORT=XCZECH" << int(Kind::SetNlsSort) << "XCZECH";
    // A block with one call becomes a SELECT of the quoted, lower-cased function name. Arguments
    // are re-spaced, and the empty literal '' becomes NULL.
    QTest::newRow("call") << "begin\nzef.setminmax(1,2,3,'');\nend;" << int(Kind::Call)
                          << "SELECT \"zef.setminmax\"(1, 2, 3, NULL)";
    // The kelto link stays inside the quoted function name and is lower-cased with it.
    QTest::newRow("call with link") << "BEGIN vamor_zef.SpracZefObj@KELTO(5); END;" << int(Kind::Call)
                                    << "SELECT \"vamor_zef.spraczefobj@kelto\"(5)";
    // to_date with a mask maps to ora_to_date, with the mask passed through.
    QTest::newRow("call with to_date")
        << "begin\nzef.SetPredaj(1,to_date('01.02.2024','DD.MM.YYYY'),7,2.5);\nend;" << int(Kind::Call)
        << "SELECT \"zef.setpredaj\"(1, ora_to_date('01.02.2024', 'DD.MM.YYYY'), 7, 2.5)";
    // A table reached over the kelto link becomes the kelto-qualified table. Keywords are
    // upper-cased and each condition is parenthesized.
    QTest::newRow("link table") << "select id_partner from miesta_dodania@kelto where rid=:rid"
                                << int(Kind::Query)
                                << "SELECT id_partner FROM kelto.miesta_dodania WHERE (rid = :rid)";
    // rownum=1 as the only condition turns into LIMIT 1 and leaves no WHERE clause.
    QTest::newRow("scalar rownum") << "select a from t where rownum=1" << int(Kind::Query)
                                   << "SELECT a FROM t LIMIT 1";
    // Multiplication binds tighter than ||, so 2*3 becomes a single argument of ora_concat. dual
    // becomes a one-row subquery whose column dummy holds 'X'.
    QTest::newRow("precedence")
        << "select 'x'||2*3 from dual" << int(Kind::Query)
        << "SELECT ora_concat('x', ora_checked((2 * 3))) FROM (SELECT 'X' AS dummy) AS dual";
    // Oracle's DELETE without FROM gains the FROM keyword.
    QTest::newRow("delete without from")
        << "delete obj where partner=:p" << int(Kind::Statement) << "DELETE FROM obj WHERE (partner = :p)";
    QTest::newRow("insert select")
        << "insert into obj_o(id, id_r) select :n as id, obj.id as id_r from obj where partner=:p"
        << int(Kind::Statement)
        << "INSERT INTO obj_o (id, id_r) SELECT :n AS id, obj.id AS id_r FROM obj WHERE (partner = :p)";
}

// The kind is stored and compared as an int because the data column is declared as int.
void TestOracleTranslation::statementKinds()
{
    QFETCH(QString, sql);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    const OracleTranslation t = translateOracle(sql);
    QCOMPARE(int(t.kind), kind);
    // A sort setting must yield no SQL text, only the sort name.
    if (t.kind == OracleTranslation::Kind::SetNlsSort) {
        QCOMPARE(t.nlsSort, expected);
        QVERIFY(t.sql.isEmpty());
    } else {
        QCOMPARE(t.sql, expected);
    }
}

// The named column is a substring that the error message must contain, compared without regard to
// case.
void TestOracleTranslation::refusesWhatItDoesNotKnow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("named"); // the construct the message must name
    // rownum is accepted only as a whole-number literal limit that is ANDed at the top level of a
    // query's WHERE clause. These rows break that rule by value, comparison, OR, select list, bind
    // or UPDATE.
    QTest::newRow("rownum=2") << "select a from t where rownum=2"
                              << "rownum=2";
    QTest::newRow("rownum>1") << "select a from t where rownum>1"
                              << "rownum>1";
    QTest::newRow("rownum in OR") << "select a from t where rownum=1 or a=2"
                                  << "top-level AND";
    QTest::newRow("rownum in select list") << "select rownum, a from t"
                                           << "rownum";
    QTest::newRow("rownum with a bind") << "select a from t where rownum<=:n"
                                        << "whole number";
    QTest::newRow("rownum in update") << "update t set a=1 where rownum=1"
                                      << "rownum";
    // Functions, packages and links outside the known set are refused, and the message names the
    // exact unknown item.
    QTest::newRow("unknown function") << "select nvl2(a,1,2) from t"
                                      << "nvl2";
    QTest::newRow("unknown package") << "select dbms_random.value(1,2) from dual"
                                     << "package dbms_random";
    QTest::newRow("other link") << "select a from t@remote"
                                << "@remote";
    QTest::newRow("outer join") << "select a from t, u where t.id=u.id(+)"
                                << "(+)";
    QTest::newRow("pseudo-column") << "select rowid from t"
                                   << "rowid";
    QTest::newRow("current_timestamp") << "select current_timestamp from dual"
                                       << "current_timestamp";
    QTest::newRow("sequence") << "select s.nextval from dual"
                              << "s.nextval";
    QTest::newRow("with") << "with x as (select 1 from dual) select * from x"
                          << "with";
    QTest::newRow("merge") << "merge into t using u on (t.a=u.a)"
                           << "merge";
    QTest::newRow("for update") << "select a from t for update"
                                << "FOR UPDATE";
    QTest::newRow("connect by") << "select a from t connect by prior a=b"
                                << "CONNECT BY";
    QTest::newRow("to_date without mask") << "select to_date('01.02.2024') from dual"
                                          << "to_date";
    QTest::newRow("instr with position") << "select instr(a,'/',2) from t"
                                         << "instr";
    // The only accepted session setting is NLS_SORT, and only with a known sort name.
    QTest::newRow("other session setting") << "alter session set nls_date_format='DD.MM.YYYY'"
                                           << "NLS_SORT";
    QTest::newRow("unknown sort") << "alter session set nls_sort=GERMAN"
                                  << "NLS_SORT=GERMAN";
    // A block may hold exactly one call on a known package.
    QTest::newRow("two calls in a block") << "begin zef.a(1); zef.b(2); end;"
                                          << "more than one call";
    QTest::newRow("block without package") << "begin dbms_output.put_line('x'); end;"
                                           << "package dbms_output";
    // A semicolon is accepted only as part of a BEGIN…END block.
    QTest::newRow("trailing semicolon") << "select a from t;"
                                        << "';'";
    QTest::newRow("unterminated literal") << "select 'abc from dual"
                                          << "unterminated text literal";
    QTest::newRow("right join") << "select a from t right join u on t.a=u.a"
                                << "RIGHT JOIN";
    QTest::newRow("any") << "select a from t where a = any (select b from u)"
                         << "ANY";
    QTest::newRow("schema") << "select a from zef.karty"
                            << "zef.karty";
    QTest::newRow("question mark bind") << "select a from t where a=?"
                                        << "'?'";
    QTest::newRow("date plus date") << "select sysdate + sysdate from dual"
                                    << "date plus date";
    QTest::newRow("table alias with AS") << "select a from t as x"
                                         << "AS before a table alias";
    // Input made only of whitespace counts as an empty statement, not as a statement with nothing
    // to do.
    QTest::newRow("empty") << "   "
                           << "empty statement";
    // A comparison or IS NULL used as a select item or function argument is refused, both at top
    // level and nested.
    QTest::newRow("condition as a value") << "select 1=1 from dual"
                                          << "condition where a value belongs";
    QTest::newRow("condition as an argument") << "select nvl(dummy is null,1) from dual"
                                              << "condition where a value belongs";
    // Nested far beyond any real statement: refused, never a stack overflow.
    const int deep = 20000;
    // Each of the four rows nests 20000 levels of a different construct: parentheses, unary minus,
    // NOT, and FROM subqueries. Every recursive path therefore needs its own depth limit that
    // raises an error naming nesting.
    QTest::newRow("deep parentheses")
        << "select " + QString(deep, u'(') + '1' + QString(deep, u')') + " from dual"
        << "nesting";
    QTest::newRow("deep signs") << "select " + QStringLiteral("- ").repeated(deep) + "1 from dual"
                                << "nesting";
    QTest::newRow("deep not") << "select 1 from dual where " + QStringLiteral("not ").repeated(deep) + "1=1"
                              << "nesting";
    QTest::newRow("deep subqueries") << QStringLiteral("select * from (").repeated(deep) +
                                            "select 1 from dual" + QString(deep, u')')
                                     << "nesting";
    // Oracle's reserved words name nothing unless quoted; SQLite would refuse some of them only
    // at run time.
    QTest::newRow("reserved word as table") << "select name from insert intoev"
                                            << "table name \"insert\"";
    // level is used as a table alias, and index as a column, without quotes.
    QTest::newRow("reserved word as table alias") << "select 1 from dual level"
                                                  << "\"level\" where a name belongs";
    QTest::newRow("reserved word as column") << "select a from t where index = 1"
                                             << "\"index\" where a name belongs";
    // QChar(0) is spliced in through arg, so the NUL really sits inside the literal.
    QTest::newRow("NUL inside a literal")
        << QStringLiteral("select 'a%1b' from dual").arg(QChar(0)) << "NUL character inside a text literal";
    // A digit from another script must not be taken as part of the number, even though a
    // Unicode-aware digit test would accept it.
    QTest::newRow("a digit of another script in a number")
        << QStringLiteral("select 77%1.0 from dual").arg(QChar(0x07C7)) << "malformed number";
    QTest::newRow("NUL inside a quoted name")
        << QStringLiteral("select \"a%1b\" from dual").arg(QChar(0)) << "NUL character inside a quoted name";
}

// Any successful translation fails the row and prints the produced SQL. An exception of another
// type escapes and fails the test.
void TestOracleTranslation::refusesWhatItDoesNotKnow()
{
    QFETCH(QString, sql);
    QFETCH(QString, named);
    try {
        const OracleTranslation t = translateOracle(sql);
        QFAIL(qPrintable("translated instead of refused: " + t.sql));
    } catch (const SqlDialectError &e) {
        QVERIFY2(e.message().contains(named, Qt::CaseInsensitive), qPrintable(e.message()));
    }
}

// dates lists the zero-based result columns with a date value. In the first row datum counts as a
// date. sysdate-datum (7) is a number, to_char (8) is text and trunc(2.5) (9) is a number, so only
// 0 and 2 to 6 qualify.
void TestOracleTranslation::datesAmongTheResultColumns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QList<int>>("dates");
    QTest::newRow("date expressions")
        << "select datum, id, sysdate, to_date('01.02.2024','DD.MM.YYYY'), trunc(sysdate), sysdate-1, "
           "datum+1/24, sysdate-datum, to_char(sysdate,'DD.MM.YYYY'), trunc(2.5) from logy"
        << QList<int>{0, 2, 3, 4, 5, 6};
    // max of a date column (0), nvl with a date (2) and a scalar subquery min (3) are dates. count
    // (1) is not. A CASE with only date branches (4) counts, but the one whose ELSE is 'x' (5)
    // does not.
    QTest::newRow("aggregates and choices")
        << "select max(l.datum), count(datum), nvl(datum,sysdate), (select min(datum) from logy), "
           "case when id=1 then sysdate end, case when id=1 then sysdate else 'x' end from logy l group by "
           "l.datum, id"
        << QList<int>{0, 2, 3, 4};
    QTest::newRow("link table") << "select ol.datum as d from obj_odb_l@kelto ol" << QList<int>{0};
    // In a compound query a later branch can supply the date type when the first branch has NULL,
    // so column b at index 1 counts.
    QTest::newRow("compound") << "select 1 as a, null as b from dual union all select 2, sysdate from dual"
                              << QList<int>{1};
    // After l.* the column count is unknown, so the second sysdate is not reported.
    QTest::newRow("after a star, unknown") << "select sysdate, l.*, sysdate from logy l" << QList<int>{0};
    QTest::newRow("no query") << "update logy set datum=sysdate" << QList<int>{};
}

void TestOracleTranslation::datesAmongTheResultColumns()
{
    QFETCH(QString, sql);
    QFETCH(QList<int>, dates);
    QCOMPARE(translateOracle(sql).dateResultColumns, dates);
}
// The translator itself reports Oracle's limits, with an ORA code at the start of the message. The
// comparison is a prefix match, so a row may give only the code.
void TestOracleTranslation::oracleLimits_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("oracleError"); // empty: Oracle takes it
    // Builds an IN list of the numbers 0 to count-1, so inList(1000) has exactly 1000 items.
    auto inList = [](int count) {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QString::number(i);
        return "select 1 from dual where 1 in (" + items.join(u',') + ")";
    };
    QTest::newRow("IN list of 1000") << inList(1000) << QString();
    QTest::newRow("IN list of 1001") << inList(1001)
                                     << "ORA-01795: maximum number of expressions in a list is 1000";
    // The NOT IN list of 1001 is refused just as IN is.
    QTest::newRow("NOT IN list of 1001") << inList(1001).replace(" in (", " not in (") << "ORA-01795";
    const QString select = QStringLiteral("select '%1' from dual");
    QTest::newRow("literal of 4000 characters") << select.arg(QString(4000, u'a')) << QString();
    // A doubled quote counts as one character, so 3999 letters plus '' make exactly 4000 and are
    // accepted.
    QTest::newRow("literal of 4000 with a doubled quote")
        << select.arg(QString(3999, u'a') + "''") << QString();
    QTest::newRow("literal of 4001 characters")
        << select.arg(QString(4001, u'a')) << "ORA-01704: string literal too long";
    QTest::newRow("a name as alias") << "select 1 as datum, 2 cislo from dual" << QString();
    QTest::newRow("a quoted reserved word as alias")
        << "select 1 as \"date\", 2 \"level\" from dual" << QString();
    // A reserved word or pseudo-column as an unquoted alias, with or without AS and also inside a
    // subquery, yields ORA-00923.
    QTest::newRow("reserved word after AS") << "select 1 as date from dual"
                                            << "ORA-00923: FROM keyword not found where expected";
    QTest::newRow("reserved word as alias") << "select dummy number from dual"
                                            << "ORA-00923";
    QTest::newRow("pseudo-column as alias") << "select 1 as rownum from dual"
                                            << "ORA-00923";
    QTest::newRow("reserved word as alias in a subquery") << "select x from (select 1 size from dual)"
                                                          << "ORA-00923";
}

void TestOracleTranslation::oracleLimits()
{
    QFETCH(QString, sql);
    QFETCH(QString, oracleError);
    QString message;
    // Only a SqlDialectError is caught, so message stays empty when the translation succeeds.
    try {
        translateOracle(sql);
    } catch (const SqlDialectError &e) {
        message = e.message();
    }
    if (oracleError.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.startsWith(oracleError), qPrintable(message));
}

// Runs the suite without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestOracleTranslation)
#include "tst_oracletranslation.moc"
