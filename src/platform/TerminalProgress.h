#pragma once

#include "platform/Feedback.h"

#include <QElapsedTimer>

#include <cstdio>

namespace zef {

// How far long work of a command-line tool is, on standard error, and only
// when that is a terminal: a scheduler's log or a pipe gets no progress.
// One line, rewritten in place at most a few times a second.
class TerminalProgress : public Feedback {
public:
    // Writes to standard error when it is a terminal.
    TerminalProgress();
    // For tests: writes to stream when enabled.
    TerminalProgress(std::FILE *stream, bool enabled);
    ~TerminalProgress() override;

    bool enabled() const { return m_enabled; }

    void end() override;
    void setTitle(const QString &title, const QString &subtitle = {}) override;
    void setStatus(int, const QString &) override {}
    void setRange(int minimum, int maximum) override;
    void step(int position) override;

    // For loops that count their work without a feedback of their own.
    void report(int done, int total);

private:
    void write(const QString &text);

    std::FILE *m_stream;
    bool m_enabled;
    QString m_title;
    int m_minimum = 0;
    int m_maximum = 0;
    bool m_lineOpen = false;
    QElapsedTimer m_sinceLast;
};

// True when standard error is a terminal (a person watches).
bool standardErrorIsTerminal();

} // namespace zef
