/*
 * Sets up a flat tool button that shows only its picture, takes no keyboard focus and shows a
 * pointing hand.
 */
#include "platform/widgets/PictureButton.h"

#include "platform/widgets/Look.h"

namespace zef {

PictureButton::PictureButton(const QString &iconPath, const QSize &size, QWidget *parent)
    : QToolButton(parent)
{
    look::initPictures();
    setIcon(QIcon(iconPath));
    setIconSize(size);
    // Six pixels wider and taller than the picture, which leaves three pixels of room on each
    // side.
    setFixedSize(size + QSize(6, 6));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace zef
