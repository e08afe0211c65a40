// The overview page as the main window shows it: reached from the start
// page, run by a double click with the import's progress window.

#include "ShellHarness.h"

#include "app/widgets/DialogWindows.h"
#include "app/widgets/StartPage.h"
#include "app/widgets/TForm1.h"
#include "exports/OverviewListModel.h"
#include "exports/widgets/OverviewPage.h"
#include "import/widgets/TFormObjImport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace zef;
using namespace zef::test;

namespace {

const QString kIdentifier = QStringLiteral("1627384950"); // partner 12345, password 67890

std::unique_ptr<TForm1> startWindow(ShellHarness &h)
{
    // Every test here runs as partner 12345, already identified, so the exports configured for
    // partner 12345 apply.
    h.fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("0620001"),
                    QStringLiteral("Potraviny Jana"), QStringLiteral("Hlavná 1, Nitra"),
                    QStringLiteral("501"));
    h.writeIdentifier(kIdentifier);
    // The remote-support program is looked for from the current folder.
    QDir::setCurrent(h.dir.path());
    auto form = std::make_unique<TForm1>(h.services, QStringList{QStringLiteral("zef")});
    form->show();
    if (!QTest::qWaitFor([&] { return form->isStartupFinished(); }))
        qFatal("the start-up sequence did not run");
    // The window must be active for the focus checks on the list.
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("the main window did not become active");
    return form;
}

void addOverview(ShellHarness &h, int id, int poradie)
{
    // Each overview is named after its id, but the list is ordered by poradie, not by id.
    h.fx.exec(QStringLiteral("insert into prehlady (id, nazov, used, poradie) values (:id, :n, 1, :p)"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("n"), QStringLiteral("Prehľad %1").arg(id)},
               {QStringLiteral("p"), poradie}});
}

// The partner's type "1" configuration of an overview, written straight to folder.
void addExport(ShellHarness &h, int id, const QString &sql, const QString &folder)
{
    // The file-name statement always yields a.csv, the file the tests read back.
    h.fx.exec(
        QStringLiteral("insert into payments (partner, id_prehladu, sql_prikaz, typ, cesta, file_name_sql,"
                       " auto_save, silent_save, open_after_save) values (12345, :id, :sql, '1', :cesta,"
                       " 'select ''a.csv'' from dual', '1', '0', '0')"),
        {{QStringLiteral("id"), id}, {QStringLiteral("sql"), sql}, {QStringLiteral("cesta"), folder}});
}

QStringList ids(const exports::OverviewListModel &model)
{
    // Returns the model's ids in row order, the order in which the page shows them.
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.idAt(row);
    return result;
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// The view takes a double click only where the press before it landed.
void doubleClickAt(QTableView *view, const QPoint &point)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
}

void doubleClickRow(QTableView *view, int row)
{
    // Aims at the centre of the row's cell in column 1, which lies inside that row.
    doubleClickAt(view, view->visualRect(view->model()->index(row, 1)).center());
}

int lines(const QString &path)
{
    QFile file(path);
    // Counts newline characters, so a last line without a newline is not counted; -1 marks a file
    // that could not be opened.
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : -1;
}

} // namespace

class TestTForm1Overviews : public QObject {
    Q_OBJECT
private slots:
    void everyVisitReadsTheListWithFocusOnTheFirstRow();
    void doubleClickRunsTheOverviewWithTheListAndTheWayBackDisabled();
    void doubleClickOnAnEmptyListDoesNothing();
};

void TestTForm1Overviews::everyVisitReadsTheListWithFocusOnTheFirstRow()
{
    ShellHarness h;
    addOverview(h, 5, 2);
    addOverview(h, 7, 1);
    auto form = startWindow(h);
    exports::OverviewPage *page = form->TabSheet4;

    click(form->TabSheet1->BT_IMG_Prehlady);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PagePrehlady));
    // Ordered by poradie: overview 7 (poradie 1) comes before overview 5 (poradie 2).
    QCOMPARE(ids(*page->model()), (QStringList{QStringLiteral("7"), QStringLiteral("5")}));
    QCOMPARE(page->DBGridPrehlady->currentIndex().row(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), page->DBGridPrehlady);

    // The person moves down, leaves, the service adds an overview meanwhile.
    page->DBGridPrehlady->setCurrentIndex(page->model()->index(1, 1));
    click(form->BT_IMG_Navrat_Prehlady);
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PageUvod));
    // With poradie 0 the new overview sorts first. It only appears if the list is read again on
    // the next visit, which also puts the current row back at 0.
    addOverview(h, 1, 0);

    click(form->TabSheet1->BT_IMG_Prehlady);
    QCOMPARE(ids(*page->model()),
             (QStringList{QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("5")}));
    QCOMPARE(page->DBGridPrehlady->currentIndex().row(), 0);
    QTRY_COMPARE(QApplication::focusWidget(), page->DBGridPrehlady);
    QCOMPARE(h.centralLogTexts().count(QStringLiteral("Otvorenie modulu Prehlady")), 2);
}

