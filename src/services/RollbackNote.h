#pragma once

#include "services/Services.h"

#include <exception>

namespace zef {

// The local log's lines written inside a unit of work tell what the unit
// did; when the unit is rolled back instead, one more line says so.
class RollbackNote {
public:
    // Where the unit's own lines went: the local log, or both logs.
    enum class Logs { Local, Both };
    RollbackNote(Services &services, QString line, Logs logs = Logs::Local)
        : m_services(services), m_line(std::move(line)), m_exceptions(std::uncaught_exceptions()),
          m_logs(logs)
    {
    }
    // The unit's outcome is told otherwise (a commit whose answer was lost).
    void dismiss() { m_dismissed = true; }
    ~RollbackNote()
    {
        if (m_dismissed || std::uncaught_exceptions() <= m_exceptions)
            return;
        try {
            if (m_logs == Logs::Both)
                m_services.logBoth(m_line);
            else
                m_services.LogovanieSubor(m_line);
        } catch (...) {
        }
    }
    RollbackNote(const RollbackNote &) = delete;
    RollbackNote &operator=(const RollbackNote &) = delete;

private:
    Services &m_services;
    QString m_line;
    int m_exceptions;
    Logs m_logs;
    bool m_dismissed = false;
};

} // namespace zef
