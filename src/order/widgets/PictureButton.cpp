#include "order/widgets/PictureButton.h"

namespace zef {

PictureButton::PictureButton(const QString &iconPath, const QSize &size, QWidget *parent)
    : QToolButton(parent)
{
    setIcon(QIcon(iconPath));
    setIconSize(size);
    setFixedSize(size + QSize(4, 4));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace zef
