/*
 * Runs the export engine end to end through ExportHarness. Each test makes a folder and adds
 * overview records carrying a folder (cesta), save flags and queries. It then runs one overview
 * number and checks four things: the returned outcome, the folder's file entries, the file's
 * bytes, and the dialogs, log lines and shell openings the harness recorded. Data-driven tests
 * pair a _data slot that fills QTest rows with the slot of the same name, which QFETCHes the
 * columns in the same order. Failure cases first write an old a.csv and require it to stay byte
 * for byte, with no new entry left beside it.
 */
#include "ExportHarness.h"

#include "platform/CodePage.h"

#include <QProcess>
#include <QTest>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

// QtTest runs each private slot as a test, and a slot named X_data supplies the rows that slot X
// runs once each.
class TestExportEngine : public QObject {
    Q_OBJECT
private slots:
    void target_data();
    void target();
    void finishing_data();
    void finishing();
    void recordMustBeOne_data();
    void recordMustBeOne();
    void unknownTypeRunsFileNameQueryOnly_data();
    void unknownTypeRunsFileNameQueryOnly();
    void unusableNames_data();
    void unusableNames();
    void failuresLeaveTheOldFile_data();
    void failuresLeaveTheOldFile();
    void realFileSystemFailuresLeaveTheOldFile_data();
    void realFileSystemFailuresLeaveTheOldFile();
    void faultyQueryNamesOverviewQueryAndDriver();
    void emptyResultGivesEmptyFileAndMessage();
    void datesAndNumbersOfTheEmbeddedDatabase();
    void unwritableNumberStopsTheExport();
    void rawDateColumnsAsOracleDates();
    void charactersTheCodePageLacks();
    void longExportShowsProgressAndCanBeCancelled();
};

// autoSave "1", and any value other than "0", writes straight to cesta plus a.csv without a
// dialog. "0" opens a save dialog proposing the folder plus a.csv and writes to whatever path it
// returns, or writes nothing when the answer is empty.
void TestExportEngine::target_data()
{
    QTest::addColumn<QString>("autoSave");
    QTest::addColumn<QString>("cestaSuffix"); // appended to the out folder
    QTest::addColumn<QString>("dialogAnswer");
    QTest::addColumn<QString>("written");    // relative to the out folder, "" = nothing
    QTest::addColumn<QString>("saveDialog"); // what the save dialog was given, "" = none
    // Marker suffixes are turned into folders in target(); an empty suffix leaves the folder as
    // the harness gives it, ending in a separator.
    QTest::newRow("1: folder and name") << "1"
                                        << ""
                                        << ""
                                        << "a.csv"
                                        << "";
    // CESTA is a folder whether or not it ends in a separator.
    QTest::newRow("1: folder without its separator") << "1"
                                                     << "<no separator>"
                                                     << ""
                                                     << "a.csv"
                                                     << "";
    // The trailing separator is swapped for a backslash, so a Windows-style folder end must be
    // accepted on any system.
    QTest::newRow("1: folder ending in a backslash") << "1"
                                                     << "<backslash>"
                                                     << ""
                                                     << "a.csv"
                                                     << "";
    // Only "0" leads to the dialog; "x" takes the same path as "1".
    QTest::newRow("other value like 1") << "x"
                                        << ""
                                        << ""
                                        << "a.csv"
                                        << "";
    QTest::newRow("0: dialog confirmed") << "0"
                                         << ""
                                         << "chosen.txt"
                                         << "chosen.txt"
                                         << "<folder>a.csv";
    // An empty dialog answer is a cancel: outcome Cancelled, no file, no completion message and no
    // opening.
    QTest::newRow("0: dialog cancelled") << "0"
                                         << ""
                                         << ""
                                         << ""
                                         << "<folder>a.csv";
}

