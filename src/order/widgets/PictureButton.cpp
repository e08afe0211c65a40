/*
 * A flat, auto-raised button showing one icon at a given square size; the button is 6 pixels wider
 * and taller than the icon, shows a pointing-hand cursor and never takes keyboard focus.
 */
#include "order/widgets/PictureButton.h"

#include "order/widgets/OrderLook.h"

namespace zef {

PictureButton::PictureButton(const QString &iconPath, const QSize &size, QWidget *parent)
    : QToolButton(parent)
{
    orderlook::initIcons();
    setIcon(QIcon(iconPath));
    setIconSize(size);
    setFixedSize(size + QSize(6, 6));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace zef
