#pragma once

// The commands of zef-workbook, one per file; each returns the exit code.

#include <QStringList>

namespace zef::workbooktool {

// cells FILE [--locale NAME]
int cellsCommand(const QStringList &arguments);

// letak|sezona DATABASE FILE [--locale NAME] [--log FILE] [--debug]: the
// import into an embedded central database (created when missing); its
// messages on standard output, an error on standard error and exit code 1.
enum class ImportKind { Flyer, Season };
int importCommand(ImportKind kind, const QStringList &arguments);

// Output as UTF-8 text lines.
void writeOut(const QString &text);
void writeError(const QString &text);

} // namespace zef::workbooktool