void TestExportEngine::target()
{
    QFETCH(QString, autoSave);
    QFETCH(QString, cestaSuffix);
    QFETCH(QString, dialogAnswer);
    QFETCH(QString, written);
    QFETCH(QString, saveDialog);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.autoSave = autoSave;
    // For the two marker suffixes this assignment is overwritten just below.
    r.cesta = x.folder() + cestaSuffix;
    if (cestaSuffix == QLatin1String("<no separator>"))
        r.cesta = x.folder().chopped(1);
    if (cestaSuffix == QLatin1String("<backslash>"))
        r.cesta = x.folder().chopped(1) + u'\\';
    // silentSave "0" and openAfterSave "1" make a successful run both inform and open the file,
    // which the end of the test checks.
    r.silentSave = QStringLiteral("0");
    r.openAfterSave = QStringLiteral("1");
    // The record is stored under overview number 7, the number passed to run.
    x.addRecord(7, r);
    if (autoSave == QLatin1String("0"))
        x.h.dialogs.answerFile(dialogAnswer.isEmpty() ? QString() : x.folder() + dialogAnswer);

    const exports::ExportOutcome outcome = x.run(7);

    const QStringList saves = x.h.dialogs.texts(QStringLiteral("save"));
    if (saveDialog.isEmpty()) {
        QVERIFY(saves.isEmpty());
    } else {
        QCOMPARE(saves.size(), 1);
        // The dialog text must end with the proposal, e.g. the folder followed by a.csv for
        // "<folder>a.csv".
        QVERIFY2(saves.first().endsWith(QString(saveDialog).replace(QStringLiteral("<folder>"), x.folder())),
                 qPrintable(saves.first()));
    }
    // An empty written column means the run must end Cancelled with nothing on disk and nothing
    // shown or opened.
    if (written.isEmpty()) {
        QCOMPARE(outcome.status, Status::Cancelled);
        QCOMPARE(x.entries(), QStringList());
        QVERIFY(x.h.dialogs.texts(QStringLiteral("inform")).isEmpty());
        QVERIFY(x.h.shell.opened.isEmpty());
        return;
    }
    const QString path = x.folder() + written;
    QCOMPARE(outcome.status, Status::Written);
    QCOMPARE(outcome.target, path);
    QCOMPARE(x.entries(), QStringList{written});
    // One line in the central format, fields joined with no separator and ended by CRLF.
    QCOMPARE(ExportHarness::read(path), QByteArray("12ab\r\n"));
    QCOMPARE(x.h.dialogs.texts(QStringLiteral("inform")),
             QStringList{QStringLiteral("Export údajov do súboru \"%1\" je ukončený.").arg(path)});
    // The written file is opened exactly once, by its full path.
    QCOMPARE(x.h.shell.opened, QStringList{path});
}

// silentSave "0" shows the completion message and any other value, such as "1" or "2", suppresses
// it. openAfterSave opens the file only when it is exactly "1", so "yes" does not.
void TestExportEngine::finishing_data()
{
    QTest::addColumn<QString>("silent");
    QTest::addColumn<QString>("open");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("opened");
    QTest::newRow("message, no opening") << "0"
                                         << "0" << true << false;
    QTest::newRow("silent, opened") << "1"
                                    << "1" << false << true;
    QTest::newRow("open needs exactly 1") << "2"
                                          << "yes" << false << false;
}

void TestExportEngine::finishing()
{
    QFETCH(QString, silent);
    QFETCH(QString, open);
    QFETCH(bool, message);
    QFETCH(bool, opened);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.silentSave = silent;
    r.openAfterSave = open;
    x.addRecord(1, r);
    QCOMPARE(x.run(1).status, Status::Written);
    QCOMPARE(x.h.dialogs.texts(QStringLiteral("inform")).size(), message ? 1 : 0);
    QCOMPARE(x.h.shell.opened.size(), opened ? 1 : 0);
}

// Zero records and two records are both refused; only exactly one record for the overview runs the
// export.
void TestExportEngine::recordMustBeOne_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
}

