// Sending the working order with each central statement failing in turn:
// the order recorded and handed over whole or not at all, the working order
// emptied only when the order was sent, and sent once however often the
// person presses the button again.

#include "OrderHarness.h"
#include "order/OrderSending.h"
#include "support/FailingStatements.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

class TestSendFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void send();
};

void TestSendFailurePoints::send()
{
    // obj_l | obj_o | handed over | wholesaler's orders.
    const QString absent = QStringLiteral("0|0|0|0");
    const QString whole = QStringLiteral("1|2|2|1");
    const QStringList working{"100:3", "200:12"};
    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        OrderHarness h;
        h.card(100, QStringLiteral("1001"), QStringLiteral("Chlieb"));
        h.card(200, QStringLiteral("1002"), QStringLiteral("Mlieko"));
        h.addItem(1, 100, 3);
        h.addItem(2, 200, 12);
        const auto order = [&] {
            QStringList counts;
            for (const char *table : {"obj_l", "obj_o", "vamor_zef_obj@kelto", "obj_odb_l@kelto"})
                counts << QString::number(
                    h.count(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)));
            return counts.join(u'|');
        };
        const auto send = [&] {
            h.dialogs.confirmAnswers.clear();
            h.dialogs.answerConfirm(true);
            try {
                OrderSending(h.services).OdoslatObjednavku({});
            } catch (const Error &e) {
                return e.message();
            }
            return QString();
        };
        failure.attach(h.db());

        const QString error = send();
        failure.stop(); // the checks below are no statements of the run

        const QString sent = order();
        QVERIFY2(sent == absent || sent == whole, qPrintable(sent + u' ' + error));
        if (sent == absent) {
            QCOMPARE(h.items(), working);
        } else if (failure.failedStatement().startsWith(QStringLiteral("delete from obj "))) {
            // Emptying the working order is what failed: the error says the
            // order went, so the goods left are not sent again.
            QCOMPARE(h.items(), working);
            QVERIFY2(
                error.startsWith(QStringLiteral("Objednávka ZEF1 bola odoslaná, ale rozpracovaná objednávka "
                                                "sa nevymazala.")),
                qPrintable(error));
            return;
        } else {
            QCOMPARE(h.items(), QStringList());
        }

        // Pressed again while goods are left: the order goes once.
        if (!h.items().isEmpty())
            QCOMPARE(send(), QString());
        QCOMPARE(order(), whole);
        QCOMPARE(h.items(), QStringList());
    });
    QVERIFY(points > 5);
}

QTEST_GUILESS_MAIN(TestSendFailurePoints)
#include "tst_sendfailurepoints.moc"
