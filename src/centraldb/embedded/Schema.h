#pragma once

// The tables of the embedded central database and of the wholesaler's side
// behind the link (the attached database "kelto").

#include <QStringList>

struct sqlite3;

namespace zef::embedded {

// Raised by the schema when its tables change shape; a file with a lower
// version is brought up to date on open.
constexpr int kSchemaVersion = 2;

// Creates what is missing (tables, indexes, the one-row dual) and sets the
// version. Runs inside a write transaction of its own.
void createCentralSchema(sqlite3 *db);
// The same for the attached database "kelto".
void createKeltoSchema(sqlite3 *db);

// Columns declared DATE, so that the translator treats `datum+1` as date
// arithmetic.
QStringList dateColumnNames();

} // namespace zef::embedded
