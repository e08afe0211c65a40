// Translated statements run on a real SQLite file (with a second file
// attached as kelto) and give the results the central Oracle database gives.

#include "platform/Error.h"
#include "sqldialect/OracleDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace zef::sqldialect;

namespace {

// One embedded connection as the central connection sets it up.
class OracleDb {
public:
    // Opens central.db in the given folder under the Qt connection name, registers the Oracle
    // functions on the raw SQLite handle with this object's session, turns on case-sensitive LIKE
    // and attaches kelto.db. Any failure throws zef::Error, so no half-opened object is left
    // behind. The name must differ from every other live Qt connection, which is why the second
    // connection in secondConnectionHasTheFunctions uses "second".
    OracleDb(const QString &folder, const QString &name) : m_name(name)
    {
        // The session clock returns the settable m_clock and counts each read. The comma operator
        // increments the counter first and then yields the time, so tests can both fix sysdate and
        // count how often it was read. The lambda captures this, so the session must not be used
        // after this object is gone.
        m_session.now = [this] { return ++m_clockCalls, m_clock; };
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        m_db.setDatabaseName(folder + QStringLiteral("/central.db"));
        if (!m_db.open())
            throw zef::Error(m_db.lastError().text());
        // The driver handle is a QVariant that holds a sqlite3 pointer, and constData points at
        // that pointer, so one dereference gives the raw handle; this only works after open
        // succeeded.
        const QVariant handle = m_db.driver()->handle();
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
        // Passes the address of the member m_session, so the registered functions see later
        // changes such as nlsSort set by run(). The object must therefore stay where it is while
        // the connection is open.
        registerOracleFunctions(m_handle, &m_session);
        raw(QStringLiteral("PRAGMA case_sensitive_like=ON"));
        // Attaching makes tables in kelto.db reachable as kelto.name; SQLite creates the file if
        // it does not exist yet.
        raw(QStringLiteral("ATTACH DATABASE '%1/kelto.db' AS kelto").arg(folder));
    }
    // The local QSqlDatabase is cleared before removeDatabase, because Qt warns about removing a
    // connection that a QSqlDatabase still refers to.
    ~OracleDb()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    sqlite3 *handle() const { return m_handle; }
    OracleSession &session() { return m_session; }
    void setClock(const QDateTime &moment) { m_clock = moment; }
    int clockCalls() const { return m_clockCalls; }

    // Runs SQLite text as it is, without translation; used to build the schema and the test data,
    // and throws with the statement as a prefix of the message.
    void raw(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw zef::Error(sql + QStringLiteral(": ") + q.lastError().text());
    }

    // Runs Oracle text; rows of a query, nothing for other statements. Throws on any failure.
    QList<QVariantList> run(const QString &oracle, const QVariantMap &binds = {})
    {
        // Each call translates once. ALTER SESSION SET NLS_SORT never reaches SQLite; it only
        // changes this connection's session and gives no rows.
        const OracleTranslation t = translateOracle(oracle);
        if (t.kind == OracleTranslation::Kind::SetNlsSort) {
            m_session.nlsSort = t.nlsSort;
            return {};
        }
        QSqlQuery q(m_db);
        // A prepare failure and an exec failure both throw with the translated SQL in front of the
        // driver text. failure() hands that whole message back to the tests, which search it for
        // an ORA code.
        if (!q.prepare(t.sql))
            throw zef::Error(t.sql + QStringLiteral(": ") + q.lastError().text());
        // Each map key is bound as a named placeholder with a leading colon. For example,
        // {"p","5"} binds :p to the text "5", not to a number.
        for (auto it = binds.begin(); it != binds.end(); ++it)
            q.bindValue(u':' + it.key(), it.value());
        if (!q.exec())
            throw zef::Error(t.sql + QStringLiteral(": ") + q.lastError().text());
        QList<QVariantList> rows;
        // Statements that are not queries produce no rows here, because next() is false at once,
        // so they return an empty list.
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
        return rows;
    }

    // Gives the first column of the first row, or an invalid QVariant when there are no rows; any
    // further rows and columns are ignored.
    QVariant value(const QString &oracle, const QVariantMap &binds = {})
    {
        const QList<QVariantList> rows = run(oracle, binds);
        return rows.isEmpty() ? QVariant() : rows.first().value(0);
    }

    // Turns the first column of every row into text, with SQL NULL as "NULL", so results compare
    // directly with QStringList literals.
    QStringList column(const QString &oracle, const QVariantMap &binds = {})
    {
        QStringList values;
        for (const QVariantList &row : run(oracle, binds))
            values << (row.value(0).isNull() ? QStringLiteral("NULL") : row.value(0).toString());
        return values;
    }

