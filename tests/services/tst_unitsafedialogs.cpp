/*
 * Checks that UnitSafeDialogs holds back inform and error messages while a central database
 * transaction is open and shows them, in the order given, once the outermost transaction ends,
 * whether it commits or rolls back. Confirmation questions pass through at once even inside a
 * transaction. ScriptedDialogs records each shown text prefixed with its kind.
 */
#include "services/UnitSafeDialogs.h"
#include "support/CentralDbFixture.h"
#include "support/ScriptedDialogs.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

class TestUnitSafeDialogs : public QObject {
    Q_OBJECT

private slots:
    void messagesWaitForTheOutermostUnit_data();
    void messagesWaitForTheOutermostUnit();
    void questionsPassStraightThrough();
};

void TestUnitSafeDialogs::messagesWaitForTheOutermostUnit_data()
{
    QTest::addColumn<bool>("committed");
    QTest::newRow("committed") << true;
    QTest::newRow("rolled back") << false;
}

void TestUnitSafeDialogs::messagesWaitForTheOutermostUnit()
{
    QFETCH(bool, committed);

    CentralDbFixture fx;
    ScriptedDialogs shown;
    UnitSafeDialogs dialogs(shown, fx.db());
    // No transaction is open yet, so this is shown at once.
    dialogs.inform(QStringLiteral("pred"));
    {
        CentralDb::Transaction unit(fx.db());
        dialogs.inform(QStringLiteral("prva"));
        {
            CentralDb::Transaction inner(fx.db());
            dialogs.error(QStringLiteral("chyba"));
            inner.commit();
        }
        // The nested unit ended, the outer one holds the lock still.
        QCOMPARE(shown.shown, QStringList{QStringLiteral("inform: pred")});
        // Leaving the block without commit rolls the unit back; either way the queued messages
        // appear afterwards in their original order.
        if (committed)
            unit.commit();
    }

    QCOMPARE(shown.shown, (QStringList{QStringLiteral("inform: pred"), QStringLiteral("inform: prva"),
                                       QStringLiteral("error: chyba")}));
    // With no unit open any more, a message is shown immediately again.
    dialogs.inform(QStringLiteral("po"));
    QCOMPARE(shown.shown.last(), QStringLiteral("inform: po"));
}

void TestUnitSafeDialogs::questionsPassStraightThrough()
{
    CentralDbFixture fx;
    ScriptedDialogs shown;
    shown.answerConfirm(true);
    UnitSafeDialogs dialogs(shown, fx.db());
    // The open unit does not delay the question, which returns the scripted answer true.
    CentralDb::Transaction unit(fx.db());
    QVERIFY(dialogs.confirm(QStringLiteral("Pokračovať ?")));
    QCOMPARE(shown.shown, QStringList{QStringLiteral("confirm: Pokračovať ?")});
}

QTEST_GUILESS_MAIN(TestUnitSafeDialogs)
#include "tst_unitsafedialogs.moc"
