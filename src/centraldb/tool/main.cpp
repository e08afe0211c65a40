// zef-centraldb: creates an embedded central database (empty or with the
// demo data set) and runs statements on it in Oracle's dialect, through the
// same translator and routines as the program.

#include "centraldb/tool/Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const char *const kUsage =
    "Použitie:\n"
    "  zef-centraldb create SÚBOR [--demo [--cards N]]\n"
    "      vytvorí vloženú centrálnu databázu (a databázu kelto vedľa nej), prázdnu alebo\n"
    "      s demo údajmi (N tovarov); existujúci súbor neprepíše\n"
    "  zef-centraldb sql SÚBOR \"PRÍKAZ\" [\"PRÍKAZ\" ...]\n"
    "      vykoná príkazy v dialekte Oracle (preložené ako v programe) a vypíše riadky\n"
    "  zef-centraldb --help\n"
    "\n"
    "Návratový kód: 0 hotovo, 1 nič sa nevykonalo (chyba alebo nesprávne použitie; text na chybovom\n"
    "výstupe).\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("create"))
        return zef::tool::createCommand(arguments);
    if (command == QLatin1String("sql"))
        return zef::tool::sqlCommand(arguments);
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