    // The message of a statement expected to fail.
    QString failure(const QString &oracle, const QVariantMap &binds = {})
    {
        // Only zef::Error is caught, and any other exception propagates. When nothing throws, the
        // sentinel "(no error)" contains no ORA code, so the callers' contains() checks fail.
        try {
            run(oracle, binds);
        } catch (const zef::Error &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }

private:
    // Qt connection name, kept so the destructor can remove the connection.
    QString m_name;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    OracleSession m_session;
    // Default clock is 2024-03-01 10:00 unless a test calls setClock.
    QDateTime m_clock{QDate(2024, 3, 1), QTime(10, 0)};
    // Number of times the session clock was read since construction.
    int m_clockCalls = 0;
};

// Stand-ins for package routines: record their arguments.
QStringList g_calls;

// SQLite scalar callback that stands in for package routines. It joins the arguments as text with
// '|' (NULL as "NULL"), appends the result to g_calls and inserts a row into zapis on the same
// connection. It then fails with ORA-20001 when the first argument is "fail", or returns the
// joined text, e.g. (7,'rid',12) gives "7|rid|12". A zapis table must exist; the insert's result
// code is not checked.
void recordCall(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) {
        // sqlite3_value_text renders numbers as text and returns a null pointer for SQL NULL,
        // which becomes "NULL".
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        args << (text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
    }
    g_calls << args.join(u'|');
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    // This write lets failingBlockLeavesNoWrites check whether a rollback undoes work done inside
    // the routine.
    sqlite3_exec(db, "INSERT INTO zapis(x) VALUES (1)", nullptr, nullptr, nullptr);
    if (args.value(0) == QLatin1String("fail"))
        return sqlite3_result_error(ctx, "ORA-20001: routine failed", -1);
    const QByteArray out = args.join(u'|').toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because out is destroyed when
    // the function returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

// Each test function gets a fresh temporary folder and a fresh connection named "main", and checks
// translated statements against the results Oracle gives.
class TestOracleExecution : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scalarResults_data();
    void scalarResults();
    void oracleErrors_data();
    void oracleErrors();
    void overflowIsNeverStored();
    void groupByConstantIsOneGroup();
    void longChains_data();
    void longChains();
    void emptyTextIsNull();
    void numberColumnsRejectText();
    void sysdateArithmetic();
    void sysdateIsOneValuePerStatement();
    void dateColumnArithmetic();
    void likeIsCaseSensitive();
    void numbersFromTextCompareAsNumbers();
    void rownumLimitsRowsBeforeAggregates();
    void rownumInScalarSubquery();
    void nullsSortLikeOracle();
    void czechSortAfterAlterSession();
    void unionAllOrderedByPositionAndName();
    void linkTablesAndRoutines();
    void anonymousBlockCallsOnce();
    void failingBlockLeavesNoWrites();
    void nextIdPerPartner();
    void secondConnectionHasTheFunctions();

private:
    // Declared before m_db; cleanup() resets m_db first, so the connection is closed before the
    // folder and its files are deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<OracleDb> m_db;
};

// Qt Test calls this before every test function. g_calls is global, so it is cleared here to keep
// tests from seeing each other's calls.
void TestOracleExecution::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = std::make_unique<OracleDb>(m_dir->path(), QStringLiteral("main"));
    g_calls.clear();
}

// The order matters: the connection is closed and removed before the temporary folder is deleted.
void TestOracleExecution::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

// Each row holds one statement of one row, with one expected string for each selected column.
void TestOracleExecution::scalarResults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected"); // "NULL" for a null value
    auto row = [](const char *name, const char *sql, QStringList expected) {
        QTest::newRow(name) << QString::fromUtf8(sql) << expected;
    };
    row("literals", "select 'it''s', ':x', '--' from dual", {"it's", ":x", "--"});
    row("concat", "select 'a'||null||'b', null||null, 'x'||2*3 from dual", {"ab", "NULL", "x6"});
    row("concat of numbers", "select '|'||12.50||'|'||0.5 from dual", {"|12.5|.5"});
    // The expected value of 2/24 is computed as the shortest double text, so the check does not
    // depend on a hand-written decimal.
    row("division", "select 7/2, 2/24, 4/2 from dual",
        {"3.5", QString::number(2.0 / 24, 'g', QLocale::FloatingPointShortest), "2"});
    row("to_char date",
        "select to_char(to_date('01.02.2024 09:05:07','DD.MM.YYYY HH24:MI:SS'),'YYYY-MM-DD hh24:mi:ss') from "
        "dual",
        {"2024-02-01 09:05:07"});
    row("to_char month and minute",
        "select to_char(to_date('2024-11-30 08:07','YYYY-MM-DD HH24:MI'),'dd.mm.yyyy mi') from dual",
        {"30.11.2024 07"});
    row("to_date", "select to_date('01.02.2024','DD.MM.YYYY') from dual", {"2024-02-01 00:00:00"});
    // Mask length is 10 for DD.MM.YYYY, plus 2 spaces, plus 10 for HH24:MI:SS, which makes 22
    // characters; it must still be accepted.
    row("date masks of 22 characters, Oracle's longest",
        "select to_char(to_date('01.02.2024  09:05:00','DD.MM.YYYY  HH24:MI:SS'),'DD.MM.YYYY  HH24:MI:SS') "
        "from dual",
        {"01.02.2024  09:05:00"});
    // Four decimal places round half away from zero: -1.23456 gives -1.2346 and 2.00005 gives
    // 2.0001. FM drops the leading padding, and the 0 keeps "0" before the point.
    row("FM mask",
        "select to_char(0,'FM99999990.0000'), to_char(0.5,'FM99999990.0000'), "
        "to_char(-1.23456,'FM99999990.0000'), to_char(2.00005,'FM99999990.0000') from dual",
        {"0.0000", "0.5000", "-1.2346", "2.0001"});
    // Three digits do not fit the two places of the mask, so the result is hashes instead of a
    // number.
    row("FM mask overflow", "select to_char(123,'FM99') from dual", {"###"});
    row("FM mask of text", "select to_char('1.5','FM90.00') from dual", {"1.50"});
    // Default to_char drops the leading zero and trailing zeros: 0.56 gives ".56", 12.50 gives
    // "12.5" and 5.0 gives "5".
    row("to_char default",
        "select to_char(nvl(null,0)), to_char(0.56), to_char(12.50), to_char(5.0), to_char(-0.5) from dual",
        {"0", ".56", "12.5", "5", "-.5"});
    // decode matches NULL to NULL, unlike '=', so decode(null,...,null,'n') gives 'n'. Its
    // empty-text result '' comes back as NULL.
    row("decode",
        "select decode(0,0,'Áno','Nie'), decode(1,0,'Áno','Nie'), decode(null,0,'a',null,'n','d'), "
        "decode('1',1,'one','other'), decode(0,0,'',1,'*') from dual",
        {"Áno", "Nie", "n", "one", "NULL"});
    row("decode without default", "select decode(5,1,'a') from dual", {"NULL"});
    // Start 0 acts as 1, and a negative start counts from the end. Length 0 or a start past the
    // end gives NULL. Positions count characters, not UTF-8 bytes, so 'čajník' from 2 for 3 gives
    // "ajn".
    row("substr",
        "select substr('abcdef',0,2), substr('abcdef',-2), substr('abc',2,0), substr('abc',5), "
        "substr('čajník',2,3) from dual",
        {"ab", "ef", "NULL", "NULL", "ajn"});
    // With no slash, instr gives 0, so the length is -1 and the result is NULL.
    row("substr before slash",
        "select substr('ab/c',1,instr('ab/c','/')-1), substr('abc',1,instr('abc','/')-1) from dual",
        {"ab", "NULL"});
    // Huge positions and places give NULL or leave the value unchanged rather than raising an
    // error; trunc to -1e15 places gives 0.
    row("positions and places beyond any text",
        "select substr('abc',1e30), substr('abc',-1e30), substr('abc',2,1e30), trunc(1.25,1e15), "
        "trunc(1.25,-1e15) from dual",
        {"NULL", "NULL", "bc", "1.25", "0"});
    row("upper lower", "select upper('čaj'), lower('ŽLTÝ') from dual", {"ČAJ", "žltý"});
    row("trunc number", "select trunc(2.7), trunc(-2.7), trunc(1.2345,2) from dual", {"2", "-2", "1.23"});
    row("trunc date",
        "select trunc(to_date('15.02.2024 13:45','DD.MM.YYYY HH24:MI')), "
        "trunc(to_date('15.02.2024','DD.MM.YYYY'),'MM') from dual",
        {"2024-02-15 00:00:00", "2024-02-01 00:00:00"});
    row("date minus date",
        "select to_date('03.01.2024','DD.MM.YYYY') - to_date('01.01.2024','DD.MM.YYYY') from dual", {"2"});
    row("precedence", "select 2+3*4, (2+3)*4, -2*-3, 10-2-3 from dual", {"14", "20", "6", "5"});
    row("text as number", "select '5'+1, to_number(' 7 ')*2 from dual", {"6", "14"});
    // Rounding is half away from zero in both signs: 2.5 gives 3 and -2.5 gives -3.
    row("round", "select round(2.675,2), round(2.5), round(-2.5) from dual", {"2.68", "3", "-3"});
    // length(0.5) is 2 because the number converts to ".5"; length('') is NULL because empty text
    // is NULL.
    row("length of a number", "select length(0.5), length('abc'), length('') from dual", {"2", "3", "NULL"});
    row("case",
        "select case when 1=1 then 'a' else 'b' end, case 2 when 1 then 'x' when 2 then 'y' end from dual",
        {"a", "y"});
}

