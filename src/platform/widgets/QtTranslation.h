#pragma once

#include <QLocale>

class QTranslator;

namespace zef {

// Qt's own texts (dialog buttons, file dialogs, month names) in the language
// of the regional setting: the locale becomes the default one and Qt's
// translation of its language is installed when Qt ships one. Returns the
// installed translator (owned by the application), or nullptr.
QTranslator *installQtTranslation(const QLocale &locale);

} // namespace zef
