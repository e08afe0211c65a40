/*
 * Checks export file names and folders, picks the path an export is written to, and builds the
 * message shown when it finishes. fileNameProblem and folderProblem return a readable reason or
 * empty text, so callers test for empty before they use a name or folder. chooseExportTarget then
 * either asks the save dialog or joins the name to exportFolderPath's folder, and anchors a
 * relative result in the base folder.
 */
#include "exports/ExportTarget.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zef::exports {

namespace {

// Windows gives these names to devices, in every folder and with any
// extension: "CON.csv" would write to the console, not to a file.
bool isDeviceName(const QString &name)
{
    // Only the part before the first dot counts, with trailing spaces dropped and case ignored, so
    // "con .csv" and "Lpt1.txt.bak" both match.
    QString base = name.section(u'.', 0, 0);
    while (base.endsWith(u' '))
        base.chop(1);
    base = base.toUpper();
    for (const char *device : {"CON", "PRN", "AUX", "NUL"})
        if (base == QLatin1String(device))
            return true;
    // COM and LPT count only with one digit from 1 to 9: "COM1" matches, "COM0" and "COM10" do
    // not.
    return base.size() == 4 &&
           (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) &&
           base.at(3) >= u'1' && base.at(3) <= u'9';
}

} // namespace

QString fileNameProblem(const QString &name)
{
    // The checks run in this order and the first problem found is returned; a name of spaces only
    // counts as empty.
    if (name.trimmed().isEmpty())
        return QStringLiteral("názov súboru je prázdny");
    if (isDeviceName(name))
        return QStringLiteral("\"%1\" je v systéme Windows meno zariadenia")
            .arg(name.section(u'.', 0, 0).trimmed());
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':')
            return QStringLiteral("názov súboru obsahuje znak \"%1\"").arg(c);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("názov súboru obsahuje riadiaci znak");
    }
    // ".." anywhere in the name is refused, even inside a name such as "a..b".
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("názov súboru obsahuje \"..\"");
    return {};
}

QString folderProblem(const QString &folder)
{
    static const QRegularExpression steps(QStringLiteral("[/\\\\]"));
    // The folder is split on either separator, so only a whole ".." step is refused: "exp\\..\\x"
    // fails, "exp..old" passes.
    for (const QString &step : folder.split(steps))
        if (step == QLatin1String(".."))
            return QStringLiteral("priečinok \"%1\" obsahuje krok \"..\"").arg(folder);
    return {};
}

QString chooseExportTarget(Dialogs &dialogs, const QString &autoSave, const QString &folder,
                           const QString &fileName, bool fileNameUsable, const QString &baseFolder)
{
    QString target;
    // Only the exact text "0" opens the dialog, and an empty answer from it counts as cancelled
    // below.
    if (autoSave == QLatin1String("0"))
        target = dialogs.saveFileNameIn(QStringLiteral("Uložiť export"), folder,
                                        fileNameUsable ? fileName : QString(), false);
    else
        target = exportFolderPath(folder) + fileName;
    if (target.isEmpty())
        return {};
    // A relative target from either branch, such as "exp/a.csv", is joined to baseFolder; with no
    // baseFolder it stays relative.
    if (QFileInfo(target).isRelative() && !baseFolder.isEmpty())
        target = QDir(baseFolder).filePath(target);
    return target;
}

QString exportFolderPath(const QString &folder)
{
    // "C:\\exp" gives "C:\\exp/", "C:\\exp\\" gives "C:\\exp/", and "exp/" stays as it is.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    // Windows' separator is taken as the folder's end on every system.
    if (folder.endsWith(u'\\'))
        return folder.chopped(1) + u'/';
    return folder + u'/';
}

QString exportFinishedMessage(const QString &target)
{
    return QStringLiteral("Export údajov do súboru \"%1\" je ukončený.").arg(target);
}

} // namespace zef::exports
