#include "app/TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEF Objednávanie"));
    zef::TForm1 window;
    window.show();
    return app.exec();
}
