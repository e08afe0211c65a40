#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zef {
class CentralDb;
class ShopConnection;
} // namespace zef

namespace zef::test {

// Makes the Nth statement of a run fail, as a lost connection or a full
// disk would, on the connections it is attached to. A unit of work's begin
// and commit count as statements of the central connection; a rollback is
// never failed, since it is how a failure is undone.
class StatementFailure {
public:
    // The statement to fail, counted from 1 over every attached connection;
    // 0 fails none. Starts the count again.
    void failAt(int n)
    {
        m_failAt = n;
        m_seen = 0;
        m_failedStatement.clear();
        m_failed = false;
    }
    // No statement fails from now on (a re-run after the failure);
    // failed() still tells whether one did.
    void stop() { m_failAt = 0; }
    // Statements seen since failAt().
    int seen() const { return m_seen; }
    // A COMMIT chosen to fail is applied first: the database kept the unit,
    // but its answer was lost on the way (a cut line after the commit).
    void setReplyLost(bool lost) { m_replyLost = lost; }
    bool replyLost() const { return m_replyLost; }
    // How many statements in a row fail from the chosen one (2: the retry
    // that would absorb one failure meets a second).
    void setRunLength(int count) { m_runLength = count; }
    // True when the next statement counted is the chosen one.
    bool nextFails() const { return m_failAt > 0 && m_seen + 1 == m_failAt; }
    // True once the chosen statement was failed.
    bool failed() const { return m_failed; }
    const QString &failedStatement() const { return m_failedStatement; }

    // Counts a statement; throws DbError when it is the chosen one.
    void statement(const QString &sql);

    // Every statement, unit of work and cursor of the central connection
    // passes through this failure from now on.
    void attach(CentralDb &db);
    // Every statement of the shop (or cloud) connection, through its hook.
    void attach(ShopConnection &shop);

    // The text the failed statement throws.
    static QString message() { return QStringLiteral("Spojenie s databázou sa prerušilo (skúška)."); }

private:
    int m_failAt = 0;
    int m_seen = 0;
    bool m_failed = false;
    bool m_replyLost = false;
    int m_runLength = 1;
    QString m_failedStatement;
};

// The loop SQLite runs with its I/O error injection, over a unit of work.
// run(n) builds fresh data, attaches failure, runs the operation once (its
// nth statement fails) and checks what the operation must leave behind.
// The walk goes on with n + 1 until a run ends without reaching its
// failure, and returns how many failure points it walked (the last,
// undisturbed run not counted). It stops at the first failed check and
// names the statement that was failed; limit stops a walk that never ends.
int walkFailurePoints(StatementFailure &failure, const std::function<void(int n)> &run, int limit = 400);

} // namespace zef::test
