#pragma once

#include <QWidget>

class QLabel;

namespace zef {

// What every page of the main window has: a way in (enter), a reload of
// what it shows, the control that takes the focus, a back request and the
// program's version in its corner. The main window drives its pages through
// this, so a new page needs no wiring of its own there.
class PageBase : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The page is shown; it loads what it needs.
    virtual void enter() { refresh(); }
    // Reads again what the page shows.
    virtual void refresh() {}
    virtual void setDefaultFocus() {}

    // The version label of the page, when it has one.
    QLabel *versionLabel() const { return m_versionLabel; }
    void setVersion(const QString &version);

signals:
    void backRequested();

protected:
    void setVersionLabel(QLabel *label) { m_versionLabel = label; }

private:
    QLabel *m_versionLabel = nullptr;
};

} // namespace zef
