#pragma once

#include <QString>
#include <stdexcept>

namespace zef {

// Every failure that should reach the person (a database, file or input
// error) is thrown as one of these; the general error handler shows message().
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class FileError : public Error {
public:
    using Error::Error;
};

} // namespace zef
