// zef-centraldb: creates an embedded central database (empty or with the
// demo data set) and runs statements on it in Oracle's dialect, through the
// same translator and routines as the program.

#include "centraldb/tool/Commands.h"

#include <QCoreApplication>

namespace {

const char *const kUsage = "Použitie:\n"
                           "  zef-centraldb create SÚBOR [--demo [--cards N]]\n"
                           "  zef-centraldb sql SÚBOR \"PRÍKAZ\" [\"PRÍKAZ\" ...]\n";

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
    std::fputs(kUsage, stderr);
    return 2;
}
