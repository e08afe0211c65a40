#pragma once

#include "platform/Feedback.h"

#include <QElapsedTimer>
#include <QString>

namespace zef {

// The synchronisation's status line and bar on a feedback display. A shop
// sends tens of thousands of rows a second; painting each would cost more
// than the row itself, so a row is shown only when the display was last
// updated at least `intervalMs` ago (and always the first row of a pass).
class SyncProgress {
public:
    SyncProgress(Feedback &feedback, int intervalMs);

    // A heading between the passes: painted at once, as the work after it
    // (a connect, a shop query) may hold the window for seconds.
    void heading(const QString &text);
    // A pass of `rows` rows begins: bar to 0 with that maximum.
    void startPass(int rows);
    // Row `index` of the pass: status text (built only when shown), bar
    // position, painted, and the window's pending events.
    template <typename Text> void row(int index, Text &&text)
    {
        if (!due())
            return;
        m_feedback.setStatus(0, text());
        m_feedback.step(index);
        m_feedback.repaint();
    }
    // The same without the bar and without events (EuroOffice's passes).
    template <typename Text> void statusOnly(Text &&text)
    {
        if (!due())
            return;
        m_feedback.setStatus(0, text());
        m_feedback.repaint();
    }
    // The normal end: status cleared, bar at 0, painted.
    void finish();

private:
    bool due();

    Feedback &m_feedback;
    int m_intervalMs;
    QElapsedTimer m_sinceShown;
    bool m_showNext = true;
};

} // namespace zef
