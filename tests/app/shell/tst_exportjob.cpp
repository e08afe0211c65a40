/*
 * Tests the export job started as "zef export POSITION" against overviews set up for partner
 * 12345. addOverview adds an overview row and its export settings, with the output folder, the
 * file-name query and the auto_save flag. runExport runs the job with a fresh RecordingFeedback.
 * The checks cover which single file lands in the output folder, the outcome, and the central and
 * local log lines. They also cover a save dialog in a headless run and an overview from the demo
 * data.
 */
#include "ShellHarness.h"

#include "app/jobs/CommandLineJobs.h"
#include "app/jobs/Job.h"
#include "support/RecordingFeedback.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zef;
using namespace zef::test;

class TestExportJob : public QObject {
    Q_OBJECT
private slots:
    void positionCountsTheListOfAllOverviews_data();
    void positionCountsTheListOfAllOverviews();
    void saveDialogHeadlessFails();
    void demoOverviewRunsUnattended();
};

namespace {

// Every overview gets poradie 1. Its payments row writes one row ('overview id') to a file named
// by the query result "p<id>.txt" in cesta.
void addOverview(ShellHarness &h, int id, const QVariant &used, const QString &cesta, const QString &autoSave)
{
    h.fx.exec(QStringLiteral("insert into prehlady (id, nazov, used, poradie) values (:id, :n, :u, 1)"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("n"), QStringLiteral("Prehľad %1").arg(id)},
               {QStringLiteral("u"), used}});
    h.fx.exec(
        QStringLiteral("insert into payments (partner, id_prehladu, sql_prikaz, typ, cesta, file_name_sql,"
                       " auto_save, silent_save, open_after_save) values (12345, :id, :sql, '1', :c,"
                       " :fn, :a, '1', '0')"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("sql"), QStringLiteral("select 'overview %1' from dual").arg(id)},
         {QStringLiteral("c"), cesta},
         {QStringLiteral("fn"), QStringLiteral("select 'p%1.txt' from dual").arg(id)},
         {QStringLiteral("a"), autoSave}});
}

JobOutcome runExport(ShellHarness &h, const QString &position)
{
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};
    return CommandLineJobs::standard().run(context,
                                           {QStringLiteral("zef"), QStringLiteral("export"), position});
}

} // namespace

void TestExportJob::positionCountsTheListOfAllOverviews_data()
{
    QTest::addColumn<QString>("position");
    // An empty written means the job must write no file and end FailedAndClosed.
    QTest::addColumn<QString>("written"); // "" = nothing
    QTest::newRow("first") << "1"
                           << "p1.txt";
    // With ids 1, 3, 4 and 7, position 3 counts to id 4, so positions count list rows rather than
    // ids.
    QTest::newRow("3 is id 4 when id 2 is missing") << "3"
                                                    << "p4.txt";
    // Id 7 has used 0, yet position 4 still reaches and runs it.
    QTest::newRow("an overview hidden from the page runs") << "4"
                                                           << "p7.txt";
    // Only four overviews exist, so 5 is past the end. Position 0 is before the first.
    QTest::newRow("past the end") << "5"
                                  << "";
    QTest::newRow("zero") << "0"
                          << "";
    // "2.0" is not taken as 2.
    QTest::newRow("not whole") << "2.0"
                               << "";
}

