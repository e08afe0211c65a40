// Units of work on a plain Qt connection: nested units are savepoints, an
// uncommitted unit rolls back when it leaves scope, and a writer holds the
// file only while its unit is open.
#include "platform/sql/DbError.h"
#include "platform/sql/SqlTransaction.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

class TestSqlTransaction : public QObject {
    Q_OBJECT

private:
    // Holds t.db, the one file that every connection opened here shares.
    QTemporaryDir m_dir;
    // Numbers the connection names c1, c2 and onward; c1 is the first opened, in initTestCase, and
    // the tests reach it by that name.
    int m_connections = 0;

    // Each call adds another connection to the same file; a busy timeout of 0 makes a statement on
    // a locked file fail at once instead of waiting, which leavingScopeRollsBackAndFreesTheFile
    // relies on.
    QSqlDatabase open()
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("c%1").arg(++m_connections));
        db.setDatabaseName(m_dir.filePath(QStringLiteral("t.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            qFatal("cannot open");
        return db;
    }
    static QStringList values(QSqlDatabase db)
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT v FROM t ORDER BY v"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static void insert(QSqlDatabase db, const QString &v)
    {
        QSqlQuery q(db);
        // A failed insert throws DbError, so a test can let it unwind out of an open unit.
        if (!q.exec(QStringLiteral("INSERT INTO t VALUES ('%1')").arg(v)))
            throw DbError(QStringLiteral("insert failed"));
    }

private slots:
    void initTestCase()
    {
        QSqlQuery q(open());
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
    }
    // Empties t through c1 before each test, so each test sees only its own rows.
    void init()
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("c1")));
        QVERIFY(q.exec(QStringLiteral("DELETE FROM t")));
    }

    void committedUnitsLastAndNestedFailureKeepsTheOuter()
    {
        ConnectionTransactions host(QSqlDatabase::database(QStringLiteral("c1")));
        {
            SqlTransaction outer(host);
            insert(host.connection(), QStringLiteral("a"));
            try {
                SqlTransaction inner(host);
                insert(host.connection(), QStringLiteral("b"));
                // Inside the outer unit the inner one is the second level.
                QCOMPARE(host.unitDepth(), 2);
                throw DbError(QStringLiteral("a row failed"));
            } catch (const DbError &) {
            }
            // The inner unit left scope uncommitted: only "b" is undone, "a" stays and the depth
            // is back to 1.
            QCOMPARE(host.unitDepth(), 1);
            {
                SqlTransaction inner(host);
                insert(host.connection(), QStringLiteral("c"));
                inner.commit();
            }
            outer.commit();
        }
        QCOMPARE(host.unitDepth(), 0);
        QCOMPARE(values(host.connection()), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    }

    void leavingScopeRollsBackAndFreesTheFile()
    {
        ConnectionTransactions host(QSqlDatabase::database(QStringLiteral("c1")));
        QSqlDatabase other = open();
        {
            SqlTransaction unit(host);
            insert(host.connection(), QStringLiteral("x"));
            // The writer's lock is held while the unit is open.
            QSqlQuery q(other);
            // The other connection cannot write while this unit is open; with no busy timeout it
            // fails at once.
            QVERIFY(!q.exec(QStringLiteral("INSERT INTO t VALUES ('y')")));
        }
        QCOMPARE(host.unitDepth(), 0);
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO t VALUES ('y')")));
        // "x" was rolled back when the unit left scope, so only the other connection's "y" is
        // there.
        QCOMPARE(values(host.connection()), QStringList{QStringLiteral("y")});
    }

    void explicitRollbackOfANestedUnit()
    {
        ConnectionTransactions host(QSqlDatabase::database(QStringLiteral("c1")));
        SqlTransaction outer(host);
        insert(host.connection(), QStringLiteral("a"));
        {
            SqlTransaction row(host);
            insert(host.connection(), QStringLiteral("b"));
            row.rollback();
            QCOMPARE(host.unitDepth(), 1);
        }
        // The connection ends the whole transaction itself (as SQLite does
        // on a full disk): undoing the row can only fail, and says so.
        SqlTransaction row(host);
        QSqlQuery q(host.connection());
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        // After the manual ROLLBACK the nested unit's rollback throws, and the depth stays 1.
        QVERIFY_THROWS_EXCEPTION(DbError, row.rollback());
        QCOMPARE(host.unitDepth(), 1);
    }

    void commitAfterTheUnitEndedIsAnError()
    {
        ConnectionTransactions host(QSqlDatabase::database(QStringLiteral("c1")));
        SqlTransaction unit(host);
        unit.commit();
        unit.commit(); // a second commit of the same unit does nothing
        SqlTransaction second(host);
        host.setConnection(QSqlDatabase::database(QStringLiteral("c1"))); // connection rebuilt
        // The connection set anew, the still open unit cannot commit and throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, second.commit());
        QSqlQuery q(host.connection());
        // Ends any transaction still open on c1, the connection that init and the other tests use.
        q.exec(QStringLiteral("ROLLBACK"));
    }
};

QTEST_GUILESS_MAIN(TestSqlTransaction)
#include "tst_sqltransaction.moc"