void TestExportEngine::recordMustBeOne()
{
    QFETCH(int, records);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.silentSave = QStringLiteral("0");
    for (int i = 0; i < records; ++i)
        x.addRecord(3, r);
    // Another partner's record of the same overview does not count.
    x.partner = QStringLiteral("999");
    x.addRecord(3, r);
    // NoRecord writes nothing and shows no dialog at all.
    QCOMPARE(x.run(3).status, Status::NoRecord);
    QCOMPARE(x.entries(), QStringList());
    QCOMPARE(x.h.dialogs.shown, QStringList());
    // The refusal is written to the local log, naming the overview without diacritics.
    QVERIFY(x.h.localLogTexts().join(u'\n').contains(QStringLiteral("Prehlad c. 3")));
}

// Unknown types: a number outside the known set, empty text, and "1 " with a trailing space, which
// shows typ is compared untrimmed.
void TestExportEngine::unknownTypeRunsFileNameQueryOnly_data()
{
    QTest::addColumn<QString>("typ");
    QTest::newRow("9") << "9";
    QTest::newRow("empty") << "";
    QTest::newRow("not trimmed") << "1 ";
}

void TestExportEngine::unknownTypeRunsFileNameQueryOnly()
{
    QFETCH(QString, typ);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.typ = typ;
    r.cesta = x.folder();
    x.addRecord(4, r);
    // The type check still comes before any file is written.
    QCOMPARE(x.run(4).status, Status::UnknownType);
    QCOMPARE(x.entries(), QStringList());
    const QStringList errors = x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(QStringLiteral("č. 4")));
    // The error quotes the type exactly, so a trailing space shows inside the quotes.
    QVERIFY(errors.first().contains(QStringLiteral("\"%1\"").arg(typ)));

    // The file-name query runs before the type is looked at: a faulty one is
    // what the person hears about.
    ExportHarness y;
    r.fileNameSql = QStringLiteral("select nonsense from");
    y.addRecord(4, r);
    QCOMPARE(y.run(4).status, Status::Failed);
    QVERIFY(
        y.h.dialogs.texts(QStringLiteral("error")).first().contains(QStringLiteral("select nonsense from")));
}

// Names the file-name query can return that are no plain file name, plus two unusable folders. The
// names are empty text, no row at all, path separators, a drive prefix, a dot name, a control
// character, and device names with or without an extension. The folders are one that steps out
// with ../ and one that does not exist.
void TestExportEngine::unusableNames_data()
{
    QTest::addColumn<QString>("fileNameSql");
    QTest::addColumn<QString>("cestaSuffix");
    QTest::newRow("empty name") << "select '' from dual"
                                << "";
    QTest::newRow("no row") << "select 'x' from dual where 1=0"
                            << "";
    QTest::newRow("a path") << "select 'sub/a.csv' from dual"
                            << "";
    QTest::newRow("backslash") << "select 'sub\\a.csv' from dual"
                               << "";
    QTest::newRow("drive") << "select 'c:a.csv' from dual"
                           << "";
    QTest::newRow("dots") << "select '..' from dual"
                          << "";
    QTest::newRow("control character") << "select 'a\tb' from dual"
                                       << "";
    QTest::newRow("folder steps out") << "select 'a.csv' from dual"
                                      << "../";
    QTest::newRow("device name") << "select 'CON' from dual"
                                 << "";
    QTest::newRow("device name with an extension") << "select 'lpt1.csv' from dual"
                                                   << "";
    QTest::newRow("device name, spaces before the extension") << "select 'Nul .txt' from dual"
                                                              << "";
    QTest::newRow("serial port") << "select 'COM9.tar.gz' from dual"
                                 << "";
    // "nowhere" is appended without a separator, giving a folder that is not there.
    QTest::newRow("missing folder without separator") << "select 'a.csv' from dual"
                                                      << "nowhere";
}

