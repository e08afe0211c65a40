#pragma once

#include <QString>

namespace zef {

class CentralDb;
class Dialogs;
struct RunState;

// The central log: one row of logy per noteworthy operation. Never throws.
class CentralLog {
public:
    CentralLog(CentralDb &db, RunState &state, Dialogs &dialogs);
    void Logovanie(const QString &Text);

private:
    CentralDb &m_db;
    RunState &m_state;
    Dialogs &m_dialogs;
};

} // namespace zef
