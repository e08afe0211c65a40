/*
 * Answers each dialog from a queue, in the order the test filled it, and logs every dialog into
 * shown with a kind prefix that texts() later filters on. inform and error only record, then run
 * onMessage. Questions take the front of their queue. An empty queue gives the refusing answer and
 * puts the question's text, prompt or title in unexpected.
 */
#include "support/ScriptedDialogs.h"

namespace zef::test {

void ScriptedDialogs::inform(const QString &text)
{
    shown << QStringLiteral("inform: ") + text;
    if (onMessage)
        onMessage(text);
}

void ScriptedDialogs::error(const QString &text)
{
    shown << QStringLiteral("error: ") + text;
    if (onMessage)
        onMessage(text);
}

bool ScriptedDialogs::confirm(const QString &text)
{
    // Recorded before the answer is taken, so even an unexpected question appears in shown.
    shown << QStringLiteral("confirm: ") + text;
    if (confirmAnswers.isEmpty()) {
        unexpected << text;
        return false;
    }
    return confirmAnswers.dequeue();
}

// A queued choice is recorded under the confirm kind. Without one, the base class answers and no
// entry is written here, so texts("confirm") covers both confirm and choose.
int ScriptedDialogs::choose(const QString &text, const QStringList &buttons)
{
    if (choiceAnswers.isEmpty())
        return Dialogs::choose(text, buttons);
    shown << QStringLiteral("confirm: ") + text;
    return choiceAnswers.dequeue();
}

QString ScriptedDialogs::inputBox(const QString &title, const QString &prompt, const QString &defaultText)
{
    shown << QStringLiteral("input: ") + title + QStringLiteral(" | ") + prompt;
    // Unqueued, the default text comes back as if accepted, while the prompt is still listed as
    // unexpected.
    if (inputAnswers.isEmpty()) {
        unexpected << prompt;
        return defaultText;
    }
    return inputAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &filter)
{
    // Open and save draw from the one fileAnswers queue, so paths must be queued in the order the
    // code asks for files; an empty queue returns an empty path.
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
    // Matches by prefix: with kind "input", the line "input: Title | Prompt" yields "Title |
    // Prompt".
    const QString prefix = kind + QStringLiteral(": ");
    for (const QString &line : shown)
        if (line.startsWith(prefix))
            result << line.mid(prefix.size());
    return result;
}

void ScriptedDialogs::clear()
{
    // processEventsCalls, onMessage and isAttended are left as they are.
    confirmAnswers.clear();
    choiceAnswers.clear();
    inputAnswers.clear();
    fileAnswers.clear();
    shown.clear();
    unexpected.clear();
}

} // namespace zef::test
