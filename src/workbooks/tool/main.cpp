// zef-workbook: reads a chain workbook (.xls or .xlsx) the way the flyer and
// season imports do, to see what they would see, and runs either import into
// an embedded central database.

#include "workbooks/tool/Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const kUsage = "Použitie:\n"
                           "  zef-workbook cells SÚBOR [--locale NÁZOV]\n"
                           "  zef-workbook letak DATABÁZA SÚBOR [--locale NÁZOV] [--log SÚBOR] [--debug]\n"
                           "  zef-workbook sezona DATABÁZA SÚBOR [--locale NÁZOV] [--log SÚBOR] [--debug]\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("cells"))
        return zef::workbooktool::cellsCommand(arguments);
    if (command == QLatin1String("letak"))
        return zef::workbooktool::importCommand(zef::workbooktool::ImportKind::Flyer, arguments);
    if (command == QLatin1String("sezona"))
        return zef::workbooktool::importCommand(zef::workbooktool::ImportKind::Season, arguments);
    std::fputs(kUsage, stderr);
    return 2;
}
