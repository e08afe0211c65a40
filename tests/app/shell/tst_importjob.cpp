#include "ShellHarness.h"

#include "app/jobs/CommandLineJobs.h"
#include "platform/CodePage.h"
#include "support/RecordingFeedback.h"

#include <QFile>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

const QString kShopA = ShellHarness::identifierOf(QStringLiteral("12345"), QStringLiteral("67890"));
const QString kShopC =
    ShellHarness::identifierOf(QStringLiteral("34567"), QStringLiteral("00000")); // not a partner

} // namespace

// The import job as a scheduler starts it: its exit code and the reason line
// in zef.log, one row per way it can end.
class TestImportJob : public QObject {
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
};

void TestImportJob::exitCodes_data()
{
    QTest::addColumn<QStringList>("options"); // between "import" and the file
    QTest::addColumn<QString>("file");        // the file's text; null: no such file
    QTest::addColumn<bool>("pendingBefore");  // an earlier import left a line pending
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason"); // the start of the last line of zef.log
    QTest::addColumn<int>("orders");     // orders sent afterwards

    const QString good = QStringLiteral("100;2;%1\r\n").arg(kShopA);
    const QString refusedShop = QStringLiteral("100;2;%1\r\n100;1;%2\r\n").arg(kShopA, kShopC);
    const QString badQuantity = QStringLiteral("100;veľa;%1\r\n").arg(kShopA);
    const QString automat = QStringLiteral("Automat: Import objednavky ");

    // A run that did its work says so last.
    const QString done = automat + "- subor noc.csv sa importoval, vsetko sa objednalo";
    QTest::newRow("every shop sent") << QStringList() << good << false << 0 << done << 1;
    // Nothing honestly to do: an empty file empties the working order.
    QTest::newRow("empty file") << QStringList() << QStringLiteral("\r\n") << false << 0 << done << 0;
    QTest::newRow("a shop refused") << QStringList() << refusedShop << false << 2
                                    << automat + "- subor noc.csv: nie vsetko sa objednalo" << 1;
    QTest::newRow("an earlier import pending")
        << QStringList() << good << true << 1 << automat + "- subor noc.csv sa neimportoval" << 0;
    QTest::newRow("no such file") << QStringList() << QString() << false << 1
                                  << automat + "sa nevykonal - subor" << 0;
    QTest::newRow("quantity refused")
        << QStringList() << badQuantity << false << 1
        << QStringLiteral("Uloha import skoncila chybou: V súbore noc.csv") << 0;

    // The dry run: the same codes, nothing sent.
    const QStringList dry{QStringLiteral("--dry-run")};
    const QString skuska = QStringLiteral("Automat: Skuska importu - subor noc.csv: ");
    QTest::newRow("dry run, everything would be ordered")
        << dry << good << false << 0 << skuska + "vsetko by sa objednalo" << 0;
    QTest::newRow("dry run, a shop would be refused")
        << dry << refusedShop << false << 2 << skuska + "nie vsetko by sa objednalo, neobjednanych riadkov 1"
        << 0;
    QTest::newRow("dry run, quantity refused")
        << dry << badQuantity << false << 1 << skuska + "subor by sa neimportoval: QUANTITY_REFUSED" << 0;
    QTest::newRow("dry run, an earlier import pending")
        << dry << good << true << 1 << skuska + "subor by sa neimportoval: IMPORT_PENDING" << 0;
    QTest::newRow("dry run, no such file")
        << dry << QString() << false << 1 << QStringLiteral("Automat: Skuska importu sa nevykonala - subor")
        << 0;
}

void TestImportJob::exitCodes()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(bool, pendingBefore);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QFETCH(int, orders);

    ShellHarness h;
    h.state.splitIdentifier(ShellHarness::identifierOf(QStringLiteral("11111"), QStringLiteral("22222")));
    h.fx.addPartner(11111, QStringLiteral("22222"), QStringLiteral("MD-IMP"));
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("MD-A"), QStringLiteral("Predajňa A"));
    h.fx.addDeliveryPlace(QStringLiteral("MD-A"), 501);
    h.fx.addCard(1, QStringLiteral("100"), QStringLiteral("Mlieko"));
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
    if (pendingBefore)
        h.fx.exec(QStringLiteral("insert into objimport(int_kod,pocet,zef_identifikator,partner) values "
                                 "('100',1,:c,11111)"),
                  {{QStringLiteral("c"), kShopC}});
    const QString path = h.dir.filePath(QStringLiteral("noc.csv"));
    if (!file.isNull()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(CodePage::toAnsi(file));
    }

    RecordingFeedback feedback;
    JobContext context{h.services, feedback};
    const QStringList arguments =
        QStringList{QStringLiteral("zef"), QStringLiteral("import")} + options + QStringList{path};
    h.state.arguments = arguments; // as the main window keeps them
    // An error that stops the job leaves the run failed, as the window keeps it.
    JobOutcome outcome = JobOutcome::Failed;
    try {
        outcome = CommandLineJobs::standard().run(context, arguments);
    } catch (const Error &) {
    }

    QCOMPARE(exitCodeOf(outcome), exitCode);
    const QString last = h.localLogTexts().value(h.localLogTexts().size() - 1);
    QVERIFY2(last.startsWith(reason), qPrintable(last));
    QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), orders);
    QVERIFY(h.dialogs.unexpected.isEmpty());
}

QTEST_GUILESS_MAIN(TestImportJob)
#include "tst_importjob.moc"