// Every statement must give exactly one row; NULL cells are shown as "NULL" to match the data
// column.
void TestOracleExecution::scalarResults()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    const QList<QVariantList> rows = m_db->run(sql);
    QCOMPARE(rows.size(), 1);
    QStringList actual;
    for (const QVariant &v : rows.first())
        actual << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    QCOMPARE(actual, expected);
}

// The expected column is a substring that the thrown message must contain, usually just the ORA
// code.
void TestOracleExecution::oracleErrors_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("oracleError");
    QTest::newRow("division by zero") << "select 1/0 from dual"
                                      << "ORA-01476";
    QTest::newRow("impossible date") << "select to_date('31.02.2024','DD.MM.YYYY') from dual"
                                     << "ORA-01847";
    QTest::newRow("invalid month") << "select to_date('01.13.2024','DD.MM.YYYY') from dual"
                                   << "ORA-01843";
    QTest::newRow("text left over") << "select to_date('01.02.2024x','DD.MM.YYYY') from dual"
                                    << "ORA-01830";
    QTest::newRow("text that is no number") << "select 'abc'+1 from dual"
                                            << "ORA-01722";
    QTest::newRow("decimal comma") << "select '5,5'*2 from dual"
                                   << "ORA-01722";
    QTest::newRow("division of text") << "select substr('kg/x',4)/1000 from dual"
                                      << "ORA-01722";
    QTest::newRow("unknown date mask") << "select to_char(sysdate,'Month') from dual"
                                       << "ORA-01821";
    QTest::newRow("unknown number mask") << "select to_char(5,'FM$999') from dual"
                                         << "ORA-01481";
    // Conditions that compare nothing: SQLite would read the value as true or false.
    QTest::newRow("where a column") << "select 1 from dual where dummy"
                                    << "ORA-00920: invalid relational operator";
    QTest::newRow("having a number") << "select count(*) from dual having 1"
                                     << "ORA-00920";
    QTest::newRow("or a number") << "select 1 from dual where dummy='X' or 2"
                                 << "ORA-00920";
    QTest::newRow("and a bind") << "select 1 from dual where :a and dummy='X'"
                                << "ORA-00920";
    QTest::newRow("not a column") << "select 1 from dual where not dummy"
                                  << "ORA-00920";
    QTest::newRow("join on a column") << "select 1 from dual a join dual b on a.dummy"
                                      << "ORA-00920";
    QTest::newRow("when a value") << "select case when dummy then 1 end from dual"
                                  << "ORA-00920";
    QTest::newRow("update where a number") << "update t set a=1 where 1"
                                           << "ORA-00920";
    // Columns a grouped query cannot give one value for.
    QTest::newRow("group by a position") << "select dummy, count(*) from dual group by 1"
                                         << "ORA-00979: not a GROUP BY expression";
    QTest::newRow("grouped by a text") << "select dummy, count(*) from dual group by 'x'"
                                       << "ORA-00979";
    QTest::newRow("having a column not grouped") << "select count(*) from dual group by 1 having dummy='X'"
                                                 << "ORA-00979";
    QTest::newRow("column beside an aggregate") << "select dummy, count(*) from dual"
                                                << "ORA-00937: not a single-group group function";
    // Numbers beyond Oracle's NUMBER: SQLite would go on with infinity.
    QTest::newRow("literal beyond") << "select 1e400 from dual"
                                    << "ORA-01426: numeric overflow";
    // -1e126 already counts as overflow, while 1e125 is stored in overflowIsNeverStored.
    QTest::newRow("literal at the limit") << "select -1e126 from dual"
                                          << "ORA-01426";
    QTest::newRow("product beyond") << "select 1e100*1e100 from dual"
                                    << "ORA-01426";
    QTest::newRow("sum beyond") << "select 9e125+1e125 from dual"
                                << "ORA-01426";
    QTest::newRow("quotient beyond") << "select 1e125/1e-10 from dual"
                                     << "ORA-01426";
    QTest::newRow("aggregate beyond") << "select sum(x) from (select 9e125 as x from dual union all "
                                         "select 9e125 from dual)"
                                      << "ORA-01426";
    QTest::newRow("text read as a number beyond") << "select to_number('1e200') from dual"
                                                  << "ORA-01426";
    QTest::newRow("text read as infinity") << "select to_number('1e999') from dual"
                                           << "ORA-01426";
    QTest::newRow("text compared as a number beyond") << "select 1 from dual where 5 = '-1e999'"
                                                      << "ORA-01426";
    // Date masks longer than Oracle takes.
    QTest::newRow("to_char mask too long") << "select to_char(sysdate,'DD.MM.YYYY HH24:MI:SS  ') from dual"
                                           << "ORA-01801: date format is too long";
    QTest::newRow("to_date mask too long")
        << "select to_date('01.02.2024','DD.MM.YYYY             ') from dual"
        << "ORA-01801";
    // Dates outside the years 1 to 9999.
    QTest::newRow("days beyond any year") << "select sysdate - 1e15 from dual"
                                          << "ORA-01841: (full) year must be between -4713 and +9999";
    QTest::newRow("days added beyond") << "select sysdate + 1e15 from dual"
                                       << "ORA-01841";
    // 740000 days is about 2026 years, so from 2024-03-01 the result lands before the year 1.
    QTest::newRow("before the year 1") << "select sysdate - 740000 from dual"
                                       << "ORA-01841";
    // 23:00 on 31.12.9999 plus 1/12 of a day (two hours) crosses into the year 10000.
    QTest::newRow("after the year 9999")
        << "select to_date('31.12.9999 23:00','DD.MM.YYYY HH24:MI') + 1/12 from dual"
        << "ORA-01841";
}