void TestTForm1Overviews::doubleClickRunsTheOverviewWithTheListAndTheWayBackDisabled()
{
    ShellHarness h;
    addOverview(h, 1, 1);
    addOverview(h, 2, 2);
    // 12000 rows make the export last long enough for the event loop to run several times while
    // the rows are written.
    h.fx.execNative(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000)"
                       " INSERT INTO akcie_import (id, nazov_tovar) SELECT i, 'x' || i FROM n"));
    const QString folder = h.dir.path() + QStringLiteral("/out/");
    QDir().mkpath(folder);
    addExport(h, 2, QStringLiteral("select nazov_tovar from akcie_import"), folder);
    auto form = startWindow(h);
    exports::OverviewPage *page = form->TabSheet4;
    TFormObjImport *progress = form->dialogWindows().FormObjImport;
    click(form->TabSheet1->BT_IMG_Prehlady);

    // The progress window keeps the window painted while the rows are
    // written: what the person sees then is looked at from the event loop.
    bool disabledMeanwhile = false;
    QString rowsShown;
    QTimer watch;
    // A zero-interval timer samples the state on each pass of the event loop while the progress
    // window is up, and the last sample is kept.
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!progress->isVisible())
            return;
        disabledMeanwhile = !page->DBGridPrehlady->isEnabled() && !form->BT_IMG_Navrat_Prehlady->isEnabled();
        rowsShown = progress->Label2->text();
    });
    watch.start();
    // The double click returns only after the export has ended, so the timer is stopped right
    // after it.
    doubleClickRow(page->DBGridPrehlady, 1);
    watch.stop();

    QVERIFY(disabledMeanwhile);
    QVERIFY2(rowsShown.startsWith(QStringLiteral("Zapísané riadky: ")), qPrintable(rowsShown));
    QVERIFY(page->DBGridPrehlady->isEnabled());
    QVERIFY(form->BT_IMG_Navrat_Prehlady->isEnabled());
    QVERIFY(!progress->isVisible());
    // Every source row becomes one line, so the file has 12000 newlines.
    QCOMPARE(lines(folder + QStringLiteral("a.csv")), 12000);
    QVERIFY(h.centralLogTexts().contains(QStringLiteral("Modul Prehlady - Vyber prehladu c.:2")));
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 1); // SILENT_SAVE "0": the completion
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PagePrehlady));
}

void TestTForm1Overviews::doubleClickOnAnEmptyListDoesNothing()
{
    ShellHarness h;
    const QString folder = h.dir.path() + QStringLiteral("/out/");
    QDir().mkpath(folder);
    addExport(h, 1, QStringLiteral("select 'x' from dual"), folder); // configured, but not in the list
    auto form = startWindow(h);
    exports::OverviewPage *page = form->TabSheet4;
    click(form->TabSheet1->BT_IMG_Prehlady);
    QCOMPARE(page->model()->rowCount(), 0);
    const QStringList logBefore = h.centralLogTexts();

    // The centre of an empty view hits no row.
    doubleClickAt(page->DBGridPrehlady, page->DBGridPrehlady->viewport()->rect().center());
    page->DBGridPrehladyDblClick(); // also without a click on the list

    QCOMPARE(h.centralLogTexts(), logBefore);
    QCOMPARE(h.dialogs.shown, QStringList());
    // No file appears in the folder, not even a hidden one.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(page->DBGridPrehlady->isEnabled());
    QCOMPARE(form->PageControl1->currentIndex(), int(TForm1::PagePrehlady));
}

QTEST_MAIN(TestTForm1Overviews)
#include "tst_tform1overviews.moc"
