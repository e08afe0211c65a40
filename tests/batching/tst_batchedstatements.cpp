// The synchronisation, the sending and the bulk import with the central
// statements batched (arrays of values, look-ups of many barcodes at once)
// and one by one: the central tables come out the same, and the batched run
// makes fewer round trips where it has repeated statements to batch.

#include "calc/SyncHarness.h"
#include "import/ImportHarness.h"
#include "order/OrderHarness.h"
#include "order/OrderSending.h"
#include "platform/CodePage.h"
#include "support/RoundTripCounter.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Every row of every central table (the wholesaler's side too), as text,
// sorted within each table.
QStringList centralTables(CentralDb &db)
{
    QSqlDatabase connection = db.connection();
    QStringList tables;
    for (const QString &schema : {QStringLiteral("main"), QStringLiteral("kelto")}) {
        QSqlQuery names(connection);
        names.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT "
                                  "LIKE 'sqlite_%' ORDER BY name")
                       .arg(schema));
        while (names.next())
            tables << schema + u'.' + names.value(0).toString();
    }
    QStringList lines;
    for (const QString &table : std::as_const(tables)) {
        QSqlQuery rows(connection);
        rows.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 0"));
        QStringList order;
        for (int c = 1; c <= rows.record().count(); ++c)
            order << QString::number(c);
        rows.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + order.join(u','));
        while (rows.next()) {
            QStringList values;
            for (int c = 0; c < rows.record().count(); ++c)
                values << (rows.isNull(c) ? QStringLiteral("NULL") : rows.value(c).toString());
            lines << table + QStringLiteral(": ") + values.join(u'|');
        }
    }
    return lines;
}

struct Outcome {
    QString failure;
    QStringList tables;
    qint64 roundTrips = 0;
};

QString ean(int card)
{
    return QStringLiteral("858%1").arg(card, 10, 10, QLatin1Char('0'));
}

// 700 central cards with a barcode each, one barcode also on a second card;
// in the shop 400 cards with one code, 150 with two, one with a code the
// central database does not know, and sales of 60 cards on two days.
Outcome synchronisation(bool batching, int batchRows, QDateTime &now)
{
    SyncHarness h;
    if (!now.isValid())
        now = h.serverNow;
    h.fx.clock().setNow(now);
    h.setMark(QStringLiteral("KalkulaciaZasoby"), SyncHarness::text(now.addDays(-1)));
    h.setMark(QStringLiteral("KalkulaciaPredaje"), SyncHarness::text(now.addDays(-1)));
    h.run({batchRows, 0}); // the shop's sales views
    h.setMark(QStringLiteral("KalkulaciaZasoby"), SyncHarness::text(now.addDays(-1)));
    h.setMark(QStringLiteral("KalkulaciaPredaje"), SyncHarness::text(now.addDays(-2)));

    for (int card = 1; card <= 700; ++card)
        h.addCentralCard(card, ean(card));
    h.addCentralCard(9999, ean(1)); // the first card found keeps the code
    const QDateTime changed = now.addSecs(-3600);
    QList<int> sold;
    for (int card = 1; card <= 400; ++card) {
        const int idnum = h.addShopCard({ean(card)}, card % 17 + 0.5, changed);
        if (card % 7 == 0)
            sold << idnum;
    }
    for (int card = 401; card <= 700; card += 2)
        h.addShopCard({ean(card), ean(card + 1)}, card % 5, changed);
    h.addShopCard({QStringLiteral("9990000000000")}, 4, changed);
    QList<OberonDatabase::BillItem> today, yesterday;
    for (int i = 0; i < sold.size(); ++i) {
        today.append({sold.at(i), double(1 + i % 3)});
        if (i % 2 == 0)
            yesterday.append({sold.at(i), 2});
    }
    h.shop.addBill(now.addSecs(-60), today);
    h.shop.addBill(now.addDays(-1), yesterday);

    h.fx.db().setBatching(batching);
    RoundTripCounter counter;
    counter.attach(h.fx.db());
    Outcome outcome;
    outcome.failure = h.failureOf({batchRows, 0});
    outcome.roundTrips = counter.count();
    // The login of each run's own shop database differs; the rest must not.
    for (const QString &line : centralTables(h.fx.db()))
        if (!line.startsWith(QLatin1String("main.ini: ExternalDB_")))
            outcome.tables << line;
    return outcome;
}

