#pragma once

#include <QString>

namespace zef {

struct Services;

// What the goods lookup tells the worker when it found nothing for the
// typed text: "Tovar nenájdený.", or, for a code of goods whose card was
// discarded (used not 1), that the goods are discarded, so nobody goes on
// looking for goods that cannot be ordered.
QString notFoundMessage(Services &services, const QString &text, bool isNumber);

} // namespace zef
