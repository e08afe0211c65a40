// zef-workbook: reads a chain workbook (.xls or .xlsx) the way the flyer and
// season imports do, to see what they would see.

#include "workbooks/tool/Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const kUsage = "Použitie:\n"
                           "  zef-workbook cells SÚBOR [--locale NÁZOV]\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("cells"))
        return zef::workbooktool::cellsCommand(arguments);
    std::fputs(kUsage, stderr);
    return 2;
}
