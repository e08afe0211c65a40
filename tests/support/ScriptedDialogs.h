#pragma once

#include "platform/Dialogs.h"

#include <QQueue>
#include <QStringList>

#include <functional>

namespace zef::test {

// Dialogs for tests: answers come from queues filled beforehand; every text
// shown is recorded as "kind: text" in shown. A question with no queued
// answer is answered No / Cancel and recorded as unexpected.
class ScriptedDialogs : public Dialogs {
public:
    void inform(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override;
    // Recorded as a "confirm"; without a queued choice the Yes/No answer
    // stands in (Yes the first button).
    int choose(const QString &text, const QStringList &buttons) override;
    QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedName) override;
    void processEvents() override { ++processEventsCalls; }
    bool attended() const override { return isAttended; }

    ScriptedDialogs &answerConfirm(bool yes)
    {
        confirmAnswers.enqueue(yes);
        return *this;
    }
    ScriptedDialogs &answerChoice(int index)
    {
        choiceAnswers.enqueue(index);
        return *this;
    }
    ScriptedDialogs &answerInput(const QString &text)
    {
        inputAnswers.enqueue(text);
        return *this;
    }
    ScriptedDialogs &answerFile(const QString &path)
    {
        fileAnswers.enqueue(path);
        return *this;
    }

    // Texts of one kind ("inform", "error", "confirm", "input", "open", "save").
    QStringList texts(const QString &kind) const;
    void clear();

    QQueue<bool> confirmAnswers;
    QQueue<int> choiceAnswers;
    QQueue<QString> inputAnswers;
    QQueue<QString> fileAnswers;
    QStringList shown;
    QStringList unexpected;
    int processEventsCalls = 0;
    // Runs while a message or an error is on the screen (the person has not
    // yet pressed OK).
    std::function<void(const QString &)> onMessage;
    // False plays a headless run.
    bool isAttended = true;
};

} // namespace zef::test
