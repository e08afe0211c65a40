#pragma once

#include "platform/Feedback.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace zef {

// The import progress window: borderless, 500 x 200, a grey frame around a
// light-blue panel with two titles, three text lines and a smooth bar. Shown
// modeless while an import (or a price or VAT job of the exports) works.
class TFormObjImport : public QDialog, public Feedback {
    Q_OBJECT
public:
    explicit TFormObjImport(QWidget *parent = nullptr);

    QLabel *Nadpis1 = nullptr;
    QLabel *Nadpis2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    void begin() override;
    void end() override;
    void setTitle(const QString &title, const QString &subtitle = {}) override;
    void setStatus(int line, const QString &text) override;
    void setRange(int minimum, int maximum) override;
    void step(int position) override;

private:
    void centreOnScreen();
};

} // namespace zef
