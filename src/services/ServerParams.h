#pragma once

#include <QString>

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

private:
    CentralDb &m_db;
    RunState &m_state;
    Dialogs &m_dialogs;
};

} // namespace zef
