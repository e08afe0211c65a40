#include "exports/ExportTarget.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zef::exports {

QString fileNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("názov súboru je prázdny");
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':')
            return QStringLiteral("názov súboru obsahuje znak \"%1\"").arg(c);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("názov súboru obsahuje riadiaci znak");
    }
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("názov súboru obsahuje \"..\"");
    return {};
}

QString folderProblem(const QString &folder)
{
    static const QRegularExpression steps(QStringLiteral("[/\\\\]"));
    for (const QString &step : folder.split(steps))
        if (step == QLatin1String(".."))
            return QStringLiteral("priečinok \"%1\" obsahuje krok \"..\"").arg(folder);
    return {};
}

QString chooseExportTarget(Dialogs &dialogs, const QString &autoSave, const QString &folder,
                           const QString &fileName, bool fileNameUsable, const QString &baseFolder)
{
    QString target;
    if (autoSave == QLatin1String("0"))
        target = dialogs.saveFileNameIn(QStringLiteral("Uložiť export"), folder,
                                        fileNameUsable ? fileName : QString(), false);
    else
        target = folder + fileName;
    if (target.isEmpty())
        return {};
    if (QFileInfo(target).isRelative() && !baseFolder.isEmpty())
        target = QDir(baseFolder).filePath(target);
    return target;
}

QString exportFinishedMessage(const QString &target)
{
    return QStringLiteral("Export údajov do súboru \"%1\" je ukončený.").arg(target);
}

} // namespace zef::exports