void TestExportJob::positionCountsTheListOfAllOverviews()
{
    QFETCH(QString, position);
    QFETCH(QString, written);
    ShellHarness h;
    h.state.Partner = QStringLiteral("12345");
    const QString out = h.dir.path() + QStringLiteral("/out/");
    QDir().mkpath(out);
    addOverview(h, 1, 1, out, QStringLiteral("1"));
    // A NULL used value still keeps id 3 in the list.
    addOverview(h, 3, QVariant(), out, QStringLiteral("1"));
    addOverview(h, 4, 1, out, QStringLiteral("1"));
    addOverview(h, 7, 0, out, QStringLiteral("1"));

    // A file written is the job done; a position the list does not have
    // ran nothing, and the program still closes.
    QCOMPARE(runExport(h, position), written.isEmpty() ? JobOutcome::FailedAndClosed : JobOutcome::Done);

    // Exactly one file, or none, may be in the output folder.
    QCOMPARE(QDir(out).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    const QStringList central = h.centralLogTexts();
    // The central log ends with the start and end rows whether or not anything ran.
    QCOMPARE(central.mid(central.size() - 2), (QStringList{QStringLiteral("Automat: Export zaciatok"),
                                                           QStringLiteral("Automat: Export koniec")}));
    const QStringList local = h.localLogTexts();
    if (written.isEmpty()) {
        // A position that runs nothing leaves a single local line saying so.
        QCOMPARE(local.size(), 1);
        QVERIFY(local.first().contains(QStringLiteral("nic sa nevykonalo")));
        return;
    }
    QCOMPARE(local.size(), 2);
    // The id is the character after "p" in the file name, e.g. "p4.txt" gives "4"; this works only
    // for one-digit ids.
    const QString id = written.mid(1, 1);
    QCOMPARE(local.at(0), QStringLiteral("Automat: Export prehladu c. %1 (Prehľad %1) zaciatok").arg(id));
    // One row is written because each overview's query selects one constant from dual.
    QCOMPARE(local.at(1),
             QStringLiteral("Automat: Export prehladu c. %1 koniec: subor %2, zapisanych riadkov 1")
                 .arg(id, out + written));
}

// AUTO_SAVE "0" asks with a save dialog, which nobody answers in a headless
// run: the job wrote nothing it was asked to write, and fails before its query.
void TestExportJob::saveDialogHeadlessFails()
{
    ShellHarness h;
    // With nobody attending, a save dialog cannot be answered.
    h.dialogs.isAttended = false;
    h.state.Partner = QStringLiteral("12345");
    const QString out = h.dir.path() + QStringLiteral("/out/");
    QDir().mkpath(out);
    // auto_save "0" makes this overview save through a dialog.
    addOverview(h, 1, 1, out, QStringLiteral("0"));
    RecordingFeedback feedback;
    JobContext context{h.services, feedback};
    QCOMPARE(CommandLineJobs::standard().run(
                 context, {QStringLiteral("zef"), QStringLiteral("export"), QStringLiteral("1")}),
             JobOutcome::FailedAndClosed);
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
    const QStringList local = h.localLogTexts();
    // The reason is the second local line, after the job's start line.
    QVERIFY(local.at(1).startsWith(
        QStringLiteral("Prehlad c. 1: chyba: Prehľad č. 1 sa ukladá cez dialóg (AUTO_SAVE \"0\")")));
    QVERIFY(local.last().endsWith(QStringLiteral("chyba, nic sa nezapisalo")));
    QCOMPARE(h.dialogs.shown, QStringList());
}

void TestExportJob::demoOverviewRunsUnattended()
{
    // The demo has one overview set up for the scheduler: no dialog, no
    // message, the file beside the program.
    ShellHarness h(ServicesFixture::Database::Reachable, CentralDbFixture::Data::Demo);
    h.state.Partner = QStringLiteral("12345");
    QCOMPARE(runExport(h, QStringLiteral("6")), JobOutcome::Done);
    QCOMPARE(h.dialogs.shown, QStringList());
    const QString last = h.localLogTexts().last();
    QVERIFY2(last.contains(QStringLiteral("koniec: subor ")), qPrintable(last));
    // The written path is the text between "subor " and ", zapisanych" in the last local line.
    const QString path =
        last.section(QStringLiteral("subor "), 1).section(QStringLiteral(", zapisanych"), 0, 0);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // A non-empty file shows the export wrote data, not just created the file.
    QVERIFY(QFileInfo(path).size() > 0);
}

QTEST_GUILESS_MAIN(TestExportJob)
#include "tst_exportjob.moc"
