#pragma once

// The commands of zef-centraldb, one per file; each returns the exit code.

#include <QStringList>

#include <cstdio>

namespace zef::tool {

// create FILE [--demo [--cards N]]
int createCommand(const QStringList &arguments);
// sql FILE "STATEMENT" ["STATEMENT" ...]
int sqlCommand(const QStringList &arguments);

// Output as UTF-8 text lines.
void writeOut(const QString &text);
void writeError(const QString &text);

} // namespace zef::tool
