/*
 * Gives the order widgets their shared font, icons and light-blue dialog style.
 */
#include "order/widgets/OrderLook.h"

#include <QPalette>
#include <QWidget>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this helper outside it.
static void registerOrderIcons()
{
    Q_INIT_RESOURCE(order_icons);
}

namespace zef::orderlook {

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void initIcons()
{
    // A function-local static registers the icons only on the first call.
    static const bool done = [] {
        registerOrderIcons();
        return true;
    }();
    Q_UNUSED(done);
}

void makeLightBlueDialog(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, kInputBlue);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
}

} // namespace zef::orderlook
