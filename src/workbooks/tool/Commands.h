#pragma once

// The commands of zef-workbook, one per file; each returns the exit code.

#include <QStringList>

namespace zef::workbooktool {

// cells FILE [--locale NAME]
int cellsCommand(const QStringList &arguments);

// Output as UTF-8 text lines.
void writeOut(const QString &text);
void writeError(const QString &text);

} // namespace zef::workbooktool
