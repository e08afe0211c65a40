/*
 * Tests the overview page, whose list model reads the prehlady table and shows only overviews in
 * use, ordered by poradie and then id. A double click or Enter on a row runs that overview's
 * export. Each test inserts rows with addOverview, builds the page on the harness services and
 * attaches the recording feedback. It then calls refresh, which reads the list, and
 * setDefaultFocus before acting. Results are checked through the written file, the central log,
 * the dialogs shown and the status label.
 */
#include "../ExportHarness.h"

#include "exports/OverviewListModel.h"
#include "exports/widgets/OverviewPage.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace zef;
using namespace zef::test;

class TestOverviewPage : public QObject {
    Q_OBJECT
private slots:
    void listShowsOverviewsInUseByOrder();
    void doubleClickRunsTheOverviewWithTheListDisabled();
    void emptyListRunsNothing();
    void enterRunsTheRowAndTheStatusLineTellsTheResult();
};

namespace {

// Inserts one overview named "Prehľad <id>"; used is a QVariant so that NULL can be stored.
void addOverview(ExportHarness &x, int id, const QVariant &used, int poradie)
{
    x.h.fx.exec(QStringLiteral("insert into prehlady (id, nazov, used, poradie) values (:id, :n, :u, :p)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("n"), QStringLiteral("Prehľad %1").arg(id)},
                 {QStringLiteral("u"), used},
                 {QStringLiteral("p"), poradie}});
}

// Collects the model's ids in row order.
QStringList ids(const exports::OverviewListModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.idAt(row);
    return result;
}

} // namespace

void TestOverviewPage::listShowsOverviewsInUseByOrder()
{
    ExportHarness x;
    addOverview(x, 5, 1, 2);
    addOverview(x, 2, QVariant(), 2); // NULL is in use; equal order goes by id
    addOverview(x, 9, 0, 1);          // hidden from the page
    addOverview(x, 7, 1, 1);
    exports::OverviewPage page(x.h.services);
    page.setFeedback(&x.feedback);
    // Checks the model's invariants each time refresh replaces its rows, and reports breaches as
    // QtTest failures.
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    page.refresh();
    page.setDefaultFocus();
    // Order 1 comes first (7), then order 2 by id (2 before 5); 9 has used 0 and is left out.
    QCOMPARE(ids(*page.model()),
             (QStringList{QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("5")}));
    // setDefaultFocus makes the first row current.
    QCOMPARE(page.DBGridPrehlady->currentIndex().row(), 0);
    // Column 1 holds the name.
    QCOMPARE(page.model()->data(page.model()->index(1, 1)).toString(), QStringLiteral("Prehľad 2"));

    // Every visit reads the list anew.
    addOverview(x, 1, 1, 0);
    page.refresh();
    QCOMPARE(page.model()->idAt(0), QStringLiteral("1"));

    // The All listing ignores used and comes out in id order, so 9 is included and 7 follows 5.
    exports::OverviewListModel all;
    all.load(x.h.db(), exports::OverviewListModel::Listing::All);
    QCOMPARE(ids(all), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5"),
                                    QStringLiteral("7"), QStringLiteral("9")}));
}

void TestOverviewPage::doubleClickRunsTheOverviewWithTheListDisabled()
{
    ExportHarness x;
    x.makeFolder();
    addOverview(x, 1, 1, 1);
    addOverview(x, 2, 1, 2);
    // Fills akcie_import with 6000 rows for overview 2 to export, while the step callback samples
    // the widgets during the run.
    x.h.fx.execNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000)"
                       " INSERT INTO akcie_import (id, nazov_tovar) SELECT i, 'x' || i FROM n"));
    ExportHarness::Record r;
    r.cesta = x.folder();
    r.sql = QStringLiteral("select nazov_tovar from akcie_import");
    x.addRecord(2, r);
    exports::OverviewPage page(x.h.services);
    page.setFeedback(&x.feedback);
    page.refresh();
    page.setDefaultFocus();
    bool disabledMeanwhile = false;
    // Records whether the grid and the back button were both disabled at a step of the run.
    x.feedback.onStep = [&] {
        disabledMeanwhile = !page.DBGridPrehlady->isEnabled() && !page.BT_IMG_Navrat_Prehlady->isEnabled();
    };
    page.DBGridPrehlady->setCurrentIndex(page.model()->index(1, 1));
    // Emitting the signal runs the handler at once, so the checks below see the finished run.
    emit page.DBGridPrehlady->doubleClicked(page.DBGridPrehlady->currentIndex());

    QVERIFY(disabledMeanwhile);
    // Both widgets are enabled again after the run.
    QVERIFY(page.DBGridPrehlady->isEnabled());
    QVERIFY(page.BT_IMG_Navrat_Prehlady->isEnabled());
    // One line per exported row: 6000 newlines.
    QCOMPARE(ExportHarness::read(x.folder() + QStringLiteral("a.csv")).count('\n'), 6000);
    QVERIFY(x.h.centralLogTexts().contains(QStringLiteral("Modul Prehlady - Vyber prehladu c.:2")));
}

void TestOverviewPage::emptyListRunsNothing()
{
    ExportHarness x;
    exports::OverviewPage page(x.h.services);
    page.setFeedback(&x.feedback);
    page.refresh();
    page.setDefaultFocus();
    // A double click on an empty list logs nothing and shows no dialog.
    page.DBGridPrehladyDblClick();
    QCOMPARE(x.h.centralLogTexts(), QStringList());
    QCOMPARE(x.h.dialogs.shown, QStringList());
}

void TestOverviewPage::enterRunsTheRowAndTheStatusLineTellsTheResult()
{
    ExportHarness x;
    x.makeFolder();
    addOverview(x, 1, 1, 1);
    ExportHarness::Record r; // saved silently: no message box says it ran
    r.cesta = x.folder();
    x.addRecord(1, r);
    exports::OverviewPage page(x.h.services);
    page.setFeedback(&x.feedback);
    // The page is shown so the key press reaches the view and the labels get real sizes for the
    // fit checks at the end.
    page.show();
    page.refresh();
    page.setDefaultFocus();
    // Enter on the current row, the first one, runs its overview.
    QTest::keyClick(page.DBGridPrehlady, Qt::Key_Return);

    QVERIFY(x.h.centralLogTexts().contains(QStringLiteral("Modul Prehlady - Vyber prehladu c.:1")));
    QCOMPARE(x.h.dialogs.shown, QStringList());
    // The status line gives the number of written rows, a dash and the file path in native
    // separators.
    QCOMPARE(page.LB_Prehlady_Status->text(),
             QStringLiteral("Zapísané riadky: 1 – ") +
                 QDir::toNativeSeparators(x.folder() + QStringLiteral("a.csv")));
    // What a person reads is whole: the hint's wrapped lines fit its box, the
    // status line's text its width.
    QVERIFY(page.Label15->heightForWidth(page.Label15->width()) <= page.Label15->height());
    QVERIFY(page.LB_Prehlady_Status->fontMetrics().horizontalAdvance(page.LB_Prehlady_Status->text()) <=
            page.LB_Prehlady_Status->contentsRect().width());
}

QTEST_MAIN(TestOverviewPage)
#include "tst_overviewpage.moc"