void TestExportEngine::unusableNames()
{
    QFETCH(QString, fileNameSql);
    QFETCH(QString, cestaSuffix);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.cesta = x.folder() + cestaSuffix;
    r.fileNameSql = fileNameSql;
    x.addRecord(1, r);
    // Every unusable name or folder fails with exactly one error dialog and no file.
    QCOMPARE(x.run(1).status, Status::Failed);
    QCOMPARE(x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QCOMPARE(x.entries(), QStringList());
    // The harness directory itself must hold no a.csv either, which covers a path leading outside
    // the out folder.
    QCOMPARE(QDir(x.h.dir.path()).entryList(QDir::Files).contains(QStringLiteral("a.csv")), false);

    // Asked with a dialog, a name that is no file name is just not proposed.
    if (!cestaSuffix.isEmpty())
        return;
    ExportHarness y;
    r.autoSave = QStringLiteral("0");
    y.addRecord(1, r);
    y.h.dialogs.answerFile(QString());
    QCOMPARE(y.run(1).status, Status::Cancelled);
    QCOMPARE(y.h.dialogs.texts(QStringLiteral("save")).size(), 1);
    // The proposal ends in '/': the folder alone, with the bad name left off.
    QVERIFY(y.h.dialogs.texts(QStringLiteral("save")).first().endsWith(u'/'));
}

void TestExportEngine::failuresLeaveTheOldFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("folder missing") << "missing";
    QTest::newRow("folder under a regular file") << "under-file";
    QTest::newRow("disk full") << "full";
}

