#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace zef {

class CentralDb;
class Dialogs;
struct RunState;

// Server parameters: a named text value per partner in table ini, else its
// default in ini_default. Read at the moment of use, never cached.
class ServerParams {
public:
    ServerParams(CentralDb &db, RunState &state, Dialogs &dialogs);

    // The value for the current Partner, else the default, else "". A database
    // failure retries once on the alternate alias, then says so and gives "".
    QString GetINI(const QString &NazovINI);
    // GetINI() of several names in one round trip, by name as given.
    QHash<QString, QString> GetINIs(const QStringList &names);

private:
    template <typename Read> auto withRetry(Read read) -> decltype(read());

    CentralDb &m_db;
    RunState &m_state;
    Dialogs &m_dialogs;
};

} // namespace zef
