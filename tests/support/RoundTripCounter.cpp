/*
 * Counts the round trips a central database would cost by putting a counting driver between
 * CentralDb and the driver it is given. attach registers a wrapper that wraps each driver
 * CentralDb passes it in a CountingDriver. That driver, and every CountedSource it builds for a
 * cursor, add to one State shared with the counter, so trips through any connection land in the
 * same totals. Statements, batches, the start and end of units of work and each further row set of
 * a query call State::trip, which adds to the total and to the statement's own count and then
 * sleeps for the set latency.
 */
#include "support/RoundTripCounter.h"

#include "centraldb/CentralDriver.h"

#include <algorithm>
#include <thread>

namespace zef::test {

// Shared by the counter and by every driver and source it wraps; count and perStatement are what
// count() and topStatements() report.
struct RoundTripCounter::State {
    int rowsPerFetch;
    qint64 count = 0;
    QHash<QString, qint64> perStatement;
    std::chrono::microseconds latency{0};

    // Adds n round trips under what; an n of 0 or less counts nothing and does not sleep. With a
    // latency of 2 ms and an n of 3, the thread sleeps 6 ms.
    void trip(const QString &what, qint64 n = 1)
    {
        if (n <= 0)
            return;
        count += n;
        perStatement[what] += n;
        if (latency.count() > 0)
            std::this_thread::sleep_for(latency * n);
    }
    // The execution brings the first row set; every further full one costs a fetch.
    qint64 fetchesAfterExecute(qint64 rows) const { return rows / rowsPerFetch; }
};

namespace {

using State = RoundTripCounter::State;

class CountedSource final : public CentralCursor::Source {
public:
    CountedSource(std::unique_ptr<CentralCursor::Source> inner, std::shared_ptr<State> state, QString sql)
        : m_inner(std::move(inner)), m_state(std::move(state)), m_sql(std::move(sql))
    {
    }
    // Counts a fetch before reading past each full row set. With rowsPerFetch 10, the calls after
    // the 10th and 20th rows each trip, so reading 25 rows costs two fetches beyond the execution,
    // as fetchesAfterExecute(25) reckons; a reader that stops at exactly 10 rows pays none.
    bool next(QVariantList &row) override
    {
        // A row set used up: the next one (or the news that there is none) is fetched.
        if (m_delivered > 0 && m_delivered % m_state->rowsPerFetch == 0)
            m_state->trip(m_sql);
        const bool more = m_inner->next(row);
        if (more)
            ++m_delivered;
        return more;
    }

private:
    std::unique_ptr<CentralCursor::Source> m_inner;
    std::shared_ptr<State> m_state;
    QString m_sql;
    // Rows handed out so far; a next() that returns false adds nothing.
    qint64 m_delivered = 0;
};

// Hands every source of rows to the counting one; the cursor's columns and
// dates stay as the inner driver made them.
class CountingDriver final : public CentralDriver {
public:
    CountingDriver(std::unique_ptr<CentralDriver> inner, std::shared_ptr<State> state)
        : m_inner(std::move(inner)), m_state(std::move(state))
    {
    }
    QSqlDatabase open() override { return m_inner->open(); }
    void close() override { m_inner->close(); }
    CentralDb::Result run(const QString &oracleSql, const QVariantMap &binds) override
    {
        // The execution is one trip; a query then costs one more per row set past the first, e.g.
        // 20 rows with rowsPerFetch 10 cost 1 + 2 trips.
        m_state->trip(oracleSql);
        CentralDb::Result result = m_inner->run(oracleSql, binds);
        if (result.isQuery)
            m_state->trip(oracleSql, m_state->fetchesAfterExecute(result.rows.count()));
        return result;
    }
    CentralCursor cursor(const QString &oracleSql, const QVariantMap &binds, CursorDates dates) override
    {
        m_state->trip(oracleSql);
        CentralCursor inner = m_inner->cursor(oracleSql, binds, dates);
        // Columns and stored dates are taken here because inner is moved into Forward on the next
        // statement.
        QStringList columns = inner.columns();
        QList<bool> storedDates = inner.storedDates();
        auto source =
            std::make_unique<CountedSource>(std::make_unique<Forward>(std::move(inner)), m_state, oracleSql);
        return CentralCursor(std::move(columns), std::move(source), std::move(storedDates));
    }
    int runBatch(const QString &oracleSql, const QList<QVariantMap> &rows) override
    {
        m_state->trip(oracleSql);
        return m_inner->runBatch(oracleSql, rows);
    }
    void begin(int depth) override
    {
        // Both a unit of work and a nested savepoint cost a trip, while rollback below costs one
        // at every depth.
        m_state->trip(depth == 0 ? QStringLiteral("(begin)") : QStringLiteral("(savepoint)"));
        m_inner->begin(depth);
    }
    void commit(int depth) override
    {
        // Oracle has no release of a savepoint: only the outermost commit is sent.
        if (depth == 0)
            m_state->trip(QStringLiteral("(commit)"));
        m_inner->commit(depth);
    }
    void rollback(int depth) override
    {
        m_state->trip(QStringLiteral("(rollback)"));
        m_inner->rollback(depth);
    }

private:
    // The inner cursor itself as a source of rows.
    class Forward final : public CentralCursor::Source {
    public:
        explicit Forward(CentralCursor cursor) : m_cursor(std::move(cursor)) {}
        bool next(QVariantList &row) override
        {
            if (!m_cursor.next())
                return false;
            row = m_cursor.row();
            return true;
        }

    private:
        CentralCursor m_cursor;
    };

    std::unique_ptr<CentralDriver> m_inner;
    std::shared_ptr<State> m_state;
};

} // namespace

RoundTripCounter::RoundTripCounter(int rowsPerFetch) : m_state(std::make_shared<State>())
{
    // At least 1, since fetchesAfterExecute divides by it and CountedSource takes a remainder by
    // it; 0 or a negative value counts as 1.
    m_state->rowsPerFetch = std::max(1, rowsPerFetch);
}

void RoundTripCounter::attach(CentralDb &db)
{
    // The wrapper holds its own share of the state, so the drivers it makes keep counting into it
    // even if this counter is destroyed first.
    std::shared_ptr<State> state = m_state;
    db.setDriverWrapper([state](std::unique_ptr<CentralDriver> inner) -> std::unique_ptr<CentralDriver> {
        return std::make_unique<CountingDriver>(std::move(inner), state);
    });
}

qint64 RoundTripCounter::count() const
{
    return m_state->count;
}

void RoundTripCounter::reset()
{
    // Latency and rowsPerFetch stay; row sources already handed out keep their own row positions.
    m_state->count = 0;
    m_state->perStatement.clear();
}

QList<QPair<QString, qint64>> RoundTripCounter::topStatements(int n) const
{
    QList<QPair<QString, qint64>> all;
    for (auto it = m_state->perStatement.constBegin(); it != m_state->perStatement.constEnd(); ++it)
        all.append({it.key(), it.value()});
    // Most round trips first; statements with equal counts come in no set order, and an n beyond
    // the list size returns them all.
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return all.mid(0, n);
}

void RoundTripCounter::setLatency(std::chrono::microseconds latency)
{
    m_state->latency = latency;
}

} // namespace zef::test
