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
    Feedback &feedback = form;
    {
        const FeedbackRun run(feedback);
        QVERIFY(run.entered());
        QVERIFY(form.isVisible());
        // A second run on the same window starts nothing and keeps it open.
        {
            const FeedbackRun second(feedback);
            QVERIFY(!second.entered());
        }
        QVERIFY(form.isVisible());
        feedback.setStatus(0, QStringLiteral("Importujem údaje z CSV súboru..."));
        feedback.setStatus(1, QStringLiteral("Počet importovaných riadkov: 3"));
        feedback.setStatus(2, QStringLiteral("Importovaná položka: 2 / 3"));
        feedback.setRange(1, 3);
        feedback.step(2);
        QCOMPARE(form.Label1->text(), QStringLiteral("Importujem údaje z CSV súboru..."));
        QCOMPARE(form.Label3->text(), QStringLiteral("Importovaná položka: 2 / 3"));
        QCOMPARE(form.ProgressBar1->maximum(), 3);
        QCOMPARE(form.ProgressBar1->value(), 2);
    }
    QVERIFY(!form.isVisible());
    QVERIFY(!feedback.isRunning());
}

void TestImportWindows::oberonChooserIsABorderlessModalDialog()
{
    TForm_OberonObj form;
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form.isModal());
}

QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
