// The shell's central statements (the session's sort order, the keep-alive
// query, the web banners) against the embedded schema, as the subsystems'
// statements are in the central schema test.

#include "app/AppStatements.h"
#include "support/CentralDbFixture.h"
#include "support/CentralStatementCheck.h"

#include <QTest>

using namespace zef;
using zef::test::CentralDbFixture;

class TestAppStatements : public QObject {
    Q_OBJECT

private slots:
    void everyShellStatementPrepares_data() { test::addStatementRows(appstatements::all()); }
    void everyShellStatementPrepares()
    {
        QFETCH(QString, sql);
        static CentralDbFixture fx;
        const QString problem = test::statementProblem(fx.db(), sql);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void everyShellQueryRunsOnDemoData()
    {
        CentralDbFixture fx(CentralDbFixture::Data::Demo);
        int queries = 0;
        const QString problem = test::queryProblem(fx.db(), appstatements::all(), &queries);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(queries, appstatements::all().size());
    }
};

QTEST_GUILESS_MAIN(TestAppStatements)
#include "tst_appstatements.moc"
