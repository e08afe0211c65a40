#pragma once

#include "centraldb/CentralDb.h"
#include "platform/sql/DbError.h"

#include <QRegularExpression>

#include <exception>

namespace zef {

// True when a row's failure is a refusal of the row's own data: a price or
// text that converts to no number (our conversion, or the database's
// ORA-01722), a date the database refuses, a value too long or too large, a
// missing value or a key the row repeats. Anything else (a lost connection, a
// locked or full database) is a failure of the import itself.
inline bool isRowDataRefusal(const std::exception_ptr &failure)
{
    static const QRegularExpression valueErrors(QStringLiteral(
        "ORA-(01722|01858|01861|01830|01840|01841|01847|12899|01438|01400|00001|06502)[^0-9]"));
    try {
        std::rethrow_exception(failure);
    } catch (const DbError &e) {
        return valueErrors.match(e.message() + u' ').hasMatch();
    } catch (const Error &) {
        return true;
    } catch (...) {
    }
    return false;
}

// Runs the statements of one workbook row as a unit inside the import's
// transaction. A row whose data the import or the database refuses (a price
// that is no number, a value the database turns away) is undone alone,
// onFailure reports it and the import goes on with the rows before it kept.
// Any other failure is thrown on after the row is undone: the import stops
// and its transaction leaves the old data as it was. When undoing the row
// fails, the database has ended the whole transaction itself (SQLite does on
// a full disk): the row's own error is thrown on as well. True when the row
// went in.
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
        if (!isRowDataRefusal(failure))
            std::rethrow_exception(failure);
    }
    onFailure();
    return false;
}

} // namespace zef
