#include "import/widgets/TFormObjImport.h"
#include "import/widgets/TForm_OberonObj.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace zef;

class TestImportWindows : public QObject {
    Q_OBJECT

private slots:
    void progressWindowLooksAsDesigned();
    void progressWindowShowsTheImportLines();
    void progressWindowAsProgressDisplay();
    void oberonChooserIsABorderlessModalDialog();
};

void TestImportWindows::progressWindowLooksAsDesigned()
{
    TFormObjImport form;
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.size(), QSize(500, 200));
    QVERIFY(!form.isModal());
    QCOMPARE(form.Nadpis1->text(), QStringLiteral("Hromadné objednávanie tovaru - Import objednávky"));
    QCOMPARE(form.Nadpis2->text(), QStringLiteral("Prosím čakajte..."));
    QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label3")), form.Label3);
    QCOMPARE(form.findChild<QProgressBar *>(QStringLiteral("ProgressBar1")), form.ProgressBar1);
}

void TestImportWindows::progressWindowShowsTheImportLines()
{
    TFormObjImport form;
    ProgressWindow &window = form;
    window.showWindow();
    QVERIFY(form.isVisible());
    window.setLabel1(QStringLiteral("Importujem údaje z CSV súboru..."));
    window.setLabel2(QStringLiteral("Počet importovaných riadkov: 3"));
    window.setLabel3(QStringLiteral("Importovaná položka: 2 / 3"));
    window.setRange(1, 3);
    window.setPosition(2);
    QCOMPARE(form.Label1->text(), QStringLiteral("Importujem údaje z CSV súboru..."));
    QCOMPARE(form.Label3->text(), QStringLiteral("Importovaná položka: 2 / 3"));
    QCOMPARE(form.ProgressBar1->maximum(), 3);
    QCOMPARE(form.ProgressBar1->value(), 2);
    window.closeWindow();
    QVERIFY(!form.isVisible());
}

void TestImportWindows::progressWindowAsProgressDisplay()
{
    TFormObjImport form;
    ProgressDisplay &display = form;
    display.start(QStringLiteral("Aktualizácia cien"), 10);
    QVERIFY(form.isVisible());
    QCOMPARE(form.Label1->text(), QStringLiteral("Aktualizácia cien"));
    display.step(4, QStringLiteral("Karta: Mlieko"));
    QCOMPARE(form.Label2->text(), QStringLiteral("Karta: Mlieko"));
    QCOMPARE(form.ProgressBar1->value(), 4);
    display.finish();
    QVERIFY(!form.isVisible());
}

void TestImportWindows::oberonChooserIsABorderlessModalDialog()
{
    TForm_OberonObj form;
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form.isModal());
}

QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