// QVERIFY2 prints the full message when the expected code is missing.
void TestOracleExecution::oracleErrors()
{
    QFETCH(QString, sql);
    QFETCH(QString, oracleError);
    const QString message = m_db->failure(sql);
    QVERIFY2(message.contains(oracleError), qPrintable(message));
}

// Every failing statement must leave the table untouched, so the final count finds exactly the one
// stored 1e125 row. Both x*10 and x+x*9 give 1e126, which is beyond the limit.
void TestOracleExecution::overflowIsNeverStored()
{
    m_db->raw("CREATE TABLE n(x NUMBER CHECK (typeof(x) IN ('integer','real','null')))");
    m_db->run("insert into n(x) values (1e125)");
    QVERIFY(m_db->failure("insert into n(x) values (1e400)").contains("ORA-01426"));
    QVERIFY(m_db->failure("insert into n(x) values (1e100*1e100)").contains("ORA-01426"));
    QVERIFY(m_db->failure("update n set x=x*10").contains("ORA-01426"));
    QVERIFY(m_db->failure("insert into n(x) select x+x*9 from n").contains("ORA-01426"));
    QVERIFY(m_db->failure("update n set x=to_number('1e999')").contains("ORA-01426"));
    QCOMPARE(m_db->column("select count(*) from n where x=1e125"), QStringList{"1"});
}

