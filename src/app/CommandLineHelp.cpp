/*
 * Turns the process arguments into one request and builds the texts the program prints or logs for
 * it. classifyCommandLine looks only at the first argument after the program name. The usage,
 * version and unknown-word texts are fixed strings with the paths, version or word put in, so none
 * of them needs a window or the database.
 */
#include "app/CommandLineHelp.h"

namespace zef {

CommandLineRequest classifyCommandLine(const QStringList &arguments, const QStringList &jobWords)
{
    // Only the program name, or nothing at all, means an ordinary start: {"zef"} gives Window.
    if (arguments.size() < 2)
        return CommandLineRequest::Window;
    const QString &first = arguments.at(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h"))
        return CommandLineRequest::Help;
    if (first == QLatin1String("--version"))
        return CommandLineRequest::Version;
    // The developers' photograph of every page starts the window as usual.
    if (first == QLatin1String("--screenshot"))
        return CommandLineRequest::Window;
    // Job words are compared exactly, case included, as the scheduler's
    // command lines have always been.
    if (jobWords.contains(first))
        return CommandLineRequest::Job;
    // Anything else lands here, also "--HELP", or "Import" when jobWords holds "import".
    return CommandLineRequest::Unknown;
}

QString commandLineUsage(const QString &iniPath, const QString &logPath)
{
    // Both paths are put in by one arg call, so a path that itself contains "%2" is not
    // substituted a second time.
    return QStringLiteral(
               "Použitie:\n"
               "  zef                     okno programu\n"
               "  zef import SÚBOR        importuje objednávky zo súboru CSV a odošle ich\n"
               "  zef import --dry-run SÚBOR  len skontroluje súbor ako import, nič neuloží ani "
               "neodošle;\n"
               "                          správu zapíše k štatistikám importu\n"
               "  zef export N            spustí prehľad na pozícii N zoznamu prehľadov (podľa id)\n"
               "  zef CreateNewSK         založí skladové karty tovarov pracovnej objednávky v systéme "
               "predajne\n"
               "  zef synchro             synchronizuje zásoby a predaje zo systému predajne\n"
               "  zef --help              tento text\n"
               "  zef --version           verzia programu\n"
               "\n"
               "Úlohy bežia bez obrazovky s QT_QPA_PLATFORM=offscreen (plánovač úloh); identifikátor\n"
               "partnera berú zo zef.ini.\n"
               "\n"
               "Návratový kód:\n"
               "  0  úloha sa vykonala (aj keď nebolo čo robiť)\n"
               "  1  nič z úlohy nezostalo (ani pri chybnom alebo neznámom parametri); dôvod je v zef.log\n"
               "  2  úloha sa vykonala len čiastočne; čo sa vykonalo a prečo nie všetko, je v zef.log\n"
               "\n"
               "Nastavenia: %1\n"
               "Záznam:     %2\n")
        .arg(iniPath, logPath);
}

QString commandLineVersion(const QString &version)
{
    return QStringLiteral("ZEF Objednávanie %1\n").arg(version);
}

QString unknownCommandLogLine(const QString &word)
{
    // The word is quoted as given, so an empty argument or one with spaces still shows in the log.
    return QStringLiteral("Neznamy parameter prikazoveho riadka \"%1\": program nic nevykonal.").arg(word);
}

} // namespace zef
