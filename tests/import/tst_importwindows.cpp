/*
 * Checks the three windows of the order import against their design and their behaviour: the
 * progress window TFormObjImport, driven through the Feedback interface it implements; the chooser
 * of Oberon documents TForm_OberonObj; and ImportReportWindow, built from an ImportReport. Each
 * test constructs its window directly and reads its public child widgets, so the member names and
 * object names of those widgets are part of what is checked. A data-driven test closes the chooser
 * in several ways and reads the value it keeps through chosenIdnum once the window is hidden.
 */
#include "import/widgets/ImportReportWindow.h"
#include "import/widgets/TFormObjImport.h"
#include "import/widgets/TForm_OberonObj.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace zef;

class TestImportWindows : public QObject {
    Q_OBJECT

private slots:
    void progressWindowLooksAsDesigned();
    void progressWindowShowsTheImportLines();
    void oberonChooserLooksAsDesigned();
    void oberonChooserTakesTheSelectedDocument_data();
    void oberonChooserTakesTheSelectedDocument();
    void reportWindowListsShopsAndLinesNotOrdered();
    void dryRunSpeaksOfWhatWouldHappen();
};

// One shop was sent with an ordered line and a line of unknown code, the other was refused as a
// whole; the test reads both tables of the report window cell by cell.
void TestImportWindows::reportWindowListsShopsAndLinesNotOrdered()
{
    ImportReport report;
    report.file = QStringLiteral("noc.csv");
    ImportReportShop sent;
    sent.identifier = QStringLiteral("1627384950");
    sent.name = QStringLiteral("Predajňa A");
    sent.orderNumber = QStringLiteral("17");
    // The second line carries ImportReason::UnknownCode and no name, so it is the sent shop's
    // entry in the table of lines not ordered.
    sent.lines = {
        {1, QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Mlieko")},
        {2, QStringLiteral("999"), QStringLiteral("4"), {}, {}, ImportReason::UnknownCode}};
    // The item's 2 and 0.89 give the total 1,78 expected in the shop row, written with a decimal
    // comma.
    sent.items = {{QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("Mlieko"), 2, false, 0.89}};
    ImportReportShop refused;
    refused.identifier = QStringLiteral("3040506070");
    refused.reason = ImportReason::ShopRefused;
    refused.lines = {{3, QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("2"),
                      QStringLiteral("Chlieb"), ImportReason::ShopRefused}};
    report.shops = {sent, refused};

    ImportReportWindow window(report, QStringLiteral("/tmp/import-report-20261213-010203.json"));
    QCOMPARE(window.TB_Prevadzky->rowCount(), 2);
    QStringList first;
    for (int column = 0; column < window.TB_Prevadzky->columnCount(); ++column)
        first << window.TB_Prevadzky->item(0, column)->text();
    // The last two cells tie to the data: 1,78 is 2 × 0.89 with a decimal comma, and ZEF17 carries
    // orderNumber 17.
    QCOMPARE(first, (QStringList{"1627384950", "Predajňa A", "2", "1", "1", "1,78", "ZEF17"}));
    // For a refused shop the order-number column holds the reason text instead.
    QCOMPARE(window.TB_Prevadzky->item(1, 6)->text(), reasonText(ImportReason::ShopRefused));
    QCOMPARE(window.TB_Neobjednane->rowCount(), 2);
    QCOMPARE(window.TB_Neobjednane->item(0, 5)->text(), QStringLiteral("Neznámy kód tovaru"));
    QCOMPARE(window.TB_Neobjednane->item(1, 0)->text(), QStringLiteral("3040506070"));
    // The summary names the report file passed as the second constructor argument; the dry-run
    // test constructs its windows without one.
    QVERIFY(window.LB_Sumar->text().contains(QStringLiteral("import-report-20261213-010203.json")));
}

// A dry run stored nothing: its summary says where the lines would go, and a
// refused file's reason stands once, without telling to import it again.
void TestImportWindows::dryRunSpeaksOfWhatWouldHappen()
{
    // A single-order dry run: the status column speaks in the conditional about the working order
    // rather than naming a sent order.
    ImportReport single;
    single.mode = ImportReport::Mode::DryRun;
    single.file = QStringLiteral("obj.csv");
    ImportReportShop order;
    order.kind = ImportReportShop::Kind::SingleOrder;
    order.lines = {
        {1, QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Mlieko")}};
    single.shops = {order};
    ImportReportWindow window(single);
    QCOMPARE(window.TB_Prevadzky->item(0, 6)->text(),
             QStringLiteral("vložilo by sa do rozpracovanej objednávky"));

    ImportReport refused;
    refused.mode = ImportReport::Mode::DryRun;
    refused.file = QStringLiteral("zle.csv");
    // The detail text asks to import again, which a dry run must not show, so the summary must
    // carry only reasonText plus the dry-run sentence.
    refused.fileReason = ImportReason::QuantityRefused;
    refused.fileReasonDetail = QStringLiteral("V súbore zle.csv nie je množstvo ... importujte ho znova.");
    // The refused line still appears as the only row of the table of lines not ordered.
    refused.refusedLines = {{2, QStringLiteral("200"), QStringLiteral("x")}};
    ImportReportWindow refusedWindow(refused);
    const QString summary = refusedWindow.LB_Sumar->text();
    QVERIFY2(summary.contains(reasonText(ImportReason::QuantityRefused) +
                              QStringLiteral(". Import by súbor odmietol celý, nič by sa neuložilo.")),
             qPrintable(summary));
    QVERIFY2(!summary.contains(QStringLiteral("importujte")), qPrintable(summary));
    QCOMPARE(refusedWindow.TB_Neobjednane->rowCount(), 1);
}

void TestImportWindows::progressWindowLooksAsDesigned()
{
    TFormObjImport form;
    // The progress window's fixed design: frameless, 500 by 200, not modal, with its two title
    // texts.
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.size(), QSize(500, 200));
    QVERIFY(!form.isModal());
    QCOMPARE(form.Nadpis1->text(), QStringLiteral("Hromadné objednávanie tovaru - Import objednávky"));
    QCOMPARE(form.Nadpis2->text(), QStringLiteral("Prosím čakajte..."));
    // findChild by name returns the same widgets as the members, so the object names set on them
    // match the member names.
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label3")), form.Label3);
    QCOMPARE(form.findChild<QProgressBar *>(QStringLiteral("ProgressBar1")), form.ProgressBar1);
}

void TestImportWindows::progressWindowShowsTheImportLines()
{
    TFormObjImport form;
    // Driven through the Feedback reference, as an importer would drive it, not through the form's
    // own type.
    Feedback &feedback = form;
    {
        // FeedbackRun acts as a scope guard: entering the first run shows the window, and leaving
        // its scope hides it again.
        const FeedbackRun run(feedback);
        QVERIFY(run.entered());
        QVERIFY(form.isVisible());
        // A second run on the same window starts nothing and keeps it open.
        {
            const FeedbackRun second(feedback);
            QVERIFY(!second.entered());
        }
        // Destroying the inner run, which never entered, did not hide the window; only the run
        // that entered closes it.
        QVERIFY(form.isVisible());
        // Status index 0 goes to Label1 and index 2 to Label3, as the comparisons below show.
        feedback.setStatus(0, QStringLiteral("Importujem údaje z CSV súboru..."));
        feedback.setStatus(1, QStringLiteral("Počet importovaných riadkov: 3"));
        feedback.setStatus(2, QStringLiteral("Importovaná položka: 2 / 3"));
        // With the range 1 to 3 and step(2), the bar is expected to end with maximum 3 and value
        // 2.
        feedback.setRange(1, 3);
        feedback.step(2);
        QCOMPARE(form.Label1->text(), QStringLiteral("Importujem údaje z CSV súboru..."));
        QCOMPARE(form.Label3->text(), QStringLiteral("Importovaná položka: 2 / 3"));
        QCOMPARE(form.ProgressBar1->maximum(), 3);
        QCOMPARE(form.ProgressBar1->value(), 2);
    }
    // Once the entered run is destroyed the window is hidden and the Feedback reports no run.
    QVERIFY(!form.isVisible());
    QVERIFY(!feedback.isRunning());
}

namespace {

// Two documents whose first members are 31 and 30; after selecting row 1 the selection test
// expects chosenIdnum to give 30.
const QList<OberonDocument> kDocuments = {{31, QStringLiteral("OP-31"), QStringLiteral("KELTO"), 12},
                                          {30, QStringLiteral("OP-30"), QStringLiteral("Mliekareň"), 3}};

} // namespace

void TestImportWindows::oberonChooserLooksAsDesigned()
{
    TForm_OberonObj form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Objednávky vystavené v systéme Oberon"));
    QVERIFY(!(form.windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(form.windowFlags() & Qt::WindowTitleHint);
    QCOMPARE(form.minimumSize(), form.maximumSize()); // a fixed border
    QVERIFY(form.isModal());
    QCOMPARE(form.Label1->text(),
             QStringLiteral("Vyberte prosím objednávku zo systému AVU/Oberon, ktorú si želáte predplniť:"));
    QCOMPARE(form.BT_Predplnit->text(), QStringLiteral("Predplniť"));
    QCOMPARE(form.BT_Zatvorit->text(), QStringLiteral("Zatvoriť"));

    // The column layout is checked once setDocuments has filled the grid.
    form.setDocuments(kDocuments);
    QTableView *grid = form.DBGrid1;
    QVERIFY(!grid->horizontalHeader()->isHidden());
    QVERIFY(!grid->verticalHeader()->isHidden()); // the row indicator
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    const QStringList titles = {QStringLiteral("Číslo Obj."), QStringLiteral("Objednávka"),
                                QStringLiteral("Partner"), QStringLiteral("Počet Položiek")};
    // Widths in pixels, compared exactly with columnWidth.
    const QList<int> widths = {60, 100, 200, 80};
    QCOMPARE(grid->model()->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QCOMPARE(grid->columnWidth(c), widths.at(c));
    }
    QCOMPARE(grid->model()->rowCount(), 2);
    // Cells show the fields as text: the partner of the second document, and the item count 12 of
    // the first as a string.
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("Mliekareň"));
    QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("12"));
}

void TestImportWindows::oberonChooserTakesTheSelectedDocument_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<qint64>("chosen"); // 0: none
    // Each accepting action leaves 30, the document of the selected row 1; each closing action,
    // and an accepting click on an empty list, leave no choice.
    QTest::newRow("Predplniť") << "Predplniť" << qint64(30);
    QTest::newRow("Enter in the grid") << "Enter" << qint64(30);
    QTest::newRow("double click") << "double click" << qint64(30);
    QTest::newRow("Zatvoriť") << "Zatvoriť" << qint64(0);
    QTest::newRow("Esc") << "Esc" << qint64(0);
    QTest::newRow("Predplniť on an empty list") << "empty" << qint64(0);
}

void TestImportWindows::oberonChooserTakesTheSelectedDocument()
{
    QFETCH(QString, action);
    QFETCH(qint64, chosen);
    TForm_OberonObj form;
    // The empty case gets no documents, so no row is selected before Predplniť is clicked.
    form.setDocuments(action == QLatin1String("empty") ? QList<OberonDocument>() : kDocuments);
    form.show();
    // Waits until the window is exposed so the simulated clicks and keys reach widgets that are
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (action != QLatin1String("empty"))
        form.DBGrid1->selectRow(1);
    QTableView *grid = form.DBGrid1;
    if (action == QStringLiteral("Predplniť") || action == QLatin1String("empty")) {
        QTest::mouseClick(form.BT_Predplnit, Qt::LeftButton);
    } else if (action == QLatin1String("Enter")) {
        QTest::keyClick(grid, Qt::Key_Return);
    } else if (action == QLatin1String("double click")) {
        // A single click on the centre of row 1, column 1 comes before the double click, the way a
        // real press sequence would arrive, and the double click then accepts the row.
        const QRect cell = grid->visualRect(grid->model()->index(1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    } else if (action == QStringLiteral("Zatvoriť")) {
        QTest::mouseClick(form.BT_Zatvorit, Qt::LeftButton);
    } else {
        // The remaining case, Esc, is sent to the form itself rather than to the grid.
        QTest::keyClick(&form, Qt::Key_Escape);
    }
    // Every action closes the window; chosenIdnum is read afterwards, with value_or(0) standing in
    // the comparison for no choice.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.chosenIdnum().value_or(0), chosen);
}

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
