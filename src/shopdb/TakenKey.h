#pragma once

namespace zef {

class DbError;

// True when a statement of EuroOffice's SQL Server failed on a key that is
// already taken (a primary key, 2627, or a unique index, 2601). SQL Server
// follows the violation with 3621 "The statement has been terminated.";
// Qt's ODBC driver gives the code of the last record, newer versions all
// codes joined by ";". Any of the carried codes counts, and so does the
// SQLSTATE 23000 where a driver reports that instead.
bool isTakenKey(const DbError &error);

} // namespace zef
