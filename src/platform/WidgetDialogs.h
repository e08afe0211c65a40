#pragma once

#include "platform/Dialogs.h"

#include <QPointer>

class QWidget;
class QProgressDialog;

namespace zef {

// A progress window for long loops; shown modeless over the main window.
class WidgetProgress : public ProgressDisplay {
public:
    explicit WidgetProgress(QWidget *parent) : m_parent(parent) {}
    ~WidgetProgress() override;
    WidgetProgress(const WidgetProgress &) = delete;
    WidgetProgress &operator=(const WidgetProgress &) = delete;
    void setParent(QWidget *parent) { m_parent = parent; }
    void start(const QString &caption, int maximum) override;
    void step(int value, const QString &text) override;
    void finish() override;

private:
    QWidget *m_parent;
    QPointer<QProgressDialog> m_dialog;
};

// The person's side of Dialogs: message boxes, input box and file dialogs.
class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent = nullptr);
    void setParent(QWidget *parent);

    void inform(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override;
    QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedName) override;
    void processEvents() override;
    ProgressDisplay &progress() override { return m_progress; }

    // "Caption|*.csv|Other|*.txt" -> Qt's "Caption (*.csv);;Other (*.txt)".
    static QString qtFilter(const QString &filter);

private:
    QWidget *m_parent;
    WidgetProgress m_progress;
};

} // namespace zef
