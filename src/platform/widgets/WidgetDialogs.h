#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace zef {

// The person's side of Dialogs: message boxes, input box and file dialogs.
class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent = nullptr);
    void setParent(QWidget *parent);

    void inform(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override;
    int choose(const QString &text, const QStringList &buttons) override;
    QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedName) override;
    QString saveFileNameIn(const QString &title, const QString &folder, const QString &suggestedName,
                           bool askOverwrite) override;
    void processEvents() override;

    // "Caption|*.csv|Other|*.txt" -> Qt's "Caption (*.csv);;Other (*.txt)".
    static QString qtFilter(const QString &filter);
    // The least width of a small dialog whose title bar shows title.
    static int titleWidth(const QString &title);

private:
    QWidget *m_parent;
};

} // namespace zef
