// zef-centraldb as the people who run the service use it: create a database,
// fill it with demo data, answer statements; output format and exit codes.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// exitCode -1 with empty output is what a run that did not finish in time returns.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool binary at the ZEF_CENTRALDB_TOOL path and waits up to 120 s. Output is decoded
// as UTF-8 so that Slovak diacritics compare exactly.
ToolRun runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZEF_CENTRALDB_TOOL), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestCentralDbTool : public QObject {
    Q_OBJECT

private slots:
    void init();
    void createsEmptyDatabaseOnce();
    void createsDemoData();
    void printsRowsAndChanges();
    void printsDatesAsTheProgramShowsThem();
    void errorStopsTheRun();
    void sessionSettingHoldsForTheNextStatement();
    void acceptsTheAnonymousBlock();
    void refusesMissingFileAndBadUsage();

private:
    // The database file lives inside the temporary directory of the current test.
    QString file() const { return m_dir->filePath(QStringLiteral("zef.db")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCentralDbTool::init()
{
    // init() runs before every test slot. Replacing the pointer destroys the previous
    // QTemporaryDir, which removes its files, so each test starts with no database file.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestCentralDbTool::createsEmptyDatabaseOnce()
{
    const ToolRun created = runTool({QStringLiteral("create"), file()});
    QCOMPARE(created.exitCode, 0);
    QVERIFY(QFile::exists(file()));
    // create also writes a companion file with the suffix "-kelto" next to the database.
    QVERIFY(QFile::exists(file() + QStringLiteral("-kelto")));
    // Query output is one header line of upper-cased column names, then one line per row.
    QCOMPARE(
        runTool({QStringLiteral("sql"), file(), QStringLiteral("select count(*) as pocet from karty")}).out,
        QStringLiteral("POCET\n0\n"));

    // A second create on an existing file exits with 1 and names the file on stderr. The partner
    // count of 0 shows that --demo added nothing.
    const ToolRun again = runTool({QStringLiteral("create"), file(), QStringLiteral("--demo")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.err.contains(file()));
    // Without an alias, the header is the expression itself in upper case.
    QCOMPARE(runTool({QStringLiteral("sql"), file(), QStringLiteral("select count(*) from partneri")}).out,
             QStringLiteral("COUNT(*)\n0\n"));
}

void TestCentralDbTool::createsDemoData()
{
    const ToolRun created = runTool({QStringLiteral("create"), file(), QStringLiteral("--demo"),
                                     QStringLiteral("--cards"), QStringLiteral("120")});
    QCOMPARE(created.exitCode, 0);
    // The output of create must contain this identifier.
    QVERIFY(created.out.contains(QStringLiteral("1627384950")));
    // 120 goods and the two deposit packagings; the demo partner logs in.
    const ToolRun rows =
        runTool({QStringLiteral("sql"), file(), QStringLiteral("select count(*) from karty"),
                 QStringLiteral("select nazov from partneri where id='12345' and heslo='67890'")});
    QCOMPARE(rows.exitCode, 0);
    // The results of several statements are printed one after another with no separator line.
    QCOMPARE(rows.out, QStringLiteral("COUNT(*)\n122\nNAZOV\nPotraviny U Janka\n"));
}

void TestCentralDbTool::printsRowsAndChanges()
{
    QCOMPARE(runTool({QStringLiteral("create"), file()}).exitCode, 0);
    // Each change prints its affected row count: 1, 1, then 2, because the update matches both
    // partners.
    const ToolRun run = runTool(
        {QStringLiteral("sql"), file(),
         QStringLiteral("insert into partneri (id, heslo, nazov) values (1, '11111', 'Obchod Čučoriedka')"),
         QStringLiteral("insert into partneri (id, heslo, ext_id) values (2, '22222', '')"),
         QStringLiteral("update partneri set ulica='Lipová 3' where id>0"),
         QStringLiteral("select id, nazov, ext_id, 7/2 as pol from partneri order by id")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // Columns are separated by tabs. The empty ext_id and the unset columns both print as empty
    // fields, and 7/2 prints 3.5 rather than an integer.
    QCOMPARE(run.out,
             QStringLiteral("1\n1\n2\nID\tNAZOV\tEXT_ID\tPOL\n1\tObchod Čučoriedka\t\t3.5\n2\t\t\t3.5\n"));
}

void TestCentralDbTool::printsDatesAsTheProgramShowsThem()
{
    QCOMPARE(runTool({QStringLiteral("create"), file()}).exitCode, 0);
    // 29.02.2024 is a leap day, so datum+1 must roll over to 01.03.2024.
    const ToolRun run =
        runTool({QStringLiteral("sql"), file(),
                 QStringLiteral("insert into logy (partner, datum, operacia) values "
                                "(1, to_date('29.02.2024 23:05:09','DD.MM.YYYY HH24:MI:SS'), 'x')"),
                 QStringLiteral("select datum, trunc(datum) as den, datum+1 as zajtra, "
                                "to_char(datum,'YYYY-MM-DD hh24:mi:ss') as text from logy"),
                 QStringLiteral("select * from logy"), QStringLiteral("select sysdate as teraz from dual")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    const QStringList lines = run.out.split(u'\n');
    // Dates print as DD.MM.YYYY HH24:MI:SS. trunc keeps the day at midnight, to_char output is
    // printed unchanged as text, and select * lists the logy columns in table order with nulls
    // left empty.
    QCOMPARE(
        lines.mid(0, 6),
        (QStringList{"1", "DATUM\tDEN\tZAJTRA\tTEXT",
                     "29.02.2024 23:05:09\t29.02.2024 00:00:00\t01.03.2024 23:05:09\t2024-02-29 23:05:09",
                     "PARTNER\tDATUM\tVERZIA\tIP\tOPERACIA", "1\t29.02.2024 23:05:09\t\t\tx", "TERAZ"}));
    // sysdate changes from run to run, so only its form is checked.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(lines.value(6))
                 .hasMatch(),
             qPrintable(run.out));
}

void TestCentralDbTool::errorStopsTheRun()
{
    QCOMPARE(runTool({QStringLiteral("create"), file()}).exitCode, 0);
    // The second insert repeats id 1. The run stops there, so only the first count "1" is printed
    // and the third insert never runs.
    const ToolRun run = runTool({QStringLiteral("sql"), file(),
                                 QStringLiteral("insert into obj_l (id, partner) values (1, 5)"),
                                 QStringLiteral("insert into obj_l (id, partner) values (1, 6)"),
                                 QStringLiteral("insert into obj_l (id, partner) values (2, 7)")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QStringLiteral("1\n"));
    QVERIFY2(run.err.contains(QStringLiteral("UNIQUE")), qPrintable(run.err));
    // A count of 1 shows that the first insert stays committed after the later failure.
    QCOMPARE(runTool({QStringLiteral("sql"), file(), QStringLiteral("select count(*) from obj_l")}).out,
             QStringLiteral("COUNT(*)\n1\n"));

    const ToolRun unknown =
        runTool({QStringLiteral("sql"), file(), QStringLiteral("select a from t connect by prior a=b")});
    QCOMPARE(unknown.exitCode, 1);
    QVERIFY2(unknown.err.contains(QStringLiteral("CONNECT BY"), Qt::CaseInsensitive),
             qPrintable(unknown.err));
}

void TestCentralDbTool::sessionSettingHoldsForTheNextStatement()
{
    QCOMPARE(runTool({QStringLiteral("create"), file()}).exitCode, 0);
    QStringList statements{QStringLiteral("sql"), file()};
    int id = 1;
    // Inserts the four names with ids 1 to 4, and each insert prints 1.
    for (const QString &name :
         {QStringLiteral("hrad"), QStringLiteral("chata"), QStringLiteral("čaj"), QStringLiteral("cesta")})
        statements
            << QStringLiteral("insert into karty (kod_id, nazov) values (%1, '%2')").arg(id++).arg(name);
    // ALTER SESSION prints 0, and its sort setting applies to the next statement. As a result
    // cesta sorts before čaj, and chata sorts after hrad.
    statements << QStringLiteral("ALTER SESSION SET NLS_SORT=XCZECH")
               << QStringLiteral("select nazov from karty order by nazov");
    const ToolRun run = runTool(statements);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("1\n1\n1\n1\n0\nNAZOV\ncesta\nčaj\nhrad\nchata\n"));
}

void TestCentralDbTool::acceptsTheAnonymousBlock()
{
    QCOMPARE(runTool({QStringLiteral("create"), file()}).exitCode, 0);
    const ToolRun run = runTool(
        {QStringLiteral("sql"), file(), QStringLiteral("begin\nzef.setminmax(12345,1001,4,'Nápoje');\nend;"),
         QStringLiteral("select kategoria, zef.getminimum(12345,1001) as minimum from minmax")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("0\nKATEGORIA\tMINIMUM\nNápoje\t4\n"));
}

void TestCentralDbTool::refusesMissingFileAndBadUsage()
{
    // sql on a missing file fails with a message on stderr and does not create the file.
    const ToolRun missing = runTool({QStringLiteral("sql"), file(), QStringLiteral("select 1 from dual")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(!missing.err.isEmpty());
    QVERIFY(!QFile::exists(file()));
    // A usage slip is 1 as any other run that did nothing.
    QCOMPARE(runTool({}).exitCode, 1);
    // A non-numeric --cards value is refused with exit code 1.
    QCOMPARE(
        runTool({QStringLiteral("create"), file(), QStringLiteral("--cards"), QStringLiteral("x")}).exitCode,
        1);
}

QTEST_GUILESS_MAIN(TestCentralDbTool)
#include "tst_centraldbtool.moc"
