#pragma once

#include <QString>
#include <QStringList>

namespace zef {

// The only way operations talk to the person. The window implements it with
// message boxes and file dialogs; tests answer from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A centred information box.
    virtual void inform(const QString &text) = 0;
    // The general error handler's box.
    virtual void error(const QString &text) = 0;
    // A Yes/No question; only Yes returns true.
    virtual bool confirm(const QString &text) = 0;
    // A question with the given buttons: the index of the one pressed, -1
    // when the box was closed otherwise. Without its own box a question with
    // Yes/No stands in: Yes is the first button, No closes it.
    virtual int choose(const QString &text, const QStringList &buttons)
    {
        Q_UNUSED(buttons)
        return confirm(text) ? 0 : -1;
    }
    // An input box; Cancel returns defaultText, as the classic input box does.
    virtual QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) = 0;
    // File dialogs; an empty text when cancelled. filter is "Caption|*.ext".
    virtual QString openFileName(const QString &title, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &suggestedName) = 0;
    // A save dialog that opens in folder and proposes suggestedName (none
    // when empty), without a file-type filter. askOverwrite false: an
    // existing file is replaced without a question, as the caller asked.
    virtual QString saveFileNameIn(const QString &title, const QString &folder, const QString &suggestedName,
                                   bool askOverwrite)
    {
        Q_UNUSED(askOverwrite)
        return saveFileName(title, {}, folder + suggestedName);
    }
    // Lets the window repaint during a long loop.
    virtual void processEvents() = 0;
    // False when nobody is there to answer (a headless job): a question that
    // would be asked again until answered must end instead.
    virtual bool attended() const { return true; }
};

} // namespace zef
