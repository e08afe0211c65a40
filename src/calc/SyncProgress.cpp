/*
 * Paints the synchronisation's progress sparingly: heading and startPass paint or reset at once
 * and set m_showNext, and each row or status text passes through due, which lets it through only
 * when that flag is set or the interval has run out.
 */
#include "calc/SyncProgress.h"

namespace zef {

SyncProgress::SyncProgress(Feedback &feedback, int intervalMs)
    : m_feedback(feedback), m_intervalMs(intervalMs)
{
}

void SyncProgress::heading(const QString &text)
{
    m_feedback.setStatus(0, text);
    m_feedback.repaint();
    m_showNext = true;
}

void SyncProgress::startPass(int rows)
{
    m_feedback.setRange(0, rows);
    m_feedback.step(0);
    m_showNext = true;
}

void SyncProgress::finish()
{
    m_feedback.setStatus(0, QString());
    m_feedback.step(0);
    m_feedback.repaint();
}

bool SyncProgress::due()
{
    // With an interval of 100 ms, rows 30 and 90 ms after the last shown one are skipped and a row
    // at 120 ms is shown, which restarts the timer.
    if (!m_showNext && m_sinceShown.isValid() && m_sinceShown.elapsed() < m_intervalMs)
        return false;
    m_showNext = false;
    m_sinceShown.start();
    return true;
}

} // namespace zef