// An old a.csv is written before the run and must survive unchanged in three cases: the target
// folder is missing, the folder path runs through a regular file, or the write runs out of room.
void TestExportEngine::failuresLeaveTheOldFile()
{
    QFETCH(QString, where);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.sql = QStringLiteral("select nazov from prehlady order by id");
    r.silentSave = QStringLiteral("0");
    r.openAfterSave = QStringLiteral("1");
    r.cesta = x.folder();
    if (where == QLatin1String("missing"))
        r.cesta = x.folder() + QStringLiteral("nowhere/");
    if (where == QLatin1String("under-file")) {
        // A regular file named blocker makes blocker/ a path through a file, so that folder can
        // never exist; the QFile closes at the end of the block.
        QFile blocker(x.folder() + QStringLiteral("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        r.cesta = x.folder() + QStringLiteral("blocker/");
    }
    // Fifty rows of accented names give the main query real output to write.
    for (int i = 1; i <= 50; ++i)
        x.h.fx.exec(QStringLiteral("insert into prehlady (id, nazov) values (:i, 'prehľad číslo ' || :i)"),
                    {{QStringLiteral("i"), i}});
    x.addRecord(1, r);
    // The old file sits in the real folder; in the missing and under-file rows cesta points
    // elsewhere, so this file is not the target.
    const QString old = x.folder() + QStringLiteral("a.csv");
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content\r\n");
    }
    // A snapshot of the entries, so no temporary or partial file may remain after the failure.
    const QStringList before = x.entries();

    // Only the "full" row passes 200 as run's third argument; the others pass -1.
    const exports::ExportOutcome outcome = x.run(1, true, where == QLatin1String("full") ? 200 : -1);

    QCOMPARE(outcome.status, Status::Failed);
    QCOMPARE(ExportHarness::read(old), QByteArray("old content\r\n"));
    QCOMPARE(x.entries(), before);
    const QStringList errors = x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // A folder that is not there is named; a full disk names the file.
    const QString named = where == QLatin1String("full") ? r.cesta + QStringLiteral("a.csv") : r.cesta;
    // Paths in the error text are in native separator form.
    QVERIFY2(errors.first().contains(QDir::toNativeSeparators(named)), qPrintable(errors.first()));
    if (where == QLatin1String("missing"))
        QCOMPARE(errors.first(), QStringLiteral("Prehľad č. 1: cieľový priečinok \"%1\" neexistuje; nič sa "
                                                "nezapísalo.")
                                     .arg(QDir::toNativeSeparators(r.cesta)));
    // A failed run shows no completion message and opens nothing.
    QVERIFY(x.h.dialogs.texts(QStringLiteral("inform")).isEmpty());
    QVERIFY(x.h.shell.opened.isEmpty());
}

namespace {

// A small file system of the test's own on a folder: the tests run as root,
// whom permissions do not stop, but a read-only or full file system does.
class TmpfsMount {
public:
    // Mounts a tmpfs of the given size over folder using the mount tool. mounted() reports whether
    // that worked, and the destructor unmounts only in that case.
    TmpfsMount(const QString &folder, const QString &size) : m_folder(folder)
    {
        m_mounted = run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    bool mounted() const { return m_mounted; }
    // Remounts the same file system read-only in place.
    bool makeReadOnly() { return run({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder}); }

private:
    // True only when mount finished within waitForFinished's default 30 seconds, exited normally
    // and returned 0.
    static bool run(const QStringList &arguments)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        return mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

void TestExportEngine::realFileSystemFailuresLeaveTheOldFile_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("disk full") << false;
}

// Real kernel failures, read-only and out of space, must also leave the old file as it was.
void TestExportEngine::realFileSystemFailuresLeaveTheOldFile()
{
    QFETCH(bool, readOnly);
    ExportHarness x;
    x.makeFolder();
    // 64k of tmpfs is mounted over the freshly made folder, hiding whatever it held, so the folder
    // starts empty.
    TmpfsMount mount(x.folder(), QStringLiteral("64k"));
    if (!mount.mounted())
        QSKIP("this machine does not let the test mount a small file system");
    const QString old = x.folder() + QStringLiteral("a.csv");
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content\r\n");
    }
    // Read-only is set after the old file is written, so that file exists on the read-only file
    // system.
    if (readOnly)
        QVERIFY(mount.makeReadOnly());
    // About 1 MB, far more than the file system holds.
    x.h.fx.execNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000)"
                       " INSERT INTO akcie_import (id, nazov_tovar) SELECT i, 'tovar číslo ' || i FROM n"));
    // The main query returns all 50000 rows, far beyond 64k once written.
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.sql = QStringLiteral("select nazov_tovar from akcie_import");
    r.silentSave = QStringLiteral("0");
    r.openAfterSave = QStringLiteral("1");
    x.addRecord(1, r);

    QCOMPARE(x.run(1).status, Status::Failed);
    QCOMPARE(ExportHarness::read(old), QByteArray("old content\r\n"));
    // a.csv is still the only entry: no temporary file remains in the tmpfs.
    QCOMPARE(x.entries(), QStringList{QStringLiteral("a.csv")});
    const QStringList errors = x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    // Here the error must name the target file, not the folder.
    QVERIFY2(errors.first().contains(QDir::toNativeSeparators(old)), qPrintable(errors.first()));
    QVERIFY(x.h.dialogs.texts(QStringLiteral("inform")).isEmpty());
    QVERIFY(x.h.shell.opened.isEmpty());
}

// The error for a failing main query must give the overview number, quote the query and carry the
// driver's message naming the bad column. The match ignores case because the driver may spell the
// column either way.
void TestExportEngine::faultyQueryNamesOverviewQueryAndDriver()
{
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.sql = QStringLiteral("select no_such_column from prehlady");
    x.addRecord(12, r);
    QCOMPARE(x.run(12).status, Status::Failed);
    const QStringList errors = x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().contains(QStringLiteral("č. 12")));
    QVERIFY(errors.first().contains(r.sql));
    QVERIFY2(errors.first().contains(QStringLiteral("no_such_column"), Qt::CaseInsensitive),
             qPrintable(errors.first()));
    QCOMPARE(x.entries(), QStringList());
}

