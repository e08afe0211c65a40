// The import job night after night, as a scheduler runs it with nobody at
// the screen: a person's working order is never touched, every night's file
// is imported, no shop is ordered twice, and every line no shop could get is
// parked in a file a person can import by hand. Also with every central
// statement of the first night failing in turn.

#include "ShellHarness.h"

#include "app/jobs/CommandLineJobs.h"
#include "import/CSVReader.h"
#include "import/OrderImport.h"
#include "import/ParkedLines.h"
#include "platform/CodePage.h"
#include "support/FailingStatements.h"
#include "support/RecordingFeedback.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

const QString kShopA = ShellHarness::identifierOf(QStringLiteral("12345"), QStringLiteral("67890"));
const QString kShopB = ShellHarness::identifierOf(QStringLiteral("23456"), QStringLiteral("13579"));
const QString kShopC =
    ShellHarness::identifierOf(QStringLiteral("34567"), QStringLiteral("00000")); // not a partner

// The importing partner 11111 with a working order a person is building,
// shops A and B, goods 100 and 200; orders take their document from the
// file's name.
struct Nights : ShellHarness {
    Nights()
    {
        dialogs.isAttended = false;
        state.splitIdentifier(ShellHarness::identifierOf(QStringLiteral("11111"), QStringLiteral("22222")));
        fx.addPartner(11111, QStringLiteral("22222"), QStringLiteral("MD-IMP"));
        fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("MD-A"), QStringLiteral("Predajňa A"));
        fx.addPartner(23456, QStringLiteral("13579"), QStringLiteral("MD-B"), QStringLiteral("Predajňa B"));
        fx.addDeliveryPlace(QStringLiteral("MD-A"), 501);
        fx.addDeliveryPlace(QStringLiteral("MD-B"), 502);
        fx.addCard(1, QStringLiteral("100"), QStringLiteral("Mlieko"));
        fx.addCard(2, QStringLiteral("200"), QStringLiteral("Chlieb"));
        fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("1"));
        fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,9,11111)"));
    }

    // One scheduled start of "zef import FILE"; the exit code.
    int night(const QString &name, const QString &text)
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(CodePage::toAnsi(text)) < 0)
            return -1;
        out.close();
        RecordingFeedback feedback;
        JobContext context{services, feedback};
        const QStringList arguments{QStringLiteral("zef"), QStringLiteral("import"), path};
        state.arguments = arguments;
        JobOutcome outcome = JobOutcome::Failed;
        try {
            outcome = CommandLineJobs::standard().run(context, arguments);
        } catch (const Error &) {
        }
        return exitCodeOf(outcome);
    }

    // A shop's sent orders, each "document:kod:pocet ...", oldest first.
    QStringList orders(int partner)
    {
        const SqlRows heads = fx.query(QStringLiteral("select id from obj_l where partner=:p order by id"),
                                       {{QStringLiteral("p"), partner}});
        QStringList result;
        for (int r = 0; r < heads.count(); ++r) {
            const QString id = heads.text(r, 0);
            const SqlRows items =
                fx.query(QStringLiteral("select kod_id, pocet from obj_o where id=:id order by kod_id"),
                         {{QStringLiteral("id"), id}});
            QStringList parts{fx.query(QStringLiteral("select ext_dokument from vamor_zef_obj@kelto where "
                                                      "cislo_obj=:id and rownum=1"),
                                       {{QStringLiteral("id"), id}})
                                  .firstText()};
            for (int i = 0; i < items.count(); ++i)
                parts << items.text(i, 0) + u':' + items.text(i, 1);
            result << parts.join(u' ');
        }
        return result;
    }

    // Every parked line, from every parked file of the folder.
    QStringList parked() const
    {
        QStringList lines;
        for (const QString &name :
             QDir(dir.path()).entryList({QStringLiteral("odlozene-*.csv")}, QDir::Files, QDir::Name)) {
            TCSVReader reader;
            reader.CommaSeparator = u';';
            reader.TrimBlanks = true;
            reader.QuoteDelimiter = u'"';
            reader.LoadFromFilename(dir.filePath(name));
            for (int r = 0; r < reader.Linescount(); ++r)
                lines << QStringList{reader.GetValue(0, r), reader.GetValue(1, r), reader.GetValue(2, r),
                                     reader.GetValue(3, r)}
                             .join(u'|');
        }
        return lines;
    }

    int pending() { return count(QStringLiteral("select count(*) from objimport")); }
    QStringList draft() { return workingOrderItems(11111); }
    QStringList failureLines() const
    {
        QStringList lines;
        for (const QString &line : localLogTexts())
            if (line.contains(QLatin1String("skoncila chybou")) || line.contains(QLatin1String("Chyba")))
                lines << line;
        return lines;
    }
};