void TestOracleExecution::groupByConstantIsOneGroup()
{
    m_db->raw("CREATE TABLE t(a, b)");
    m_db->raw("CREATE TABLE e(a)");
    m_db->raw("INSERT INTO t VALUES (1,'x'),(2,'x'),(3,'y')");
    // Oracle groups by the number itself, not by the first column.
    QCOMPARE(m_db->column("select count(*) from t group by 1"), QStringList{"3"});
    QCOMPARE(m_db->column("select count(*) from t group by -1, (2)"), QStringList{"3"});
    QCOMPARE(m_db->column("select 7, max(a) from t group by 1"), QStringList{"7"});
    // An empty table grouped by a constant gives no group and therefore no row, not a count of 0.
    QCOMPARE(m_db->run("select count(*) from e group by 1").size(), 0);
    // Grouping by columns and by expressions of them still works.
    QCOMPARE(m_db->column("select b||':'||count(*) from t group by b order by b"),
             (QStringList{"x:2", "y:1"}));
    QCOMPARE(m_db->column("select upper(t.b) from t group by upper(b) having count(*)>1"), QStringList{"X"});
}

// Very long flat chains of operators must evaluate to the right value.
void TestOracleExecution::longChains_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<qlonglong>("expected");
    // 64000 ones joined by '+' must sum to 64000.
    QStringList ones(64000, QStringLiteral("1"));
    QTest::newRow("64000 ones") << ones.join(u'+') << qlonglong(64000);
    // Signs in every position of a long run: a split that lost a sign would show.
    QString signs = QStringLiteral("1000");
    qlonglong sum = 1000;
    for (int i = 1; i <= 5000; ++i) {
        // i is subtracted when it is divisible by 3 or 7 (e.g. 3, 6, 7, 9, 12, 14), and added
        // otherwise; sum follows the same rule, starting from 1000.
        const bool minus = i % 3 == 0 || i % 7 == 0;
        signs += (minus ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(i);
        sum += minus ? -i : i;
    }
    QTest::newRow("signs") << signs << sum;
    QStringList factors(64000, QStringLiteral("1"));
    factors.last() = QStringLiteral("2");
    QTest::newRow("64000 factors") << factors.join(u'*') << qlonglong(2);
    // Left to right with precedence: 10-2-3 is 5, plus 4*2*3 which is 24, minus 6/3 which is 2,
    // gives 27.
    QTest::newRow("short, left to right") << QStringLiteral("10-2-3+4*2*3-6/3") << qlonglong(27);
}

void TestOracleExecution::longChains()
{
    QFETCH(QString, expression);
    QFETCH(qlonglong, expected);
    QCOMPARE(m_db->value("select " + expression + " from dual").toLongLong(), expected);
}

