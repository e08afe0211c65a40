#pragma once

#include <QString>

namespace zef {
class Dialogs;
}

namespace zef::exports {

// Why a name from FILE_NAME_SQL cannot be a file name in the target folder
// (empty, a path, "..", control characters, a device name of Windows such
// as "CON" or "LPT1.txt"); empty when it can.
QString fileNameProblem(const QString &name);
// Why CESTA cannot be the target folder (a ".." step out of it); empty when
// it can.
QString folderProblem(const QString &folder);

// CESTA as the prefix of a file in it: the folder with one closing
// separator, whether the operator wrote one ("\\" or "/") or not. Empty
// stays empty (the program's folder).
QString exportFolderPath(const QString &folder);

// Where an export goes. AUTO_SAVE "0" asks with a save dialog opening in the
// folder and proposing the name (a name that failed its check is not
// proposed); an existing file is replaced without a further question. Any
// other value: the name in the folder (exportFolderPath). A relative result
// lies in baseFolder (the program's folder). Empty: cancelled.
QString chooseExportTarget(Dialogs &dialogs, const QString &autoSave, const QString &folder,
                           const QString &fileName, bool fileNameUsable, const QString &baseFolder);

// The message after a finished export.
QString exportFinishedMessage(const QString &target);

} // namespace zef::exports
