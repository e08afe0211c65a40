/*
 * Relays window calls to a progress display: the display starts at the first position, restarts
 * when the maximum changes, and is finished on close only if it started.
 */
#include "import/ProgressWindow.h"

#include "platform/Dialogs.h"

namespace zef {

void ProgressDisplayWindow::showWindow()
{
    m_started = false;
}

void ProgressDisplayWindow::closeWindow()
{
    if (m_started)
        m_display.finish();
    m_started = false;
}

void ProgressDisplayWindow::setRange(int, int maximum)
{
    const bool changed = maximum != m_maximum;
    m_maximum = maximum;
    if (m_started && changed)
        m_display.start(m_label1, m_maximum);
}

void ProgressDisplayWindow::setPosition(int value)
{
    if (!m_started) {
        m_display.start(m_label1, m_maximum);
        m_started = true;
    }
    QString text = m_label2;
    // Label3 is joined with " - " only when Label2 is not empty; otherwise it stands alone.
    if (!m_label3.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" - ")) + m_label3;
    m_display.step(value, text);
}

} // namespace zef
