#pragma once

#include "platform/Feedback.h"

#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QProgressBar;

namespace zef {

// Feedback on a page's own progress bar and status label (the start page's
// workbook imports, or any page with a bar and a line of text). The label
// shows the title or status line 0. A long loop calls step() for every row;
// the widgets are updated and pending events processed at most every 50 ms,
// and always at the range's end, so the last text ("Záznam 120 z 120")
// stays on the page and repainting never costs more than the work itself.
// repaint() shows and paints the latest text and position at once. A range
// without rows (0..0) leaves the bar empty, not Qt's busy indicator.
class BarFeedback : public Feedback {
public:
    BarFeedback(QProgressBar *bar, QLabel *label);

    void begin() override;
    // Shows the last position and text that were throttled away.
    void end() override;
    void setTitle(const QString &title, const QString &subtitle = {}) override;
    void setStatus(int line, const QString &text) override;
    void setRange(int minimum, int maximum) override;
    void step(int position) override;
    void repaint() override;

    // The shortest time between two repaints.
    static constexpr int kRepaintIntervalMs = 50;

private:
    void show();

    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_label;
    QElapsedTimer m_sinceShown;
    int m_maximum = 0;
    int m_position = 0;
    QString m_text;
    bool m_pending = false;
};

} // namespace zef