// The empty literal, upper('') and a zero-length substr joined with '' all store NULL, and v=''
// matches no row.
void TestOracleExecution::emptyTextIsNull()
{
    m_db->raw("CREATE TABLE s(v TEXT)");
    m_db->run("insert into s(v) values ('')");
    m_db->run("insert into s(v) values (upper(''))");
    m_db->run("insert into s(v) values (substr('abc',2,0)||'')");
    QCOMPARE(m_db->value("select count(*) from s where v is null").toInt(), 3);
    QCOMPARE(m_db->value("select count(*) from s where v=''").toInt(), 0);
}

void TestOracleExecution::numberColumnsRejectText()
{
    // The schema's convention for numeric columns, checked against the translated insert.
    m_db->raw("CREATE TABLE n(x NUMBER CHECK (typeof(x) IN ('integer','real','null')))");
    // The text '5' is stored as a number and passes the typeof check. '5,5' cannot become a
    // number, so it stays text and SQLite's CHECK constraint rejects it.
    m_db->run("insert into n(x) values ('5')");
    QCOMPARE(m_db->column("select x from n"), QStringList{"5"});
    QVERIFY(m_db->failure("insert into n(x) values ('5,5')").contains("CHECK constraint"));
}

void TestOracleExecution::sysdateArithmetic()
{
    // With sysdate at 2024-03-01 00:30, sysdate-2 is 2024-02-28 00:30. That keeps -1h, -3h and -1d
    // and drops -3d (02-27). sysdate-2/24 is 02-29 22:30, which keeps only -1h.
    m_db->setClock(QDateTime(QDate(2024, 3, 1), QTime(0, 30)));
    m_db->raw("CREATE TABLE ev(name TEXT, datum TEXT)");
    m_db->raw("INSERT INTO ev VALUES ('-1h','2024-02-29 23:30:00'),('-3h','2024-02-29 21:30:00'),"
              "('-1d','2024-02-29 00:30:00'),('-3d','2024-02-27 00:30:00')");
    QCOMPARE(m_db->value("select sysdate from dual").toString(), "2024-03-01 00:30:00");
    QCOMPARE(m_db->column("select name from ev where datum>sysdate-2 order by datum desc"),
             (QStringList{"-1h", "-3h", "-1d"}));
    QCOMPARE(m_db->column("select name from ev where datum>sysdate-2/24"), QStringList{"-1h"});
    // 2024 has 29 February, so two days before 1 March is 28 February.
    QCOMPARE(m_db->value("select trunc(sysdate)-2 from dual").toString(), "2024-02-28 00:00:00"); // leap year
    QCOMPARE(m_db->column("select name from ev where datum>=trunc(sysdate)-2 order by datum desc"),
             (QStringList{"-1h", "-3h", "-1d"}));
    QCOMPARE(m_db->value("select to_char(sysdate-2/24,'YYYY-MM-DD hh24:mi:ss') from dual").toString(),
             "2024-02-29 22:30:00");
    // 1/24/60 of a day is one minute.
    QCOMPARE(m_db->value("select sysdate+1/24/60 from dual").toString(), "2024-03-01 00:31:00");
}

// The statement reads the clock once even though it returns three rows, so every row shows the
// same sysdate.
void TestOracleExecution::sysdateIsOneValuePerStatement()
{
    m_db->raw("CREATE TABLE t(a)");
    m_db->raw("INSERT INTO t VALUES (1),(2),(3)");
    const int before = m_db->clockCalls();
    QCOMPARE(m_db->column("select sysdate from t").size(), 3);
    QCOMPARE(m_db->clockCalls() - before, 1);
}

void TestOracleExecution::dateColumnArithmetic()
{
    m_db->raw("CREATE TABLE d(datum TEXT)");
    m_db->raw("INSERT INTO d VALUES ('2024-02-28 12:00:00')");
    // column() keeps only the first value: adding one day crosses into 29 February.
    QCOMPARE(m_db->column("select datum+1, d.datum-0.5 from d"), QStringList{"2024-02-29 12:00:00"});
    // Half a day before 12:00 on 28 February is midnight of the same day.
    QCOMPARE(m_db->value("select d.datum-0.5 from d").toString(), "2024-02-28 00:00:00");
}

void TestOracleExecution::likeIsCaseSensitive()
{
    m_db->raw("CREATE TABLE k(nazov TEXT)");
    m_db->raw("INSERT INTO k VALUES ('abc'),('Abc')");
    QCOMPARE(m_db->column("select nazov from k where nazov like 'Ab%'"), QStringList{"Abc"});
    // The pattern built from the bind :p is case-sensitive too, so "ab%" matches only 'abc'.
    QCOMPARE(m_db->column("select nazov from k where nazov like :p||'%'", {{"p", "ab"}}), QStringList{"abc"});
}

