/*
 * Turns an existing local path into a file URL and anything else into a URL as written, hands it
 * to the desktop, and starts programs detached.
 */
#include "platform/widgets/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zef {

bool DesktopShell::open(const QString &documentOrUrl)
{
    const QUrl url =
        QFileInfo::exists(documentOrUrl) ? QUrl::fromLocalFile(documentOrUrl) : QUrl(documentOrUrl);
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace zef
