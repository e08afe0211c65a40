#pragma once

#include <QStringList>

namespace zef {

// The names of the :name binds of a shop statement, each once, in order of
// first use. Text in quotes ('...', "...", `...`) and comments are skipped,
// so a time '10:30:00' or MySQL's := is no bind.
QStringList namedBindsIn(const QString &sql);

} // namespace zef