void TestOracleExecution::numbersFromTextCompareAsNumbers()
{
    m_db->raw("CREATE TABLE t(id NUMBER)");
    m_db->raw("INSERT INTO t VALUES (5),(6)");
    // Text binds compared with a numeric column, or with an expression of it, are compared as
    // numbers. For example, nvl(id,0)+1 equals "7" only for id 6.
    QCOMPARE(m_db->column("select id from t where id=:p", {{"p", "5"}}), QStringList{"5"});
    QCOMPARE(m_db->column("select id from t where id+0=:p", {{"p", "5"}}), QStringList{"5"});
    QCOMPARE(m_db->column("select id from t where nvl(id,0)+1=:p", {{"p", "7"}}), QStringList{"6"});
    QCOMPARE(m_db->column("select id from t where id in (-1,:p)", {{"p", "6"}}), QStringList{"6"});
}

// rownum limits the rows before COUNT and DISTINCT see them. rownum=1 with b=2 counts one row, and
// the first three rows all have b=2, so DISTINCT b gives one value.
void TestOracleExecution::rownumLimitsRowsBeforeAggregates()
{
    m_db->raw("CREATE TABLE t(a, b)");
    m_db->raw("INSERT INTO t VALUES (1,2),(2,2),(3,2),(4,1)");
    QCOMPARE(m_db->value("select count(*) from t where rownum=1 and b=2").toInt(), 1);
    QCOMPARE(m_db->value("select count(*) from t where b=2 and rownum<=2").toInt(), 2);
    QCOMPARE(m_db->value("select count(*) from t x where x.b=2 and rownum<3").toInt(), 2);
    QCOMPARE(m_db->run("select a from t where rownum=1 and b=2 order by a desc").size(), 1);
    QCOMPARE(m_db->run("select distinct b from t where rownum<=3").size(), 1);
    QCOMPARE(m_db->run("select a from t where rownum<=3").size(), 3);
}

void TestOracleExecution::rownumInScalarSubquery()
{
    m_db->raw("CREATE TABLE t(id)");
    m_db->raw("CREATE TABLE u(id, a)");
    m_db->raw("INSERT INTO t VALUES (1),(2),(3)");
    m_db->raw("INSERT INTO u VALUES (1,'x'),(1,'y'),(2,'z')");
    // rownum inside the scalar subquery limits each outer row separately. id 1 has two matches, so
    // either may come back; id 3 has none and gives NULL.
    const QList<QVariantList> rows =
        m_db->run("select t.id, (select a from u where rownum=1 and u.id=t.id) as a from t order by t.id");
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0).at(1).toString() == "x" || rows.at(0).at(1).toString() == "y");
    QCOMPARE(rows.at(1).at(1).toString(), "z");
    QVERIFY(rows.at(2).at(1).isNull());
}

// NULL sorts as the highest value: last when ascending, first when descending, and NULLS FIRST
// moves it to the front. Numbers sort numerically, so 10 comes after 2.
void TestOracleExecution::nullsSortLikeOracle()
{
    m_db->raw("CREATE TABLE t(p NUMBER, n NUMBER)");
    m_db->raw("INSERT INTO t VALUES (2,10),(NULL,NULL),(1,9),(10,100)");
    QCOMPARE(m_db->column("select p from t order by p desc"), (QStringList{"NULL", "10", "2", "1"}));
    QCOMPARE(m_db->column("select n from t order by n"), (QStringList{"9", "10", "100", "NULL"}));
    QCOMPARE(m_db->column("select n from t order by n nulls first"), (QStringList{"NULL", "9", "10", "100"}));
}

void TestOracleExecution::czechSortAfterAlterSession()
{
    m_db->raw("CREATE TABLE k(nazov TEXT)");
    m_db->raw("INSERT INTO k VALUES ('hrad'),('chata'),('čaj'),('cesta')");
    // Before ALTER SESSION the order is plain character order, which puts 'čaj' after every ASCII
    // word.
    QCOMPARE(m_db->column("select nazov from k order by nazov"),
             (QStringList{"cesta", "chata", "hrad", "čaj"}));
    m_db->run("ALTER SESSION SET NLS_SORT=XCZECH");
    QCOMPARE(m_db->session().nlsSort, "XCZECH");
    // With XCZECH, 'č' follows 'c' and 'ch' sorts after 'h', so "chata" moves to the end.
    QCOMPARE(m_db->column("select nazov from k order by nazov"),
             (QStringList{"cesta", "čaj", "hrad", "chata"}));
}

void TestOracleExecution::unionAllOrderedByPositionAndName()
{
    m_db->raw("CREATE TABLE k(nazov TEXT, used NUMBER)");
    m_db->raw("INSERT INTO k VALUES ('čaj',1),('cesta',1),('hrad',0)");
    m_db->run("ALTER SESSION SET NLS_SORT=XCZECH");
    const QList<QVariantList> rows =
        m_db->run("select '2' as zotr, nazov from k where used=1 union all select '1' as zotr, nazov from k "
                  "where used=0 order by 1,nazov");
    QStringList order;
    for (const QVariantList &row : rows)
        order << row.at(0).toString() + row.at(1).toString();
    QCOMPARE(order, (QStringList{"1hrad", "2cesta", "2čaj"}));
}

