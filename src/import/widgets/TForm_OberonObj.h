#pragma once

#include <QDialog>

namespace zef {

// The chooser of Oberon documents whose orders are taken over: borderless,
// light blue, modal.
class TForm_OberonObj : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OberonObj(QWidget *parent = nullptr);
};

} // namespace zef
