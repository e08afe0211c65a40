#pragma once

#include "platform/Dialogs.h"

namespace zef {

class LocalLog;

// Dialogs for a run without a screen (a scheduler starting a command-line job
// headless): nobody could answer a message box there, so the job would hang.
// Every message goes to the local log instead, a question is answered No and
// an input or file dialog is cancelled.
class UnattendedDialogs : public Dialogs {
public:
    explicit UnattendedDialogs(LocalLog &log) : m_log(log) {}

    void inform(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override;
    QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedName) override;
    void processEvents() override {}
    bool attended() const override { return false; }

private:
    void write(const QString &line);

    LocalLog &m_log;
};

} // namespace zef
