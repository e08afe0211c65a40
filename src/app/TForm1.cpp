/*
 * Sets up the main window's frame: a fixed 1018×575 size, a title and system buttons without
 * maximize, a white background, and 11-pixel Tahoma as the default font.
 */
#include "app/TForm1.h"

namespace zef {

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("ZEF-Objednávanie"));
    setFixedSize(1018, 575);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
}

} // namespace zef
