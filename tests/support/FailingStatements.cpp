/*
 * Makes one chosen database statement in a test fail, so the test can check how the code behaves
 * when each step fails. StatementFailure::statement counts every statement it sees and throws
 * DbError for those whose count falls inside the configured run. attach() routes statements into
 * the counter: for the central database by wrapping its driver in FailingCentralDriver, for a shop
 * connection through its statement hook. walkFailurePoints reruns the operation with the failure
 * at statement 1, 2 and so on, until a run passes its failure point untouched, a test check fails,
 * or the limit is reached.
 */
#include "support/FailingStatements.h"

#include "centraldb/CentralDriver.h"
#include "platform/sql/DbError.h"
#include "shopdb/ShopConnection.h"

#include <QTest>

namespace zef::test {

namespace {

// The central driver with every statement counted first.
class FailingCentralDriver : public CentralDriver {
public:
    FailingCentralDriver(std::unique_ptr<CentralDriver> inner, StatementFailure &failure)
        : m_inner(std::move(inner)), m_failure(failure)
    {
    }

    QSqlDatabase open() override { return m_inner->open(); }
    void close() override { m_inner->close(); }
    CentralDb::Result run(const QString &oracleSql, const QVariantMap &binds) override
    {
        m_failure.statement(oracleSql);
        return m_inner->run(oracleSql, binds);
    }
    CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates) override
    {
        m_failure.statement(oracleSql);
        return m_inner->cursor(oracleSql, binds, dates);
    }
    void begin(int depth) override
    {
        // Top-level transactions count as "BEGIN", nested ones as "SAVEPOINT <depth>".
        m_failure.statement(depth == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT %1").arg(depth));
        m_inner->begin(depth);
    }
    void commit(int depth) override
    {
        const QString sql = depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE %1").arg(depth);
        // When the reply is lost, the outermost commit runs first and the failure is thrown
        // afterwards, so the data is committed while the caller sees an error.
        if (depth == 0 && m_failure.replyLost() && m_failure.nextFails()) {
            m_inner->commit(depth);
            m_failure.statement(sql);
            return;
        }
        m_failure.statement(sql);
        m_inner->commit(depth);
    }
    // Rollbacks are not counted, so the cleanup after an injected failure always reaches the inner
    // driver.
    void rollback(int depth) override { m_inner->rollback(depth); }

private:
    std::unique_ptr<CentralDriver> m_inner;
    StatementFailure &m_failure;
};

} // namespace

void StatementFailure::statement(const QString &sql)
{
    ++m_seen;
    // Counting continues even when failing is off (failAt <= 0). With failAt 3 and runLength 2,
    // statements 3 and 4 throw and 5 passes.
    if (m_failAt <= 0 || m_seen < m_failAt || m_seen >= m_failAt + m_runLength)
        return;
    m_failed = true;
    m_failedStatement = sql;
    throw DbError(message(), sql);
}

void StatementFailure::attach(CentralDb &db)
{
    db.setDriverWrapper([this](std::unique_ptr<CentralDriver> inner) -> std::unique_ptr<CentralDriver> {
        return std::make_unique<FailingCentralDriver>(std::move(inner), *this);
    });
}

void StatementFailure::attach(ShopConnection &shop)
{
    shop.setStatementHook([this](const QString &sql) { statement(sql); });
}

int walkFailurePoints(StatementFailure &failure, const std::function<void(int n)> &run, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        failure.failAt(n);
        try {
            run(n);
        } catch (const std::exception &e) {
            // Escaped the operation or its checks: the failure point says where.
            failure.stop();
            QTest::qFail(qPrintable(QStringLiteral("An error escaped: ") + QString::fromUtf8(e.what())),
                         __FILE__, __LINE__);
        }
        // A failed check, whether from qFail in the catch or from inside run, ends the walk and
        // logs the statement that was made to fail.
        if (QTest::currentTestFailed()) {
            qWarning("failure point %d, statement: %s", n, qPrintable(failure.failedStatement()));
            return n;
        }
        // The operation finished before reaching statement n, so points 1 to n-1 were all walked.
        if (!failure.failed()) {
            qInfo("%s: %d failure points walked", QTest::currentDataTag() ? QTest::currentDataTag() : "",
                  n - 1);
            return n - 1;
        }
    }
    QTest::qFail("The operation still reached its failure at the limit of statements.", __FILE__, __LINE__);
    return limit;
}

} // namespace zef::test
