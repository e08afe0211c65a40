/*
 * Keeps the latest text and position and copies both to the bar and label only in show().
 * m_pending marks values not yet shown, and m_sinceShown, reset by begin(), decides how often
 * step() shows them and processes events.
 */
#include "platform/widgets/BarFeedback.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace zef {

BarFeedback::BarFeedback(QProgressBar *bar, QLabel *label) : m_bar(bar), m_label(label)
{
}

void BarFeedback::begin()
{
    // An invalid timer makes the first step() after begin() show at once, however little time has
    // passed since the last run.
    m_sinceShown.invalidate();
}

void BarFeedback::end()
{
    if (m_pending)
        show();
}

void BarFeedback::setTitle(const QString &title, const QString &)
{
    setStatus(0, title);
}

void BarFeedback::setStatus(int line, const QString &text)
{
    if (line != 0)
        return;
    m_text = text;
    m_pending = true;
}

void BarFeedback::setRange(int minimum, int maximum)
{
    m_maximum = maximum;
    // Qt shows equal ends as a bar that runs forever; nothing to do is an empty bar.
    if (m_bar)
        m_bar->setRange(minimum, std::max(maximum, minimum + 1));
}

void BarFeedback::step(int position)
{
    m_position = position;
    m_pending = true;
    // Example: with maximum 120, step(37) 20 ms after a show only stores the value, while
    // step(120) always shows it because it is not below the maximum.
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < kRepaintIntervalMs && position < m_maximum)
        return;
    show();
    QCoreApplication::processEvents();
    m_sinceShown.start();
}

void BarFeedback::repaint()
{
    show();
    if (m_label)
        m_label->repaint();
    if (m_bar)
        m_bar->repaint();
    m_sinceShown.start();
}

void BarFeedback::show()
{
    m_pending = false;
    if (m_bar)
        m_bar->setValue(m_position);
    if (m_label)
        m_label->setText(m_text);
}

} // namespace zef
