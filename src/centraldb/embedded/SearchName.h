#pragma once

#include <QString>

namespace zef::embedded {

// karty.nazov_bez_diakritiky: the goods name in upper case without the
// Slovak and Czech diacritics, as the goods lookup folds the typed text
// (letters outside that table, such as ĺ and ŕ, stay).
QString searchName(const QString &name);

} // namespace zef::embedded
