// Progress on a page's own bar and label: a loop may step thousands of
// times, but what it showed last stays on the page.

#include "platform/widgets/BarFeedback.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace zef;

class TestBarFeedback : public QObject {
    Q_OBJECT

private slots:
    // One row runs the loop to the maximum of the range and one stops at its middle, so the check
    // also covers a last step that is not the end.
    void lastStepStaysShown_data()
    {
        QTest::addColumn<int>("stopsAt");
        QTest::newRow("runs to the end") << 5000;
        QTest::newRow("stops half-way") << 2500;
    }

    void lastStepStaysShown()
    {
        QFETCH(int, stopsAt);
        QProgressBar bar;
        QLabel label;
        BarFeedback feedback(&bar, &label);
        {
            // The run lives in an inner block so that it has ended before the assertions read the
            // widgets.
            const FeedbackRun run(feedback);
            feedback.setRange(0, 5000);
            for (int i = 1; i <= stopsAt; ++i) {
                feedback.setStatus(0, QStringLiteral("Záznam %1 z 5000").arg(i));
                feedback.setStatus(1, QStringLiteral("a second line has no place under a bar"));
                feedback.step(i);
            }
        }
        QCOMPARE(bar.maximum(), 5000);
        QCOMPARE(bar.value(), stopsAt);
        QCOMPARE(label.text(), QStringLiteral("Záznam %1 z 5000").arg(stopsAt));
    }

    // The widgets are deleted while the feedback still holds their pointers; there are no
    // assertions, so the slot passes when the later calls return normally.
    void widgetsGoneBeforeTheFeedback()
    {
        auto *bar = new QProgressBar;
        auto *label = new QLabel;
        BarFeedback feedback(bar, label);
        delete bar;
        delete label;
        const FeedbackRun run(feedback);
        feedback.setRange(0, 2);
        feedback.setTitle(QStringLiteral("Leták"));
        feedback.step(2);
    }
};

QTEST_MAIN(TestBarFeedback)
#include "tst_barfeedback.moc"
