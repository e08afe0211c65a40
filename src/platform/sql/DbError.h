#pragma once

#include "platform/Error.h"

namespace zef {

// A database error on any connection (central, shop, cloud): carries the
// driver's text and the statement that failed, for the log.
class DbError : public Error {
public:
    explicit DbError(const QString &message, QString statement = {}, QString nativeCode = {})
        : Error(message), m_statement(std::move(statement)), m_nativeCode(std::move(nativeCode))
    {
    }
    const QString &statement() const { return m_statement; }
    // The server's own error number as text ("1146", "2013"), when it gave one.
    const QString &nativeCode() const { return m_nativeCode; }

private:
    QString m_statement;
    QString m_nativeCode;
};

} // namespace zef
