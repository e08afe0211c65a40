#include "support/ScriptedDialogs.h"

namespace zef::test {

void RecordingProgress::start(const QString &caption, int maximum)
{
    running = true;
    events << QStringLiteral("start: %1 (%2)").arg(caption).arg(maximum);
}

void RecordingProgress::step(int value, const QString &text)
{
    events << QStringLiteral("step: %1 %2").arg(value).arg(text);
}

void RecordingProgress::finish()
{
    running = false;
    events << QStringLiteral("finish");
}

void ScriptedDialogs::inform(const QString &text)
{
    shown << QStringLiteral("inform: ") + text;
}

void ScriptedDialogs::error(const QString &text)
{
    shown << QStringLiteral("error: ") + text;
}

bool ScriptedDialogs::confirm(const QString &text)
{
    shown << QStringLiteral("confirm: ") + text;
    if (confirmAnswers.isEmpty()) {
        unexpected << text;
        return false;
    }
    return confirmAnswers.dequeue();
}

QString ScriptedDialogs::inputBox(const QString &title, const QString &prompt, const QString &defaultText)
{
    shown << QStringLiteral("input: ") + title + QStringLiteral(" | ") + prompt;
    if (inputAnswers.isEmpty()) {
        unexpected << prompt;
        return defaultText;
    }
    return inputAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &filter)
{
    shown << QStringLiteral("open: ") + title + QStringLiteral(" | ") + filter;
    if (fileAnswers.isEmpty()) {
        unexpected << title;
        return {};
    }
    return fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &filter,
                                      const QString &suggestedName)
{
    shown << QStringLiteral("save: ") + title + QStringLiteral(" | ") + filter + QStringLiteral(" | ") +
                 suggestedName;
    if (fileAnswers.isEmpty()) {
        unexpected << title;
        return {};
    }
    return fileAnswers.dequeue();
}

QStringList ScriptedDialogs::texts(const QString &kind) const
{
    QStringList result;
    const QString prefix = kind + QStringLiteral(": ");
    for (const QString &line : shown)
        if (line.startsWith(prefix))
            result << line.mid(prefix.size());
    return result;
}

void ScriptedDialogs::clear()
{
    confirmAnswers.clear();
    inputAnswers.clear();
    fileAnswers.clear();
    shown.clear();
    unexpected.clear();
}

} // namespace zef::test
