#pragma once

#include <QString>

namespace zef {

// How long work (an import, the synchronisation, an export, a workbook
// import) tells the person how far it is, and learns that it should stop.
// The window hands in a progress window or a page's bar and label, a
// headless job a silent one, a test a recording one; the loop is the same.
class Feedback {
public:
    virtual ~Feedback() = default;

    // Shows the display (a window opens, a bar appears) and hides it again.
    virtual void begin() {}
    virtual void end() {}

    // The two headings of a progress window; a bar with one label shows the first.
    virtual void setTitle(const QString &title, const QString &subtitle = {}) = 0;
    // Three lines of status text, 0 to 2.
    virtual void setStatus(int line, const QString &text) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    // Moves the bar and lets the window process pending events, so it stays
    // painted and a cancel click arrives.
    virtual void step(int position) = 0;
    // Paints what was set at once: a heading shown before work that holds
    // the window (a connect of several seconds), or a loop's last line. A
    // display that paints every change itself needs nothing here.
    virtual void repaint() {}

    // Set by the person's cancel (or a test); the loop ends at its next check.
    bool isCanceled() const { return m_canceled; }
    void cancel() { m_canceled = true; }
    void resetCancel() { m_canceled = false; }

    // True while a run holds this display: a second press starts nothing.
    bool isRunning() const { return m_running; }

private:
    friend class FeedbackRun;
    bool m_canceled = false;
    bool m_running = false;
};

// Holds a feedback display for one run. When another run already holds it,
// entered() is false and the caller starts nothing; otherwise the cancel flag
// is cleared and, unless the run shows the display phase by phase itself
// (FeedbackShown), the display is shown until the run leaves scope.
class FeedbackRun {
public:
    enum Display { ShowWhileRunning, GuardOnly };

    explicit FeedbackRun(Feedback &feedback, Display display = ShowWhileRunning)
        : m_feedback(feedback), m_entered(!feedback.m_running), m_show(display == ShowWhileRunning)
    {
        if (!m_entered)
            return;
        m_feedback.m_running = true;
        m_feedback.resetCancel();
        if (m_show)
            m_feedback.begin();
    }
    ~FeedbackRun()
    {
        if (!m_entered)
            return;
        if (m_show)
            m_feedback.end();
        m_feedback.m_running = false;
    }
    FeedbackRun(const FeedbackRun &) = delete;
    FeedbackRun &operator=(const FeedbackRun &) = delete;

    bool entered() const { return m_entered; }

private:
    Feedback &m_feedback;
    bool m_entered;
    bool m_show;
};

// Shows the display for one phase of a run and hides it when the phase
// ends, also when it ends by an error.
class FeedbackShown {
public:
    explicit FeedbackShown(Feedback &feedback) : m_feedback(feedback) { m_feedback.begin(); }
    ~FeedbackShown() { m_feedback.end(); }
    FeedbackShown(const FeedbackShown &) = delete;
    FeedbackShown &operator=(const FeedbackShown &) = delete;

private:
    Feedback &m_feedback;
};

// For headless jobs and benchmarks: shows nothing.
class SilentFeedback : public Feedback {
public:
    void setTitle(const QString &, const QString & = {}) override {}
    void setStatus(int, const QString &) override {}
    void setRange(int, int) override {}
    void step(int) override {}
};

} // namespace zef
