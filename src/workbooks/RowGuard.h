#pragma once

#include "centraldb/CentralDb.h"

#include <exception>

namespace zef {

// Runs the statements of one workbook row as a unit inside the import's
// transaction. A row that fails (a price that is no number, a value the
// database turns away) is undone alone, onFailure reports it and the import
// goes on with the rows before it kept. When undoing the row fails, the
// database has ended the whole transaction itself (SQLite does on a full
// disk): the row's own error is thrown on, so the import stops with it
// instead of carrying on outside any transaction. True when the row went in.
template <typename Work, typename OnFailure>
bool runRowGuarded(CentralDb &db, Work &&work, OnFailure &&onFailure)
{
    CentralDb::Transaction row(db);
    try {
        work();
        row.commit();
        return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        try {
            row.rollback();
        } catch (...) {
            std::rethrow_exception(failure);
        }
    }
    onFailure();
    return false;
}

} // namespace zef