// An empty result set still writes a.csv with zero bytes and, with silentSave "0", shows the
// completion message.
void TestExportEngine::emptyResultGivesEmptyFileAndMessage()
{
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.sql = QStringLiteral("select nazov from prehlady");
    r.silentSave = QStringLiteral("0");
    x.addRecord(1, r);
    QCOMPARE(x.run(1).status, Status::Written);
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")), QByteArray());
    QCOMPARE(x.h.dialogs.texts(QStringLiteral("inform")).size(), 1);
}

// A number the file cannot hold truthfully (infinite) stops the export at
// its row and column; the file of the last run stays as it was.
void TestExportEngine::unwritableNumberStopsTheExport()
{
    ExportHarness x;
    x.makeFolder();
    // 9e999 is beyond the double range, so the stored value is infinite and reaches the export as
    // "inf".
    x.h.fx.execNative(QStringLiteral("insert into prehlady (id, nazov, poradie) values (1, 'a', 1.5)"));
    x.h.fx.execNative(QStringLiteral("insert into prehlady (id, nazov, poradie) values (2, 'b', 9e999)"));
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.silentSave = QStringLiteral("0");
    r.sql = QStringLiteral("select nazov, poradie from prehlady order by id");
    x.addRecord(1, r);
    const QString old = x.folder() + QStringLiteral("a.csv");
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old content\r\n");
    }
    QCOMPARE(x.run(1).status, Status::Failed);
    QCOMPARE(ExportHarness::read(old), QByteArray("old content\r\n"));
    QCOMPARE(x.entries(), QStringList{QStringLiteral("a.csv")});
    // The message gives row 2 and column 2, counted from 1, the column name in upper case, the
    // value as text, and that the original file is unchanged.
    QCOMPARE(
        x.h.dialogs.texts(QStringLiteral("error")),
        QStringList{QStringLiteral("Prehľad č. 1: riadok 2, stĺpec 2 (PORADIE) má hodnotu \"inf\", ktorú "
                                   "nemožno zapísať ako číslo; export sa zastavil.\nPôvodný súbor zostal "
                                   "bez zmeny.")});
    QVERIFY(x.h.dialogs.texts(QStringLiteral("inform")).isEmpty());
}

// The id and name are concatenated with ';' in the query, so those semicolons are part of the
// text. In the expected line a NULL adds nothing and 2.5 is written as 2,5. A date at midnight has
// no time; one with a time is written to the second, 07:08:00.
void TestExportEngine::datesAndNumbersOfTheEmbeddedDatabase()
{
    ExportHarness x;
    x.makeFolder();
    x.h.fx.exec(
        QStringLiteral("insert into prehlady (id, nazov, used, poradie) values (1, 'Ťava', null, 2.5)"));
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.sql = QStringLiteral("select id||';', nazov||';', used, poradie, to_date('05.03.2024','DD.MM.YYYY'),"
                           " to_date('05.03.2024 07:08','DD.MM.YYYY HH24:MI') from prehlady");
    x.addRecord(1, r);
    QCOMPARE(x.run(1).status, Status::Written);
    // The file is in the ANSI code page, so it is decoded with CodePage::fromAnsi before
    // comparing, and Ť must come back unchanged.
    QCOMPARE(CodePage::fromAnsi(ExportHarness::read(x.folder() + QStringLiteral("a.csv"))),
             QStringLiteral("1;Ťava;2,505.03.202405.03.2024 07:08:00\r\n"));
}