void TestOracleExecution::linkTablesAndRoutines()
{
    m_db->raw("CREATE TABLE kelto.x(v)");
    m_db->raw("CREATE TABLE x(v)");
    m_db->raw("INSERT INTO kelto.x VALUES ('from kelto')");
    m_db->raw("INSERT INTO x VALUES ('from main')");
    m_db->raw("CREATE TABLE zapis(x)");
    // The database link @kelto reads the attached kelto.x, not main.x.
    QCOMPARE(m_db->column("select v from x@kelto"), QStringList{"from kelto"});
    // The callback is registered under the full dotted name including @kelto. The next calls, one
    // written in mixed case, must both reach it.
    QCOMPARE(sqlite3_create_function_v2(m_db->handle(), "vamor_zef.getcenu3@kelto", 3, SQLITE_UTF8, nullptr,
                                        recordCall, nullptr, nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(
        m_db->value("select vamor_zef.getcenu3@kelto(k,'rid',:p) from (select 7 as k from dual)", {{"p", 12}})
            .toString(),
        "7|rid|12");
    QCOMPARE(m_db->value("select to_char(vamor_zef.GetCenu3@KELTO(1,'r',2)) from dual").toString(), "1|r|2");
}

void TestOracleExecution::anonymousBlockCallsOnce()
{
    m_db->raw("CREATE TABLE zapis(x)");
    QCOMPARE(sqlite3_create_function_v2(m_db->handle(), "zef.setminmax", 4, SQLITE_UTF8, nullptr, recordCall,
                                        nullptr, nullptr, nullptr),
             SQLITE_OK);
    // A begin/end block holding one routine call must translate to a Call.
    const OracleTranslation t = translateOracle("begin\nzef.setminmax(1,2,:q,'');\nend;");
    QCOMPARE(t.kind, OracleTranslation::Kind::Call);
    m_db->run("begin\nzef.setminmax(1,2,:q,'');\nend;", {{"q", 3}});
    // The call runs exactly once, with :q bound to 3 and '' passed as NULL.
    QCOMPARE(g_calls, QStringList{"1|2|3|NULL"});
}

void TestOracleExecution::failingBlockLeavesNoWrites()
{
    // The connection runs a call inside a savepoint and rolls back on error, as PL/SQL does.
    m_db->raw("CREATE TABLE zapis(x)");
    QCOMPARE(sqlite3_create_function_v2(m_db->handle(), "zef.setobjround", 3, SQLITE_UTF8, nullptr,
                                        recordCall, nullptr, nullptr, nullptr),
             SQLITE_OK);
    // This savepoint and the rollback around the call are the steps the connection wraps around a
    // call. The test repeats them by hand.
    m_db->raw("SAVEPOINT call");
    const QString message = m_db->failure("begin\nzef.setobjround('fail',2,3);\nend;");
    m_db->raw("ROLLBACK TO call");
    m_db->raw("RELEASE call");
    QVERIFY2(message.contains("ORA-20001"), qPrintable(message));
    // One call was recorded, yet zapis is empty, so the insert made inside the failing routine was
    // undone.
    QCOMPARE(g_calls.size(), 1);
    QCOMPARE(m_db->value("select count(*) from zapis").toInt(), 0);
}

void TestOracleExecution::nextIdPerPartner()
{
    m_db->raw("CREATE TABLE obj(id NUMBER, partner NUMBER, kod_id NUMBER)");
    // The subquery numbers ids separately for each partner: partner 10 gets 1 then 2, and partner
    // 11 starts again at 1. The partner is bound as text "10" and still matches the numeric
    // column.
    const QString insert = "insert into obj(id,kod_id,partner) values ((select nvl(max(id),0)+1 from obj "
                           "where partner=:p),:k,:p)";
    m_db->run(insert, {{"p", "10"}, {"k", 1}});
    m_db->run(insert, {{"p", "10"}, {"k", 2}});
    m_db->run(insert, {{"p", "11"}, {"k", 3}});
    QCOMPARE(m_db->column("select id from obj order by kod_id"), (QStringList{"1", "2", "1"}));
}

void TestOracleExecution::secondConnectionHasTheFunctions()
{
    // A second connection on the same folder gets the functions on its own handle; it is destroyed
    // at the end of this function, before cleanup().
    OracleDb second(m_dir->path(), QStringLiteral("second"));
    QCOMPARE(second.value("select to_char(1.5,'FM90.00') from dual").toString(), "1.50");
    second.run("ALTER SESSION SET NLS_SORT=XCZECH");
    // ALTER SESSION on the second connection changes only its own session and leaves main's
    // nlsSort empty.
    QCOMPARE(m_db->session().nlsSort, QString()); // the sort order belongs to one connection
}

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs the tests. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestOracleExecution)
#include "tst_oracleexecution.moc"