// A working order of 40 goods, some with their deposit packaging, sent.
Outcome sending(bool batching)
{
    OrderHarness h;
    h.card(50, QStringLiteral("5000"), QStringLiteral("Fľaša"));
    for (int card = 1; card <= 40; ++card)
        h.card(card, QStringLiteral("%1").arg(100 + card), QStringLiteral("Tovar %1").arg(card), 1, 0, 1,
               card % 4 == 0 ? 50 : 0);
    for (int card = 1; card <= 40; ++card)
        h.addItem(card, card, 1 + card % 6, card % 9 == 0 ? 1 : 0);
    h.addItem(41, 50, 10);
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
    h.dialogs.answerConfirm(true);

    h.fx.db().setBatching(batching);
    RoundTripCounter counter;
    counter.attach(h.fx.db());
    Outcome outcome;
    if (OrderSending(h.services).OdoslatObjednavku({}) != OrderSending::SendResult::Sent)
        outcome.failure = QStringLiteral("not sent");
    outcome.roundTrips = counter.count();
    outcome.tables = centralTables(h.fx.db());
    return outcome;
}

// A chain's file for three shops and one unknown identifier: repeated codes,
// an unknown code, goods out of use, goods with deposit packaging.
Outcome bulkImport(bool batching)
{
    ImportHarness h;
    h.fx.setIni(QStringLiteral("ImportObjExtDokument"), QStringLiteral("0"));
    h.fx.addCard(90, QStringLiteral("9000"), QStringLiteral("Fľaša"));
    for (int card = 1; card <= 60; ++card)
        h.fx.addCard(card, QStringLiteral("%1").arg(100 + card), QStringLiteral("Tovar %1").arg(card), 1, 0,
                     card % 13 == 0 ? 0 : 1, card % 5 == 0 ? 90 : 0);
    const QList<QPair<int, QString>> shops = {
        {12345, QStringLiteral("67890")}, {23456, QStringLiteral("13579")}, {34567, QStringLiteral("24680")}};
    QString file;
    for (int s = 0; s < shops.size(); ++s) {
        const QString partner = QString::number(shops.at(s).first);
        h.fx.addPartner(shops.at(s).first, shops.at(s).second, QStringLiteral("MD-%1").arg(s),
                        QStringLiteral("Predajňa %1").arg(s));
        h.fx.addDeliveryPlace(QStringLiteral("MD-%1").arg(s), 500 + s);
        const QString identifier = ImportHarness::identifier(partner, shops.at(s).second);
        for (int line = 0; line < 30; ++line)
            file += QStringLiteral("%1;%2;%3;poznámka %4\r\n")
                        .arg(100 + 1 + (line * (s + 2)) % 60)
                        .arg(1 + line % 4)
                        .arg(identifier)
                        .arg(s);
        file += QStringLiteral("999;1;%1;\r\n").arg(identifier);
    }
    file += QStringLiteral("101;1;9999999999;\r\n");
    const QString path = h.writeFile(QStringLiteral("siet.csv"), CodePage::toAnsi(file));

    h.fx.db().setBatching(batching);
    RoundTripCounter counter;
    counter.attach(h.fx.db());
    Outcome outcome;
    if (h.import.Automat_ImportObjednavky(path) == OrderImport::AutomatResult::NotRun)
        outcome.failure = QStringLiteral("not imported");
    outcome.roundTrips = counter.count();
    outcome.tables = centralTables(h.fx.db());
    return outcome;
}

} // namespace

class TestBatchedStatements : public QObject {
    Q_OBJECT

private slots:
    void sameCentralTables_data();
    void sameCentralTables();
};

void TestBatchedStatements::sameCentralTables_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("batchRows");
    QTest::addColumn<bool>("fewerRoundTrips");

    QTest::newRow("synchronisation, batches of 3 rows") << "sync" << 3 << true;
    QTest::newRow("synchronisation, a batch of more codes than one look-up takes") << "sync" << 1000 << true;
    // Its statements are one per order already.
    QTest::newRow("sending") << "send" << 0 << false;
    QTest::newRow("bulk import") << "import" << 0 << true;
}

void TestBatchedStatements::sameCentralTables()
{
    QFETCH(QString, operation);
    QFETCH(int, batchRows);
    QFETCH(bool, fewerRoundTrips);

    QDateTime now;
    auto run = [&](bool batching) {
        if (operation == QLatin1String("sync"))
            return synchronisation(batching, batchRows, now);
        if (operation == QLatin1String("send"))
            return sending(batching);
        return bulkImport(batching);
    };
    const Outcome batched = run(true);
    const Outcome single = run(false);

    QCOMPARE(batched.failure, QString());
    QCOMPARE(single.failure, QString());
    QVERIFY(!batched.tables.isEmpty());
    for (qsizetype i = 0; i < std::min(batched.tables.size(), single.tables.size()); ++i)
        QCOMPARE(batched.tables.at(i), single.tables.at(i));
    QCOMPARE(batched.tables.size(), single.tables.size());
    if (fewerRoundTrips)
        QVERIFY2(batched.roundTrips < single.roundTrips,
                 qPrintable(QStringLiteral("%1 against %2").arg(batched.roundTrips).arg(single.roundTrips)));
    else
        QCOMPARE(batched.roundTrips, single.roundTrips);
}

QTEST_GUILESS_MAIN(TestBatchedStatements)
#include "tst_batchedstatements.moc"
