#pragma once

#include "import/ProgressWindow.h"
#include "platform/Dialogs.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace zef {

// The import progress window: borderless, 500 x 200, a grey frame around a
// light-blue panel with two titles, three text lines and a smooth bar. Shown
// modeless while an import (or a price or VAT job of the exports) works.
// Drives as a ProgressWindow (every line by name) or as a plain
// ProgressDisplay (caption in Label1, each step's text in Label2).
class TFormObjImport : public QDialog, public ProgressWindow, public ProgressDisplay {
    Q_OBJECT
public:
    explicit TFormObjImport(QWidget *parent = nullptr);

    QLabel *Nadpis1 = nullptr;
    QLabel *Nadpis2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // ProgressWindow
    void showWindow() override;
    void closeWindow() override;
    void setNadpis1(const QString &text) override;
    void setNadpis2(const QString &text) override;
    void setLabel1(const QString &text) override;
    void setLabel2(const QString &text) override;
    void setLabel3(const QString &text) override;
    void setRange(int minimum, int maximum) override;
    void setPosition(int value) override;

    // ProgressDisplay
    void start(const QString &caption, int maximum) override;
    void step(int value, const QString &text) override;
    void finish() override;

private:
    void centreOnScreen();
};

} // namespace zef