const QStringList kDraft{QStringLiteral("2:9")};

} // namespace

class TestImportNights : public QObject {
    Q_OBJECT

private slots:
    void threeNights();
    void pendingLinesOfOthersKeepTheFileOut();
    void parkedLinesReadBackAsTheyWere();
    void firstNightFailingAtEachStatement_data();
    void firstNightFailingAtEachStatement();
};

void TestImportNights::threeNights()
{
    Nights h;
    // Night 1: shop A and a line without identifier (no shop can get it).
    QCOMPARE(h.night(QStringLiteral("noc1.csv"),
                     QStringLiteral("100;2;%1\r\n200;1;;bez predajne\r\n").arg(kShopA)),
             2);
    QCOMPARE(h.orders(12345), QStringList{QStringLiteral("noc1 1:2")});
    QCOMPARE(h.parked(), QStringList{QStringLiteral("200|1||bez predajne")});
    QCOMPARE(h.pending(), 0);
    QCOMPARE(h.draft(), kDraft);

    // Night 2: another shop; nothing of night 1 is in the way.
    QCOMPARE(h.night(QStringLiteral("noc2.csv"), QStringLiteral("100;3;%1\r\n").arg(kShopB)), 0);
    QCOMPARE(h.orders(23456), QStringList{QStringLiteral("noc2 1:3")});
    QCOMPARE(h.orders(12345), QStringList{QStringLiteral("noc1 1:2")});
    QCOMPARE(h.draft(), kDraft);

    // Night 3: the scheduler runs night 2's file again: a re-run, said so.
    QCOMPARE(h.night(QStringLiteral("noc2.csv"), QStringLiteral("100;3;%1\r\n").arg(kShopB)), 0);
    QCOMPARE(h.orders(23456), QStringList{QStringLiteral("noc2 1:3")});
    QVERIFY(!h.localLogTexts().filter(QStringLiteral("opakovany beh")).isEmpty());
    QCOMPARE(h.draft(), kDraft);
    QCOMPARE(h.parked().size(), 1);
    QCOMPARE(h.failureLines(), QStringList());

    // The parked file is an order file the import takes as it is.
    const QStringList files = QDir(h.dir.path()).entryList({QStringLiteral("odlozene-*.csv")});
    QCOMPARE(files.size(), 1);
    RecordingFeedback window;
    OrderImport import(h.services, window);
    QCOMPARE(import.SkuskaImportu(h.dir.filePath(files.first())).exitCode(), 0);
}

void TestImportNights::pendingLinesOfOthersKeepTheFileOut()
{
    // Lines someone else left pending (no record of this workstation's job)
    // are not the job's to touch.
    Nights h;
    h.fx.exec(QStringLiteral("insert into objimport(int_kod,pocet,zef_identifikator,partner) values "
                             "('200',1,null,11111)"));
    QCOMPARE(h.night(QStringLiteral("noc.csv"), QStringLiteral("100;2;%1\r\n").arg(kShopA)), 1);
    QCOMPARE(h.pending(), 1);
    QCOMPARE(h.orders(12345), QStringList());
    QCOMPARE(h.draft(), kDraft);
    QCOMPARE(h.parked(), QStringList());
}

void TestImportNights::parkedLinesReadBackAsTheyWere()
{
    // Notes with the separator, quotes and blanks come back as they were.
    QList<ImportLine> lines(3);
    lines[0].intKod = QStringLiteral("100");
    lines[0].pocet = 2;
    lines[0].identifier = kShopC;
    lines[0].note = QStringLiteral("rampa; \"zadná\" brána");
    lines[1].intKod = QStringLiteral("200");
    lines[1].pocet = 0;
    lines[2].intKod = QStringLiteral("300");
    lines[2].pocet = 999999;
    lines[2].note = QStringLiteral("č. 5");
    QTemporaryDir dir;
    const QString path = ParkedLines::write(dir.path(), QStringLiteral("noc ../1.csv"), lines);
    QVERIFY2(QFileInfo(path).dir() == QDir(dir.path()), qPrintable(path));
    QCOMPARE(ParkedLines::write(dir.path(), QStringLiteral("noc ../1.csv"), lines), path);

    TCSVReader reader;
    reader.QuoteDelimiter = u'"';
    reader.CommaSeparator = u';';
    reader.TrimBlanks = true;
    reader.LoadFromFilename(path);
    QCOMPARE(reader.Linescount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(reader.GetValue(0, r), lines[r].intKod);
        QCOMPARE(reader.GetValue(1, r), QString::number(lines[r].pocet));
        QCOMPARE(reader.GetValue(2, r), lines[r].identifier);
        QCOMPARE(reader.GetValue(3, r), lines[r].note);
    }
}

