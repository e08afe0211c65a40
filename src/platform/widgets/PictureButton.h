#pragma once

#include <QToolButton>

namespace zef {

// A flat button that is only its picture (the classic picture buttons and
// icons of the order page).
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    PictureButton(const QString &iconPath, const QSize &size, QWidget *parent = nullptr);
};

} // namespace zef
