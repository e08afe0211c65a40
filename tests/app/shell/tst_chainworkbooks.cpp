// The chain's central account imports its flyer from the start page: the
// click runs the import with progress under the button, and neither
// workbook button can start another import meanwhile.

#include "ShellHarness.h"

#include "app/widgets/StartPage.h"
#include "app/widgets/TForm1.h"
#include "support/workbooks/SheetRows.h"
#include "support/workbooks/XlsxWriter.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zef;
using namespace zef::test;

class TestChainWorkbooks : public QObject {
    Q_OBJECT

private slots:
    void flyerImportFromTheStartPage();
};

void TestChainWorkbooks::flyerImportFromTheStartPage()
{
    ShellHarness h;
    // Interleaved as identifierOf does: partner 37214, password 11111.
    h.writeIdentifier(QStringLiteral("3171211141")); // the chain's central account 37214
    QDir::setCurrent(h.dir.path());
    TForm1 form(h.services, {QStringLiteral("zef")});
    form.show();
    QVERIFY(QTest::qWaitFor([&] { return form.isStartupFinished(); }));
    StartPage *page = form.TabSheet1;
    // The flyer button is shown only to this kind of account.
    QVERIFY(page->BT_Spracovanie_Sorba_Letaku_XLS->isVisible());

    // Builds one data row; the EAN goes last, in the column headed EAN.
    auto article = [](const QString &ean, const QString &name) {
        return QStringList{
            QStringLiteral("n:1234"), QString(), name, QStringLiteral("n:6"), QStringLiteral("n:20"),
            QStringLiteral("f:1.99"), ean};
    };
    const QString path = h.dir.filePath(QStringLiteral("letak.xlsx"));
    // A header row and three articles whose EANs take three forms: a numeric cell, a text cell and
    // an eight-digit code.
    writeWorkbookFile(path, xlsxBytes(workbookOfRows(
                                {{QStringLiteral("Kód"), QStringLiteral("Poznámka"), QStringLiteral("Názov"),
                                  QString(), QString(), QStringLiteral("Cena"), QStringLiteral("EAN")},
                                 article(QStringLiteral("n:8586000123456"), QStringLiteral("Mlieko")),
                                 article(QStringLiteral("8586000123457"), QStringLiteral("Rožok")),
                                 article(QStringLiteral("85860001"), QStringLiteral("Syr"))})));
    h.dialogs.answerFile(path);

    // While the import runs, the window processes events: what the person
    // could click then.
    QList<bool> enabledWhileRunning;
    // The zero timer runs only once the click's import is processing events. It records both
    // buttons and then clicks the season button, which must not open a second file dialog.
    QTimer::singleShot(0, &form, [&] {
        enabledWhileRunning << page->BT_Spracovanie_Sorba_Letaku_XLS->isEnabled()
                            << page->BT_Spracovanie_Sorba_Sezony_XLS->isEnabled();
        QTest::mouseClick(page->BT_Spracovanie_Sorba_Sezony_XLS, Qt::LeftButton);
    });
    QTest::mouseClick(page->BT_Spracovanie_Sorba_Letaku_XLS, Qt::LeftButton);

    QCOMPARE(enabledWhileRunning, (QList<bool>{false, false}));
    // All three EAN forms are imported; the header row is not.
    QCOMPARE(h.count(QStringLiteral("select count(*) from akcie_import")), 3);
    // Exactly one open dialog shows that the season click during the import started nothing.
    QCOMPARE(h.dialogs.shown,
             (QStringList{QStringLiteral("open: Spracovanie Sorba Letaku XLS | XLS Súbor|*.xls;*.xlsx"),
                          QStringLiteral("inform: Spracovanie importneho suboru bolo ukoncene.")}));
    QVERIFY(page->LB_Status_SpracovanieSorbaLetakuXLS->text().endsWith(QStringLiteral("Záznam 4 z 4")));
    // The progress counts the header too: four sheet rows, one step each.
    QCOMPARE(page->ProgressBar_SpracovanieSorbaLetakuXLS->maximum(), 4);
    QCOMPARE(page->ProgressBar_SpracovanieSorbaLetakuXLS->value(), 4);
    // Both buttons are enabled again once the import is done.
    QVERIFY(page->BT_Spracovanie_Sorba_Letaku_XLS->isEnabled());
    QVERIFY(page->BT_Spracovanie_Sorba_Sezony_XLS->isEnabled());
}

QTEST_MAIN(TestChainWorkbooks)
#include "tst_chainworkbooks.moc"
