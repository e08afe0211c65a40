// The CSV import, single and bulk, with each central statement failing in
// turn: nothing of a failed order or shop stored, the working order either
// as it was or whole, and the next press (resuming what is pending) never
// sends a shop twice.

#include "ImportHarness.h"

#include "platform/CodePage.h"
#include "support/FailingStatements.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

const QString kShopA = ImportHarness::identifier(QStringLiteral("12345"), QStringLiteral("67890"));
const QString kShopB = ImportHarness::identifier(QStringLiteral("23456"), QStringLiteral("13579"));

struct Import : ImportHarness {
    Import()
    {
        fx.addCard(1, QStringLiteral("100"), QStringLiteral("Mlieko"));
        fx.addCard(2, QStringLiteral("200"), QStringLiteral("Chlieb"));
        fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
        fx.addPartner(12345, QStringLiteral("67890"), QStringLiteral("MD-A"), QStringLiteral("Predajňa A"));
        fx.addPartner(23456, QStringLiteral("13579"), QStringLiteral("MD-B"), QStringLiteral("Predajňa B"));
        fx.addDeliveryPlace(QStringLiteral("MD-A"), 501, QStringLiteral("Prevádzka A"));
        fx.addDeliveryPlace(QStringLiteral("MD-B"), 502, QStringLiteral("Prevádzka B"));
        fx.exec(QStringLiteral("insert into obj(id,kod_id,pocet,partner) values (1,2,9,11111)"));
    }

    // One press of the import button: a new file, or the pending import resumed.
    QString press(const QString &path, bool resume)
    {
        dialogs.confirmAnswers.clear();
        dialogs.fileAnswers.clear();
        dialogs.answerConfirm(true);
        if (!resume)
            dialogs.answerFile(path);
        try {
            import.BT_IMG_ImportClick({});
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }

    // A shop's orders as "orders / items sent / rows handed over / lines pending".
    QString shop(int partner, const QString &identifier, const QString &md)
    {
        const SqlRows rows = fx.query(
            QStringLiteral("select o.kod_id, o.pocet from obj_l l, obj_o o where l.id=o.id and l.partner=:p "
                           "order by o.kod_id"),
            {{QStringLiteral("p"), partner}});
        QStringList items;
        for (int r = 0; r < rows.count(); ++r)
            items << rows.text(r, 0) + u':' + rows.text(r, 1);
        return QStringLiteral("%1 / %2 / %3 / %4")
            .arg(count(QStringLiteral("select count(*) from obj_l where partner=:p"),
                       {{QStringLiteral("p"), partner}}))
            .arg(items.join(u' '))
            .arg(count(QStringLiteral("select count(*) from vamor_zef_obj@kelto where miesto_dod=:md"),
                       {{QStringLiteral("md"), md}}))
            .arg(count(QStringLiteral("select count(*) from objimport where zef_identifikator=:i"),
                       {{QStringLiteral("i"), identifier}}));
    }
};

} // namespace

class TestImportFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void singleOrder();
    void bulk();
};

void TestImportFailurePoints::singleOrder()
{
    const QStringList before{"2:9"};
    const QStringList whole{"1:5", "2:1"};
    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        Import h;
        const QString path = h.writeFile(QStringLiteral("obj.csv"), "100;2\r\n100;3\r\n200;1\r\n");
        failure.attach(h.db());

        const QString error = h.press(path, false);
        failure.stop(); // the checks below are no statements of the run

        const QStringList order = h.workingOrder(11111);
        QVERIFY2(order == before || order == whole, qPrintable(order.join(u' ')));
        // The lines are pending all or none, and never beside the order they made.
        QVERIFY2(h.pending() == 0 || (h.pending() == 3 && order == before), qPrintable(error));
        if (error.isEmpty()) {
            QCOMPARE(order, whole);
            QCOMPARE(h.pending(), 0);
        }
        QCOMPARE(h.count(QStringLiteral("select count(*) from obj_l")), 0);

        QCOMPARE(h.press(path, h.pending() > 0), QString());
        QCOMPARE(h.workingOrder(11111), whole);
        QCOMPARE(h.pending(), 0);
        QCOMPARE(h.dialogs.unexpected, QStringList());
    });
    QVERIFY(points > 5);
}

void TestImportFailurePoints::bulk()
{
    const QString notSentA = QStringLiteral("0 /  / 0 / ");
    const QString sentA = QStringLiteral("1 / 1:2 / 1 / 0");
    const QString notSentB = QStringLiteral("0 /  / 0 / ");
    const QString sentB = QStringLiteral("1 / 1:3 2:5 / 2 / 0");
    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        Import h;
        const QString file =
            QStringLiteral("100;2;%1;pre A\r\n200;1;%2;pre B\r\n100;3;%2;pre B\r\n200;4;%2;\r\n")
                .arg(kShopA, kShopB);
        const QString path = h.writeFile(QStringLiteral("hromadny.csv"), CodePage::toAnsi(file));
        failure.attach(h.db());

        const QString error = h.press(path, false);
        failure.stop(); // the checks below are no statements of the run

        // Each shop sent whole with its lines gone, or not sent at all with
        // its lines pending (or not yet stored).
        const QString a = h.shop(12345, kShopA, QStringLiteral("MD-A"));
        const QString b = h.shop(23456, kShopB, QStringLiteral("MD-B"));
        QVERIFY2(a == sentA || a == notSentA + u'0' || a == notSentA + u'1', qPrintable(a));
        QVERIFY2(b == sentB || b == notSentB + u'0' || b == notSentB + u'3', qPrintable(b));
        QVERIFY2(h.pending() == 0 || h.pending() == (a == sentA ? 0 : 1) + (b == sentB ? 0 : 3),
                 qPrintable(QString::number(h.pending())));
        QCOMPARE(h.workingOrder(11111), QStringList{"2:9"});
        QCOMPARE(h.workingOrder(12345), QStringList());
        QCOMPARE(h.workingOrder(23456), QStringList());
        QCOMPARE(h.state.Partner, QStringLiteral("11111"));
        if (error.isEmpty()) {
            QCOMPARE(a, sentA);
            QCOMPARE(b, sentB);
        }

        // Pressed again unless all went: resumes what is pending, or
        // imports the file anew when none of it was stored.
        if (a != sentA || b != sentB)
            QCOMPARE(h.press(path, h.pending() > 0), QString());
        QCOMPARE(h.shop(12345, kShopA, QStringLiteral("MD-A")), sentA);
        QCOMPARE(h.shop(23456, kShopB, QStringLiteral("MD-B")), sentB);
        QCOMPARE(h.pending(), 0);
        QCOMPARE(h.count(QStringLiteral("select count(*) from obj_odb_l@kelto")), 2);
        QCOMPARE(h.workingOrder(11111), QStringList{"2:9"});
        QCOMPARE(h.dialogs.unexpected, QStringList());
    });
    QVERIFY(points > 10);
}

QTEST_GUILESS_MAIN(TestImportFailurePoints)
#include "tst_importfailurepoints.moc"
