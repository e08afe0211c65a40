// An Oberon order document taken over into the working order, with each
// statement failing in turn on the central and on the shop connection:
// the working order, the pending import and the barcode lines are either
// as they were or wholly the document's.

#include "../ImportHarness.h"

#include "import/OberonOrderTakeover.h"
#include "shopdb/ShopDb.h"
#include "support/FailingStatements.h"
#include "support/OberonDatabase.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

constexpr int kPartner = 11111;

enum class Connection { Central, Shop };

} // namespace

Q_DECLARE_METATYPE(Connection)

class TestTakeoverFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void document_data()
    {
        QTest::addColumn<Connection>("connection");
        QTest::newRow("central") << Connection::Central;
        QTest::newRow("shop") << Connection::Shop;
    }
    void document();
};

void TestTakeoverFailurePoints::document()
{
    QFETCH(Connection, connection);
    // Working order | pending import | barcode lines.
    const QString before = QStringLiteral("1:7 | 1 | ");
    const QString whole = QStringLiteral("1:5 2:1 | 0 | 8580000000011:5 8580000000022:1");
    // The takeover only reads the shop: one Oberon database for the walk.
    OberonDatabase oberon;
    oberon.addDocument(OberonDatabase::Document::Prijate, QStringLiteral("OP-2"), QStringLiteral("Dodávateľ"),
                       QDateTime(QDate(2025, 3, 3), QTime(8, 0)),
                       {{QStringLiteral("8580000000011"), 2},
                        {QStringLiteral("8580000000022"), 1},
                        {QStringLiteral("8580000000011"), 3}});
    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        ImportHarness h;
        oberon.writeShopParams(h.fx, kPartner);
        h.fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"), kPartner);
        for (int kodId : {1, 2}) {
            h.fx.addCard(kodId, QString::number(kodId), QStringLiteral("Tovar %1").arg(kodId));
            h.fx.addBarcode(kodId, QStringLiteral("85800000000%1%1").arg(kodId));
        }
        h.fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet) VALUES (?, 1, 1, 7)"),
                        {kPartner});
        h.fx.execNative(QStringLiteral("INSERT INTO objimport (int_kod, pocet, partner) VALUES ('2', 4, ?)"),
                        {kPartner});
        const auto state = [&] {
            QStringList lines;
            const SqlRows rows = h.fx.query(
                QStringLiteral("select ean, pocet from objimportean where partner=:p order by ean"),
                {{QStringLiteral("p"), kPartner}});
            for (int i = 0; i < rows.count(); ++i)
                lines << rows.text(i, 0) + u':' + rows.text(i, 1);
            return h.workingOrder(kPartner).join(u' ') + QStringLiteral(" | ") +
                   QString::number(h.pending()) + QStringLiteral(" | ") + lines.join(u' ');
        };
        const auto take = [&] {
            h.dialogs.confirmAnswers.clear();
            h.dialogs.answerConfirm(true).answerConfirm(true);
            try {
                OberonOrderTakeover(h.services, h.window)
                    .BT_IMG_NacitajOberonObjClick(
                        [](const QList<OberonDocument> &documents) -> std::optional<qint64> {
                            if (documents.isEmpty())
                                return std::nullopt;
                            return documents.first().idnum;
                        },
                        {});
            } catch (const Error &e) {
                return e.message();
            }
            return QString();
        };
        if (connection == Connection::Central)
            failure.attach(h.db());
        else
            failure.attach(h.shopDb.DB_Connect_External);

        const QString error = take();
        failure.stop(); // the checks below are no statements of the run

        const QString after = state();
        QVERIFY2(after == before || after == whole, qPrintable(after + u' ' + error));
        // A failure the takeover reports itself changes nothing either.
        if (error.isEmpty() && h.dialogs.texts(QStringLiteral("error")).isEmpty())
            QCOMPARE(after, whole);

        QCOMPARE(take(), QString());
        QCOMPARE(state(), whole);
    });
    // The shop is asked twice: for its documents and for the lines of one.
    QVERIFY(points >= 2);
}

QTEST_GUILESS_MAIN(TestTakeoverFailurePoints)
#include "tst_takeoverfailurepoints.moc"
