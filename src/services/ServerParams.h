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
    // failure retries once on the alternate alias, then says so and gives ""
    // (or, while a job runs, throws: see JobReads).
    QString GetINI(const QString &NazovINI);
    // GetINI() of several names in one round trip, by name as given.
    QHash<QString, QString> GetINIs(const QStringList &names);

    // While a command-line job runs, a parameter that cannot be read fails
    // the job (an Error naming it) instead of reading as "": an empty value
    // means "switched off" to most of them, and a job must not end as done
    // having done nothing.
    class JobReads {
    public:
        explicit JobReads(ServerParams &params) : m_params(params), m_was(params.m_failuresThrow)
        {
            m_params.m_failuresThrow = true;
        }
        ~JobReads() { m_params.m_failuresThrow = m_was; }
        JobReads(const JobReads &) = delete;
        JobReads &operator=(const JobReads &) = delete;

    private:
        ServerParams &m_params;
        bool m_was;
    };

private:
    template <typename Read> auto withRetry(Read read) -> decltype(read());

    CentralDb &m_db;
    RunState &m_state;
    Dialogs &m_dialogs;
    bool m_failuresThrow = false;
};

} // namespace zef
