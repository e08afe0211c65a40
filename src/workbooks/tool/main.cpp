// zef-workbook: reads a chain workbook (.xls or .xlsx) the way the flyer and
// season imports do, to see what they would see, and runs either import into
// an embedded central database.

#include "workbooks/tool/Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const kUsage =
    "Použitie:\n"
    "  zef-workbook cells SÚBOR [--locale NÁZOV]\n"
    "      vypíše bunky zošita (.xls, .xlsx) tak, ako ich vidia importy\n"
    "  zef-workbook letak DATABÁZA SÚBOR [--locale NÁZOV] [--log SÚBOR] [--debug]\n"
    "      importuje leták siete do vloženej centrálnej databázy (vytvorí ju, ak chýba)\n"
    "  zef-workbook sezona DATABÁZA SÚBOR [--locale NÁZOV] [--log SÚBOR] [--debug]\n"
    "      importuje sezónny zošit siete do vloženej centrálnej databázy\n"
    "  zef-workbook --help\n"
    "\n"
    "Miestny záznam: zef.log vedľa databázy, ak --log neurčí iný súbor.\n"
    "Návratový kód: 0 hotovo; 1 nič sa nezmenilo (chyba, chýbajúce argumenty alebo neznámy\n"
    "príkaz; text na chybovom výstupe); 2 import prebehol, ale niektoré riadky vynechal (sú v zázname).\n";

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
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!command.isEmpty())
        std::fprintf(stderr, "Neznámy príkaz \"%s\".\n", command.toUtf8().constData());
    std::fputs(kUsage, stderr);
    // A usage slip: nothing ran.
    return 1;
}