// A DATE column selected as it is: the embedded database hands over its
// stored text, the file gets the date as from Oracle.
void TestExportEngine::rawDateColumnsAsOracleDates()
{
    ExportHarness x;
    x.makeFolder();
    // Stored date texts for the three cases: midnight, with a time, and NULL.
    x.h.fx.execNative(
        QStringLiteral("insert into logy (partner, datum, operacia) values (1, '2024-03-05 00:00:00', 'a'),"
                       " (1, '2024-03-05 07:08:09', 'b'), (1, null, 'c')"));
    ExportHarness::Record r;
    r.cesta = x.folder();
    // The ';' literal column marks each line's end: "a05.03.2024;" for midnight, the time kept to
    // the second for b, and "c;" for the NULL.
    r.sql = QStringLiteral("select operacia, datum, ';' from logy order by operacia");
    x.addRecord(1, r);
    QCOMPARE(x.run(1).status, Status::Written);
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")),
             QByteArray("a05.03.2024;\r\nb05.03.2024 07:08:09;\r\nc;\r\n"));
}

// 'Москва' has no characters in the code page, yet the run is Written. Attended, it adds a warning
// naming the row, here row 2, both as a dialog and in the local log.
void TestExportEngine::charactersTheCodePageLacks()
{
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.silentSave = QStringLiteral("0");
    r.sql = QStringLiteral("select nazov from prehlady order by id");
    x.h.fx.exec(QStringLiteral("insert into prehlady (id, nazov) values (1, 'čisté')"));
    x.h.fx.exec(QStringLiteral("insert into prehlady (id, nazov) values (2, 'Москва')"));
    x.addRecord(1, r);
    QCOMPARE(x.run(1).status, Status::Written);
    const QStringList informs = x.h.dialogs.texts(QStringLiteral("inform"));
    // Two informs: the warning naming the row first, then the completion that silentSave "0" asks
    // for.
    QCOMPARE(informs.size(), 2);
    QVERIFY2(informs.first().contains(QStringLiteral("riadku 2")), qPrintable(informs.first()));
    QVERIFY(x.h.localLogTexts().join(u'\n').contains(QStringLiteral("riadku 2")));

    // Unattended, the log line is all.
    ExportHarness y;
    y.makeFolder();
    r.cesta = y.folder();
    // Москва is this harness's only row, so the log names row 1.
    y.h.fx.exec(QStringLiteral("insert into prehlady (id, nazov) values (2, 'Москва')"));
    y.addRecord(1, r);
    QCOMPARE(y.run(1, false).status, Status::Written);
    QCOMPARE(y.h.dialogs.texts(QStringLiteral("inform")).size(), 1); // the completion the record asks for
    QVERIFY(y.h.localLogTexts().join(u'\n').contains(QStringLiteral("riadku 1")));
}

// 12000 rows make the progress feedback step. After the run the feedback is hidden again, status
// slot 1 holds the final count, and the file has one LF per written line.
void TestExportEngine::longExportShowsProgressAndCanBeCancelled()
{
    ExportHarness x;
    x.makeFolder();
    x.h.fx.execNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)"
                       " INSERT INTO prehlady (id, nazov) SELECT i, 'x' || i FROM n"));
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.sql = QStringLiteral("select id, nazov from prehlady");
    x.addRecord(1, r);
    QCOMPARE(x.run(1).rows, 12000);
    QVERIFY(x.feedback.steps > 0);
    QVERIFY(!x.feedback.visible);
    QCOMPARE(x.feedback.status[1], QStringLiteral("Zapísané riadky: 12000"));
    // Each line ends in CRLF, so counting '\n' counts lines.
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")).count('\n'), 12000);

    // Cancelled in the middle: the earlier file stays, nothing half-written.
    x.feedback.onStep = [&x] {
        if (x.feedback.position >= 8000)
            x.feedback.cancel();
    };
    const QByteArray before = ExportHarness::read(x.folder() + QStringLiteral("a.csv"));
    QCOMPARE(x.run(1).status, Status::Cancelled);
    // Cancelled mid-write, the file from the first run is untouched and no partial file remains
    // beside it.
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")), before);
    QCOMPARE(x.entries(), QStringList{QStringLiteral("a.csv")});
}

// QTEST_GUILESS_MAIN builds a main without a GUI application; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestExportEngine)
#include "tst_exportengine.moc"
