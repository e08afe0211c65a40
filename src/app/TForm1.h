#pragma once

#include <QWidget>

namespace zef {

// The main window (placeholder until the shell lands).
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};

} // namespace zef
