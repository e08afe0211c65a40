#pragma once

#include "services/Services.h"

#include <exception>

namespace zef {

// The local log's lines written inside a unit of work tell what the unit
// did; when the unit is rolled back instead, one more line says so.
class RollbackNote {
public:
    RollbackNote(Services &services, QString line)
        : m_services(services), m_line(std::move(line)), m_exceptions(std::uncaught_exceptions())
    {
    }
    // The unit's outcome is told otherwise (a commit whose answer was lost).
    void dismiss() { m_dismissed = true; }
    ~RollbackNote()
    {
        if (m_dismissed || std::uncaught_exceptions() <= m_exceptions)
            return;
        try {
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
    bool m_dismissed = false;
};

} // namespace zef
