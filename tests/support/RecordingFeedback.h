#pragma once

#include "platform/Feedback.h"

#include <QStringList>

#include <array>
#include <functional>

namespace zef::test {

// Records what long work showed: titles, the three status lines (and every
// text line 0 took), the range and the position.
class RecordingFeedback : public Feedback {
public:
    void begin() override
    {
        visible = true;
        ++shown;
    }
    void end() override { visible = false; }
    void setTitle(const QString &t, const QString &s = {}) override
    {
        title = t;
        subtitle = s;
    }
    void setStatus(int line, const QString &text) override
    {
        if (line < 0 || line > 2)
            return;
        status[line] = text;
        if (line == 0)
            firstLines << text;
    }
    void setRange(int min, int max) override
    {
        minimum = min;
        maximum = max;
    }
    void step(int value) override
    {
        position = value;
        ++steps;
        if (onStep)
            onStep();
    }

    bool visible = false;
    int shown = 0;
    QString title, subtitle;
    std::array<QString, 3> status;
    QStringList firstLines;
    int minimum = 0, maximum = 0, position = 0, steps = 0;
    std::function<void()> onStep; // what the person does while the bar moves
};

} // namespace zef::test
