// The feedback port's single-run guard and cancel, as a long loop uses them.
#include "platform/Feedback.h"
#include "support/RecordingFeedback.h"

#include <QTest>

using namespace zef;

namespace {

// A loop as the long operations write it: stops at the first check after a cancel.
int runLoop(Feedback &feedback, int rows, int cancelAt)
{
    const FeedbackRun run(feedback);
    if (!run.entered())
        return -1;
    feedback.setRange(1, rows);
    int done = 0;
    for (int i = 1; i <= rows && !feedback.isCanceled(); ++i) {
        if (i == cancelAt)
            feedback.cancel();
        feedback.step(i);
        ++done;
    }
    return done;
}

} // namespace

class TestFeedback : public QObject {
    Q_OBJECT

private slots:
    void cancelStopsTheLoopAndTheNextRunStartsClean()
    {
        test::RecordingFeedback feedback;
        QCOMPARE(runLoop(feedback, 10, 4), 4);
        QVERIFY(!feedback.visible);
        QVERIFY(!feedback.isRunning());
        // A new run is not stopped by the old cancel.
        QCOMPARE(runLoop(feedback, 10, 0), 10);
        QCOMPARE(feedback.shown, 2);
    }

    void aSecondRunWhileOneIsGoingStartsNothing()
    {
        test::RecordingFeedback feedback;
        int nested = 0;
        feedback.onStep = [&] {
            if (nested == 0)
                nested = runLoop(feedback, 5, 0); // a second press while the bar moves
        };
        QCOMPARE(runLoop(feedback, 3, 0), 3);
        QCOMPARE(nested, -1);
        QCOMPARE(feedback.shown, 1);
    }
};

QTEST_GUILESS_MAIN(TestFeedback)
#include "tst_feedback.moc"
