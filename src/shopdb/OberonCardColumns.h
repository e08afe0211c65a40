#pragma once

#include <QString>

namespace zef {

struct CardCreationSettings;
struct Services;

// Older Oberon databases lack the card columns Katalog and NazovDodavatel,
// which every new card names: adds the missing ones to SkladoveKarty<warehouse>.
// ALTER TABLE ends any open transaction in MySQL, so this runs before the
// first card of a run, never inside one.
void ensureOberonCardColumns(Services &services, const CardCreationSettings &settings);

// A text matched literally inside a like pattern: %, _ and \ lose their meaning.
QString likeLiteral(const QString &text);

} // namespace zef
