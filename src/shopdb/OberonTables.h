#pragma once

#include <QString>

namespace zef {

// Oberon keeps some tables once per warehouse: the warehouse number
// (server parameter ExternalDB_Sklad) is appended to the table's base name,
// "SkladoveKarty" + "00001". A table name cannot be bound as a value, so the
// number is spliced into the statement; only 1 to 9 digits are let through,
// anything else throws Error "Číslo skladu (ExternalDB_Sklad) môže obsahovať
// iba číslice: " + the value.
QString oberonTable(const QString &base, const QString &ExternalDB_Sklad);

// True when the warehouse number may be appended to a table name.
bool isValidOberonSklad(const QString &ExternalDB_Sklad);

} // namespace zef