void TestImportNights::firstNightFailingAtEachStatement_data()
{
    QTest::addColumn<bool>("replyLost");
    QTest::addColumn<int>("runLength");
    QTest::newRow("the statement fails") << false << 1;
    // A commit the database applied, whose answer the job never got.
    QTest::newRow("a commit applied, its answer lost") << true << 1;
    // The retry on the alternate alias that absorbs one failure meets a second.
    QTest::newRow("two statements in a row fail") << false << 2;
}

void TestImportNights::firstNightFailingAtEachStatement()
{
    QFETCH(bool, replyLost);
    QFETCH(int, runLength);
    const QString night1 = QStringLiteral("100;2;%1\r\n100;3;%2\r\n200;1;%2\r\n100;7;%3\r\n200;4;\r\n")
                               .arg(kShopA, kShopB, kShopC);
    const QStringList sentA{QStringLiteral("noc1 1:2")};
    const QStringList sentB{QStringLiteral("noc1 1:3 2:1")};
    const QStringList parkedAll{QStringLiteral("100|7|%1|").arg(kShopC), QStringLiteral("200|4||")};
    StatementFailure failure;
    failure.setReplyLost(replyLost);
    failure.setRunLength(runLength);
    const int points = walkFailurePoints(failure, [&](int) {
        Nights h;
        failure.attach(h.db());
        const int code = h.night(QStringLiteral("noc1.csv"), night1);
        failure.stop(); // the checks below are no statements of the run

        const QStringList a = h.orders(12345);
        const QStringList b = h.orders(23456);
        const QStringList parked = h.parked();
        QVERIFY2(a.isEmpty() || a == sentA, qPrintable(a.join(u',')));
        QVERIFY2(b.isEmpty() || b == sentB, qPrintable(b.join(u',')));
        QVERIFY2(parked.isEmpty() || parked == parkedAll, qPrintable(parked.join(u',')));
        QCOMPARE(h.draft(), kDraft);
        const bool lasted = !a.isEmpty() || !b.isEmpty() || !parked.isEmpty();
        // The exit code is the end state: 1 only when nothing lasted, 2 only
        // when something did; this file can never be ordered whole.
        QVERIFY2(code == 1 || code == 2, qPrintable(QString::number(code)));
        QCOMPARE(code == 2, lasted);
        if (!failure.failed()) {
            QCOMPARE(a, sentA);
            QCOMPARE(b, sentB);
            QCOMPARE(parked, parkedAll);
        }
        // At most one line tells of the failure, and a run that stopped has it.
        const QStringList failures = h.failureLines();
        QVERIFY2(failures.size() <= 1, qPrintable(failures.join(u'\n')));
        if (code == 1)
            QVERIFY2(failures.size() == 1, qPrintable(h.localLogTexts().join(u'\n')));
        const bool stored = lasted || h.pending() > 0;
        // What night 1 left pending holds lines no shop can get: parked now.
        const int night2 = h.pending() > 0 ? 2 : 0;

        // The next night imports its own file and finishes night 1 first,
        // under night 1's name: each shop once, each refused line parked once.
        QCOMPARE(h.night(QStringLiteral("noc2.csv"), QStringLiteral("200;5;%1\r\n").arg(kShopA)), night2);
        QCOMPARE(h.orders(12345), stored ? sentA + QStringList{QStringLiteral("noc2 2:5")}
                                         : QStringList{QStringLiteral("noc2 2:5")});
        QCOMPARE(h.orders(23456), stored ? sentB : QStringList());
        QCOMPARE(h.parked(), stored ? parkedAll : QStringList());
        QCOMPARE(h.pending(), 0);
        QCOMPARE(h.draft(), kDraft);
    });
    QVERIFY(points > 20);
}

QTEST_GUILESS_MAIN(TestImportNights)
#include "tst_importnights.moc"
