#pragma once

#include "centraldb/CentralDriver.h"

#include <functional>
#include <memory>

namespace zef::test {

// Calls a function before every statement the central database runs (the
// Oracle text as sent), then runs it as usual. The function may look at the
// screen at that moment, or throw a DbError to make that statement fail.
//   db.setDriverWrapper(CentralStatementHook::wrapper([](const QString &sql) { ... }));
class CentralStatementHook : public CentralDriver {
public:
    using Hook = std::function<void(const QString &oracleSql)>;

    CentralStatementHook(std::unique_ptr<CentralDriver> inner, Hook hook)
        : m_inner(std::move(inner)), m_hook(std::move(hook))
    {
    }

    static CentralDb::DriverWrapper wrapper(Hook hook)
    {
        return [hook](std::unique_ptr<CentralDriver> inner) -> std::unique_ptr<CentralDriver> {
            return std::make_unique<CentralStatementHook>(std::move(inner), hook);
        };
    }

    QSqlDatabase open() override { return m_inner->open(); }
    void close() override { m_inner->close(); }
    CentralDb::Result run(const QString &oracleSql, const QVariantMap &binds) override
    {
        m_hook(oracleSql);
        return m_inner->run(oracleSql, binds);
    }
    CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates) override
    {
        m_hook(oracleSql);
        return m_inner->cursor(oracleSql, binds, dates);
    }
    void begin(int depth) override { m_inner->begin(depth); }
    void commit(int depth) override { m_inner->commit(depth); }
    void rollback(int depth) override { m_inner->rollback(depth); }

private:
    std::unique_ptr<CentralDriver> m_inner;
    Hook m_hook;
};

} // namespace zef::test
