// The Oberon branch of the stock and sales synchronisation against a real
// MariaDB shop database and a fresh embedded central database.

#include "SyncHarness.h"

#include "calc/CalcStatements.h"
#include "calc/ShopConnectionLost.h"
#include "support/CentralStatementHook.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// The local log lines of a complete run, in the order they are written. Tests compare the whole
// sequence or a prefix of it to see where a run stopped.
const QString kConnecting = QStringLiteral("Pripajanie sa ConnectToExternalDB...");
const QString kStockStart = QStringLiteral("Synchronizacia udajov zasoby - zaciatok");
const QString kStockEnd = QStringLiteral("Synchronizacia udajov zasoby - koniec");
const QString kSalesStart = QStringLiteral("Synchronizacia udajov predaje - zaciatok");
const QString kSalesEnd = QStringLiteral("Synchronizacia udajov predaje - koniec");
// The first line of the failure text when the shop connection drops; lostConnection expects the
// driver's text after a newline. Other failures are checked not to start with it.
const QString kLost = QStringLiteral(
    "Spojenie s databázou predajne sa prerušilo, synchronizácia sa dokončí pri ďalšom spustení.");
// Names of the parameters that hold the stock and sales marks. A test reads one back and compares
// it with movedMark() to tell whether the run moved it.
const QString kStockMark = QStringLiteral("KalkulaciaZasoby");
const QString kSalesMark = QStringLiteral("KalkulaciaPredaje");

// The codes the central database knows, and their cards.
void addCentralCards(SyncHarness &h)
{
    // Card ids 1 to 6, with codes of 8, 13 and 12 digits. Codes of 10 or 5 digits match none of
    // them.
    h.addCentralCard(1, QStringLiteral("11111111"));
    h.addCentralCard(2, QStringLiteral("2222222222222"));
    h.addCentralCard(3, QStringLiteral("33333333"));
    h.addCentralCard(4, QStringLiteral("4444444444444"));
    h.addCentralCard(5, QStringLiteral("5555555555555"));
    h.addCentralCard(6, QStringLiteral("666666666666"));
}

// The shop's sales views, made by a first run on a shop without changes;
// then the marks are a day old again and the log is empty.
void makeSalesViews(SyncHarness &h)
{
    // On a shop without the views, the first run creates them and reads no sales
    // (firstRunMakesTheViews shows the same).
    h.run();
    QCOMPARE(h.shopViews(), (QStringList{QStringLiteral("zef_predaje"), QStringLiteral("zef_predaje_sum")}));
    QVERIFY(h.centralSales().isEmpty());
    // Both marks go back to a day before server time, so the test's own run sends only what
    // changed after that.
    h.setMark(kStockMark, SyncHarness::text(h.serverNow.addDays(-1)));
    h.setMark(kSalesMark, SyncHarness::text(h.serverNow.addDays(-1)));
    // Removing the log leaves localLogTexts with just the lines of the run the test starts next.
    QFile::remove(h.logPath());
}

// The connection the code under test holds to the shop's database (not the test's own).
qint64 connectionUnderTest(SyncHarness &h)
{
    // Takes the highest process id on the shop database other than the test's own connection.
    // lostConnection kills the connection found here to cut the link under the running sync.
    return h.shop
        .value(QStringLiteral("select id from information_schema.processlist where db = :db and id <> "
                              "connection_id() order by id desc limit 1"),
               {{QStringLiteral("db"), h.shop.name()}})
        .toLongLong();
}

} // namespace

class TestOberonSync : public QObject {
    Q_OBJECT

private slots:
    void nothingWithoutTheLink_data();
    void nothingWithoutTheLink();
    void stockCards_data();
    void stockCards();
    void quantitiesAsText_data();
    void quantitiesAsText();
    void stockMarkAndShift_data();
    void stockMarkAndShift();
    void salesDays_data();
    void salesDays();
    void firstRunMakesTheViews();
    void marksMovedByTheCheckedStatements();
    void salesViewsFailingOtherwiseKeepTheMark();
    void wrongParameters_data();
    void wrongParameters();
    void badSalesMarkEndsAtTheSalesStep();
    void unreachableShop();
    void warehouseWithoutCardTable();
    void stop_data();
    void stop();
    void stopAskedBeforeTheRunIsForgotten();
    void lostConnection_data();
    void lostConnection();
    void failingCentralWrite_data();
    void failingCentralWrite();
};

void TestOberonSync::nothingWithoutTheLink_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<QString>("typ");

    // In every row the link is unusable: ExternalDB_Use is not "1", or the type is not exactly
    // "MYSQL". The small-letter row shows that the type match is case-sensitive.
    QTest::newRow("link off") << "0"
                              << "MYSQL";
    QTest::newRow("link not set") << ""
                                  << "MYSQL";
    QTest::newRow("type in small letters") << "1"
                                           << "mysql";
    QTest::newRow("other type") << "1"
                                << "ORACLE";
}

void TestOberonSync::nothingWithoutTheLink()
{
    QFETCH(QString, use);
    QFETCH(QString, typ);
    SyncHarness h;
    addCentralCards(h);
    h.addShopCard({QStringLiteral("11111111")}, 5);
    h.fx.setIni(QStringLiteral("ExternalDB_Use"), use, SyncHarness::kPartner);
    h.fx.setIni(QStringLiteral("ExternalDB_Typ"), typ, SyncHarness::kPartner);
    const QString stockMark = h.mark(kStockMark);
    // A status left by an earlier action; the run must clear it even when it does nothing else.
    h.feedback.setStatus(0, QStringLiteral("z minulej akcie"));

    h.run();

    QVERIFY(h.centralStock().isEmpty());
    QCOMPARE(h.mark(kStockMark), stockMark);
    QVERIFY(h.localLogTexts().isEmpty());
    QVERIFY(h.dialogs.shown.isEmpty());
    QCOMPARE(h.feedback.status[0], QString());
    // The run never even opened the shop connection.
    QVERIFY(!h.shopDb.DB_Connect_External.isOpen());
}

void TestOberonSync::stockCards_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<bool>("changedAfterMark");
    QTest::addColumn<QStringList>("stock");

    // Each row gives the codes on one shop card, its quantity, whether it changed after the stock
    // mark, and the expected central stock as "kodId=quantity".
    QTest::newRow("one 8-digit code") << QStringList{"11111111"} << QVariant(7) << true << QStringList{"1=7"};
    QTest::newRow("one 13-digit code, a fraction")
        << QStringList{"2222222222222"} << QVariant(12.5) << true << QStringList{"2=12.5"};
    QTest::newRow("one 12-digit code")
        << QStringList{"666666666666"} << QVariant(3) << true << QStringList{"6=3"};
    QTest::newRow("negative stock") << QStringList{"11111111"} << QVariant(-2) << true << QStringList{"1=-2"};
    // A NULL quantity reaches central as 0.
    QTest::newRow("NULL stock is 0") << QStringList{"11111111"} << QVariant() << true << QStringList{"1=0"};
    QTest::newRow("two 8-digit codes: both cards")
        << QStringList{"11111111", "33333333"} << QVariant(4) << true << QStringList{"1=4", "3=4"};
    QTest::newRow("two 13-digit codes: both cards")
        << QStringList{"2222222222222", "4444444444444"} << QVariant(9) << true << QStringList{"2=9", "4=9"};
    // An unknown code in either position does not keep the known code on the same card from being
    // stored.
    QTest::newRow("two codes, the second unknown")
        << QStringList{"2222222222222", "9999999999999"} << QVariant(3) << true << QStringList{"2=3"};
    QTest::newRow("two codes, the first unknown")
        << QStringList{"9999999999999", "4444444444444"} << QVariant(3) << true << QStringList{"4=3"};
    QTest::newRow("code not in the central database")
        << QStringList{"99999999"} << QVariant(1) << true << QStringList{};
    // An unchanged card sends nothing, yet both marks still move after the run.
    QTest::newRow("unchanged since the mark")
        << QStringList{"11111111"} << QVariant(7) << false << QStringList{};
    QTest::newRow("two codes of other lengths")
        << QStringList{"1234567890", "12345"} << QVariant(1) << true << QStringList{};
}

void TestOberonSync::stockCards()
{
    QFETCH(QStringList, codes);
    QFETCH(QVariant, quantity);
    QFETCH(bool, changedAfterMark);
    QFETCH(QStringList, stock);
    SyncHarness h;
    addCentralCards(h);
    // A null change time leaves the time to the harness. A time two days back lies before the
    // stock mark, so the unchanged row expects nothing sent.
    h.addShopCard(codes, quantity, changedAfterMark ? QVariant() : QVariant(h.serverNow.addDays(-2)));

    // An empty failure text marks a normal end.
    QCOMPARE(h.failureOf(), QString());

    QCOMPARE(h.centralStock(), stock);
    QCOMPARE(h.mark(kStockMark), h.movedMark());
    QCOMPARE(h.mark(kSalesMark), h.movedMark());
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart, kSalesEnd}));
    QVERIFY(h.dialogs.shown.isEmpty());
    // The normal end clears the status and the bar.
    QCOMPARE(h.feedback.status[0], QString());
    // The progress bar is back at 0 after a normal end.
    QCOMPARE(h.feedback.position, 0);
}

void TestOberonSync::quantitiesAsText_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("stock");
    QTest::addColumn<QStringList>("log");

    // The comma is read as a decimal point. Card 3's "1" in each row shows that the pass went on
    // past card 1.
    QTest::newRow("decimal comma") << QVariant("12,5") << QStringList{"1=12.5", "3=1"} << QStringList{};
    QTest::newRow("decimal point, blanks")
        << QVariant(" 7.25 ") << QStringList{"1=7.25", "3=1"} << QStringList{};
    QTest::newRow("NULL") << QVariant() << QStringList{"1=0", "3=1"} << QStringList{};
    // Text that is no number skips only that row. A log line names the code and the quoted value
    // between the stock start and end lines, and the run still ends normally.
    QTest::newRow("text: the row is skipped, the rest goes on")
        << QVariant("vela") << QStringList{"3=1"}
        << QStringList{"Synchronizacia: tovar s EAN kodom 11111111 ma neplatne mnozstvo \"vela\", riadok "
                       "vynechany"};
}

void TestOberonSync::quantitiesAsText()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, stock);
    QFETCH(QStringList, log);
    SyncHarness h;
    addCentralCards(h);
    // Making the quantity column VARCHAR lets the shop hand quantities over as text, so these rows
    // test how text is parsed.
    h.shop.setColumnType(QStringLiteral("SkladoveKarty00001"), QStringLiteral("MnozstvoZostatok"),
                         QStringLiteral("VARCHAR(20)"));
    h.addShopCard({QStringLiteral("11111111")}, stored);
    h.addShopCard({QStringLiteral("33333333")}, QStringLiteral("1"));

    QCOMPARE(h.failureOf(), QString());

    QCOMPARE(h.centralStock(), stock);
    QCOMPARE(h.localLogTexts(),
             (QStringList{kConnecting, kStockStart} + log + QStringList{kStockEnd, kSalesStart, kSalesEnd}));
    QCOMPARE(h.mark(kStockMark), h.movedMark());
}

void TestOberonSync::stockMarkAndShift_data()
{
    QTest::addColumn<QString>("mark"); // "yesterday" = a day before now
    QTest::addColumn<QString>("shift");
    QTest::addColumn<bool>("read");     // the card changed two days ago is read
    QTest::addColumn<QString>("wrong"); // the parameter a message names; "" = none

    QTest::newRow("no shift") << "yesterday"
                              << "0" << false << "";
    QTest::newRow("empty shift counts as 0") << "yesterday"
                                             << "" << false << "";
    // Worked case: with a mark of yesterday and a shift of 2, reading starts three days back, so
    // the card changed two days ago is read. With a shift of 0 it is not.
    QTest::newRow("shift of 2 days reads further back") << "yesterday"
                                                        << "2" << true << "";
    QTest::newRow("shift with blanks") << "yesterday"
                                       << " 2 " << true << "";
    // With no mark, every card is read, shift or not.
    QTest::newRow("no mark: every card") << ""
                                         << "0" << true << "";
    QTest::newRow("no mark, a shift: every card") << ""
                                                  << "3" << true << "";
    // The shift must be a whole number. Both "dva" and "1,5" fail with a message naming
    // KalkulaciaPosunDni.
    QTest::newRow("shift that is no number") << "yesterday"
                                             << "dva" << false << "KalkulaciaPosunDni";
    QTest::newRow("shift with a fraction") << "yesterday"
                                           << "1,5" << false << "KalkulaciaPosunDni";
    QTest::newRow("mark that is no date") << "vcera"
                                          << "0" << false << "KalkulaciaZasoby";
    // 30 February is no valid date, so the stock mark is refused even with a shift of 1.
    QTest::newRow("mark with an impossible date") << "2024-02-30 10:00:00"
                                                  << "1" << false << "KalkulaciaZasoby";
}

void TestOberonSync::stockMarkAndShift()
{
    QFETCH(QString, mark);
    QFETCH(QString, shift);
    QFETCH(bool, read);
    QFETCH(QString, wrong);
    SyncHarness h;
    addCentralCards(h);
    // One card changed two days before server time, which is earlier than a mark of yesterday.
    h.addShopCard({QStringLiteral("11111111")}, 5, h.serverNow.addDays(-2));
    if (mark == QLatin1String("yesterday"))
        mark = SyncHarness::text(h.serverNow.addDays(-1));
    h.setMark(kStockMark, mark);
    h.setMark(QStringLiteral("KalkulaciaPosunDni"), shift);
    // The sales mark is kept so the failure rows can show that it did not move either.
    const QString salesMark = h.mark(kSalesMark);

    const QString failure = h.failureOf();

    QCOMPARE(h.centralStock(), read ? QStringList{QStringLiteral("1=5")} : QStringList{});
    if (wrong.isEmpty()) {
        QCOMPARE(failure, QString());
        QCOMPARE(h.mark(kStockMark), h.movedMark());
        return;
    }
    // Named with its value; nothing read or written, neither mark moved.
    QVERIFY2(failure.contains(wrong) && failure.contains(u'"' + (wrong == kStockMark ? mark : shift) + u'"'),
             qPrintable(failure));
    QCOMPARE(h.mark(kStockMark), mark);
    QCOMPARE(h.mark(kSalesMark), salesMark);
    // The log stops after the stock start line: the failure comes before anything is read.
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart}));
}

void TestOberonSync::salesDays_data()
{
    QTest::addColumn<QString>("mark"); // "-N" = N days before now
    QTest::addColumn<QList<int>>("daysSent");
    QTest::addColumn<bool>("wrong");

    // With no mark, days 0 to 5 are sent: today and the five days before.
    QTest::newRow("no mark: five days and today") << "" << QList<int>{0, 1, 2, 3, 4, 5} << false;
    // A mark of today sends no day, and the mark still moves.
    QTest::newRow("same day: nothing") << "-0" << QList<int>{} << false;
    // A mark 3 days back sends days 0 to 3, which includes the mark's own day.
    QTest::newRow("3 days: from the mark's day") << "-3" << QList<int>{0, 1, 2, 3} << false;
    // The views hold today and the six days before.
    QTest::newRow("8 days: what the views hold") << "-8" << QList<int>{0, 1, 2, 3, 4, 5, 6} << false;
    // Here an impossible date is taken like a missing mark, unlike the stock mark, where it stops
    // the run.
    QTest::newRow("impossible date counts as 5")
        << "2024-02-30 10:00:00" << QList<int>{0, 1, 2, 3, 4, 5} << false;
    // A mark that is no date at all stops the run at the sales step.
    QTest::newRow("mark that is no date") << "vcera 10:00" << QList<int>{} << true;
}

void TestOberonSync::salesDays()
{
    QFETCH(QString, mark);
    QFETCH(QList<int>, daysSent);
    QFETCH(bool, wrong);
    SyncHarness h;
    addCentralCards(h);
    makeSalesViews(h);
    // The card changed 30 days back, well before the day-old stock mark makeSalesViews leaves.
    const int card = h.addShopCard({QStringLiteral("11111111")}, 1, h.serverNow.addDays(-30));
    // One bill a day, the quantity telling the day: 1 today, 2 yesterday, ...
    for (int daysAgo = 0; daysAgo <= 8; ++daysAgo)
        h.shop.addBill(QDateTime(h.serverNow.date().addDays(-daysAgo), QTime(0, 0, 1)),
                       {{card, daysAgo + 1}});
    // "-N" becomes a time N days before server now; "-0" becomes now itself.
    if (mark.startsWith(u'-'))
        mark = SyncHarness::text(h.serverNow.addDays(mark.toInt()));
    h.setMark(kSalesMark, mark);
    const QString stockMark = h.mark(kStockMark);

    const QString failure = h.failureOf();

    // Expected rows read "kodId:daysAgo=quantity", and each bill's quantity is daysAgo + 1. So
    // "-3" expects 1:0=1, 1:1=2, 1:2=3 and 1:3=4.
    QStringList sales;
    for (int daysAgo : daysSent)
        sales << QStringLiteral("1:%1=%2").arg(daysAgo).arg(daysAgo + 1);
    QCOMPARE(h.centralSales(), sales);
    if (wrong) {
        QVERIFY2(failure.contains(QStringLiteral("KalkulaciaPredaje")) && failure.contains(mark),
                 qPrintable(failure));
        // The run ends at the sales step: the stock pass and its mark are done.
        QVERIFY(stockMark != h.movedMark());
        // The inequality just above keeps this compare meaningful: the stock mark held another
        // value before the run.
        QCOMPARE(h.mark(kStockMark), h.movedMark());
        QCOMPARE(h.mark(kSalesMark), mark);
        // The last three log lines show a sales start with no sales end.
        QCOMPARE(h.localLogTexts().mid(h.localLogTexts().size() - 3),
                 (QStringList{kStockStart, kStockEnd, kSalesStart}));
        return;
    }
    QCOMPARE(failure, QString());
    // The mark moves also when nothing was sent.
    QCOMPARE(h.mark(kSalesMark), h.movedMark());
}

void TestOberonSync::firstRunMakesTheViews()
{
    SyncHarness h;
    addCentralCards(h);
    const int card = h.addShopCard({QStringLiteral("11111111")}, 4);
    // A bill from one minute before server time, on today's date.
    h.shop.addBill(h.serverNow.addSecs(-60), {{card, 2}});
    // The shop has no views before this run.
    QVERIFY(h.shopViews().isEmpty());

    QCOMPARE(h.failureOf(), QString());

    // Views made, no sales read in this run, the stock sent, both marks moved.
    QCOMPARE(h.shopViews(), (QStringList{QStringLiteral("zef_predaje"), QStringLiteral("zef_predaje_sum")}));
    QVERIFY(h.centralSales().isEmpty());
    QCOMPARE(h.centralStock(), QStringList{QStringLiteral("1=4")});
    QCOMPARE(h.mark(kSalesMark), h.movedMark());
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart, kSalesEnd}));

    // The next day's run sends every day from the mark's day on.
    h.setMark(kSalesMark, SyncHarness::text(h.serverNow.addDays(-1)));
    QCOMPARE(h.failureOf(), QString());
    // Only today is sent: the bill's 2 pieces of card 1.
    QCOMPARE(h.centralSales(), QStringList{QStringLiteral("1:0=2")});
}

// The marks move by the statements the schema test proves, not by a text
// of their own beside them.
void TestOberonSync::marksMovedByTheCheckedStatements()
{
    SyncHarness h;
    addCentralCards(h);
    makeSalesViews(h);
    // A shared list, so the test still reads what the lambda copy inside the wrapper appends.
    auto sent = std::make_shared<QStringList>();
    // Every statement sent to the central database passes through this recorder.
    h.db().setDriverWrapper(CentralStatementHook::wrapper([sent](const QString &sql) { *sent << sql; }));

    QCOMPARE(h.failureOf(), QString());

    // Exactly two statements contain "update ini": the checked stock-mark statement, then the
    // sales-mark one, with no other ini update.
    QCOMPARE(sent->filter(QStringLiteral("update ini")),
             (QStringList{calcstatements::kMoveStockMark, calcstatements::kMoveSalesMark}));
    QCOMPARE(h.mark(kStockMark), h.movedMark());
    QCOMPARE(h.mark(kSalesMark), h.movedMark());
}

void TestOberonSync::salesViewsFailingOtherwiseKeepTheMark()
{
    // Only a missing view means a shop that never synchronised: views that
    // exist but fail (here a table they read is gone, MySQL 1356) are an
    // error, the sales mark stays and nothing is rebuilt over them.
    SyncHarness h;
    addCentralCards(h);
    makeSalesViews(h);
    // The views still exist, but reading them now fails because a table under them is gone.
    h.shop.exec(QStringLiteral("drop table stock_cashregister_bill_items_001"));
    h.addShopCard({QStringLiteral("11111111")}, 4);
    const QString salesMark = h.mark(kSalesMark);

    const QString failure = h.failureOf();

    // There is a failure, but it is not the lost-connection kind, and it does not contain the shop
    // password.
    QVERIFY2(!failure.isEmpty() && !failure.startsWith(kLost), qPrintable(failure));
    QVERIFY2(!failure.contains(h.shop.login().password), qPrintable(failure));
    QCOMPARE(h.mark(kSalesMark), salesMark);
    // The stock pass before the failing sales step finished and moved its mark.
    QCOMPARE(h.mark(kStockMark), h.movedMark());
    QCOMPARE(h.centralStock(), QStringList{QStringLiteral("1=4")});
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart}));
}

void TestOberonSync::wrongParameters_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // Any character other than a digit in the warehouse number is refused, and the message repeats
    // the value.
    QTest::newRow("warehouse with letters")
        << "ExternalDB_Sklad"
        << "0001a" << QStringLiteral("Číslo skladu (ExternalDB_Sklad) môže obsahovať iba číslice: 0001a");
    // The whole text, statement included, is refused. The table test below shows the statement was
    // not carried out on the shop.
    QTest::newRow("warehouse with a statement")
        << "ExternalDB_Sklad"
        << "1 where 1=1; drop table SkladMain"
        << QStringLiteral(
               "Číslo skladu (ExternalDB_Sklad) môže obsahovať iba číslice: 1 where 1=1; drop table "
               "SkladMain");
}

void TestOberonSync::wrongParameters()
{
    QFETCH(QString, parameter);
    QFETCH(QString, value);
    QFETCH(QString, message);
    SyncHarness h;
    addCentralCards(h);
    h.addShopCard({QStringLiteral("11111111")}, 4);
    h.fx.setIni(parameter, value, SyncHarness::kPartner);
    const QString stockMark = h.mark(kStockMark);
    const QString salesMark = h.mark(kSalesMark);

    QCOMPARE(h.failureOf(), message);

    QVERIFY(h.centralStock().isEmpty());
    QCOMPARE(h.mark(kStockMark), stockMark);
    QCOMPARE(h.mark(kSalesMark), salesMark);
    // The shop still has the table the refused value tried to drop.
    QCOMPARE(h.shop.tables().contains(QStringLiteral("skladmain")), true);
}

// The sales mark is read at the sales step: one that is no date ends the
// run there, after the stock pass and its mark.
void TestOberonSync::badSalesMarkEndsAtTheSalesStep()
{
    SyncHarness h;
    addCentralCards(h);
    h.addShopCard({QStringLiteral("11111111")}, 4);
    h.setMark(kSalesMark, QStringLiteral("x"));

    // The exact message names the parameter and repeats its value in quotes.
    QCOMPARE(h.failureOf(),
             QStringLiteral("Synchronizácia predajov sa nespustila: parameter KalkulaciaPredaje má hodnotu "
                            "\"x\", ktorá nie je dátum v tvare RRRR-MM-DD hh:mm:ss."));

    QCOMPARE(h.centralStock(), QStringList{QStringLiteral("1=4")});
    QCOMPARE(h.mark(kStockMark), h.movedMark());
    QCOMPARE(h.mark(kSalesMark), QStringLiteral("x"));
    QVERIFY(h.centralSales().isEmpty());
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart}));
}

void TestOberonSync::unreachableShop()
{
    SyncHarness h;
    addCentralCards(h);
    // A wrong password makes the connect step fail.
    h.fx.setIni(QStringLiteral("ExternalDB_Password"), QStringLiteral("zle-heslo-123"),
                SyncHarness::kPartner);
    const QString stockMark = h.mark(kStockMark);

    // The failed connect still counts as a normal end, with an empty failure text.
    QCOMPARE(h.failureOf(), QString());

    // The connect routine said why; the branch ends there as a normal end.
    QCOMPARE(h.dialogs.texts(QStringLiteral("inform")).size(), 1);
    QVERIFY(h.centralStock().isEmpty());
    QCOMPARE(h.mark(kStockMark), stockMark);
    QCOMPARE(h.localLogTexts(), QStringList{kConnecting});
    QCOMPARE(h.feedback.status[0], QString());
    // The wrong password must appear in no dialog and no log line.
    for (const QString &text : h.dialogs.shown + h.localLogTexts())
        QVERIFY2(!text.contains(QStringLiteral("zle-heslo-123")), qPrintable(text));
}

void TestOberonSync::warehouseWithoutCardTable()
{
    // A warehouse number the shop does not have: the driver's words, no
    // password, nothing written, the marks where they were.
    SyncHarness h;
    addCentralCards(h);
    h.addShopCard({QStringLiteral("11111111")}, 4);
    // Warehouse 00002 has no card table in the shop, so the failure names skladovekarty00002, in
    // whatever letter case the driver uses.
    h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("00002"), SyncHarness::kPartner);
    const QString stockMark = h.mark(kStockMark);
    const QString salesMark = h.mark(kSalesMark);

    const QString failure = h.failureOf();

    QVERIFY2(failure.contains(QStringLiteral("skladovekarty00002"), Qt::CaseInsensitive) &&
                 !failure.startsWith(kLost),
             qPrintable(failure));
    QVERIFY2(!failure.contains(h.shop.login().password), qPrintable(failure));
    QVERIFY(h.centralStock().isEmpty());
    QCOMPARE(h.mark(kStockMark), stockMark);
    QCOMPARE(h.mark(kSalesMark), salesMark);
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart}));
}

void TestOberonSync::stop_data()
{
    // The two ways a person can stop the run: the feedback's cancel, or the return button's flag
    // in the run state.
    QTest::addColumn<bool>("byTheRunState");

    QTest::newRow("the feedback's cancel") << false;
    QTest::newRow("the return button's flag") << true;
}

void TestOberonSync::stop()
{
    QFETCH(bool, byTheRunState);
    SyncHarness h;
    addCentralCards(h);
    // Five one-code cards with ids 11 to 15 and codes 10000011 to 10000015, each holding a
    // quantity equal to its id.
    for (int kodId = 11; kodId <= 15; ++kodId) {
        h.addCentralCard(kodId, QStringLiteral("100000%1").arg(kodId));
        h.addShopCard({QStringLiteral("100000%1").arg(kodId)}, kodId);
    }
    // Three two-code cards. Cards 1 and 3 are on both the first and the third, with quantities 1
    // and 3.
    h.addShopCard({QStringLiteral("11111111"), QStringLiteral("33333333")}, 1);
    h.addShopCard({QStringLiteral("2222222222222"), QStringLiteral("4444444444444")}, 2);
    h.addShopCard({QStringLiteral("11111111"), QStringLiteral("33333333")}, 3);
    const QString stockMark = h.mark(kStockMark);
    const QString salesMark = h.mark(kSalesMark);
    // The person leaves the page while the second two-code card is shown.
    h.feedback.onStep = [&] {
        // The status of the second of the three two-code cards; the stop is asked for there.
        if (h.feedback.status[0].startsWith(
                QStringLiteral("(2/3) Akt. zásobu tovaru s EAN kódom 2222222222222"))) {
            if (byTheRunState)
                h.state.SynchronizaciaUkoncenie_KliknutieNaZatvor = true;
            else
                h.feedback.cancel();
        }
    };

    // Batches of 4 rows: the first four one-code cards are committed, the
    // fifth and the first two-code card are still open when the stop comes.
    QCOMPARE(h.failureOf({4, 0}), QString());

    // Only the first batch of four is stored. Card 15 and the first two-code card were in the open
    // batch and are not.
    QCOMPARE(h.centralStock(), (QStringList{"11=11", "12=12", "13=13", "14=14"}));
    // Neither mark moved, so the next run reads the same cards again.
    QCOMPARE(h.mark(kStockMark), stockMark);
    QCOMPARE(h.mark(kSalesMark), salesMark);
    QCOMPARE(h.localLogTexts(), (QStringList{kConnecting, kStockStart}));
    // A stop shows no dialog.
    QVERIFY(h.dialogs.shown.isEmpty());
    // The status stays as it was: the page is gone already.
    QVERIFY(h.feedback.status[0].startsWith(QStringLiteral("(2/3)")));

    // The next run starts from the old mark and sends it all.
    h.feedback.onStep = nullptr;
    // Without a stop, the second run stores all the cards.
    QCOMPARE(h.failureOf({4, 0}), QString());
    // Cards 1 and 3 end with 3, the quantity of the later of the two cards that carry them.
    QCOMPARE(h.centralStock(),
             (QStringList{"1=3", "2=2", "3=3", "4=2", "11=11", "12=12", "13=13", "14=14", "15=15"}));
    QCOMPARE(h.mark(kStockMark), h.movedMark());
}

void TestOberonSync::stopAskedBeforeTheRunIsForgotten()
{
    SyncHarness h;
    addCentralCards(h);
    h.addShopCard({QStringLiteral("11111111")}, 6);
    // Both stop requests are set before the run starts.
    h.state.SynchronizaciaUkoncenie_KliknutieNaZatvor = true;
    h.feedback.cancel();

    QCOMPARE(h.failureOf(), QString());

    // The run still does all its work.
    QCOMPARE(h.centralStock(), QStringList{QStringLiteral("1=6")});
    QCOMPARE(h.mark(kSalesMark), h.movedMark());
    // The flag is cleared after the run.
    QVERIFY(!h.state.SynchronizaciaUkoncenie_KliknutieNaZatvor);
}

void TestOberonSync::lostConnection_data()
{
    QTest::addColumn<QString>("shownWhenKilled");
    QTest::addColumn<QStringList>("stockAfter");
    QTest::addColumn<QStringList>("salesAfter");
    QTest::addColumn<bool>("stockMarkMoved");
    QTest::addColumn<bool>("salesMarkMoved");
    QTest::addColumn<QStringList>("log");

    // The rows of a pass are all on the client once its statement ran: a
    // connection lost while they are worked through shows at the next
    // statement. Batches of 2 rows.
    QTest::newRow("in the one-code pass, row 2: the stock phase fails")
        << "(2/3) Akt. zásobu" << QStringList{"1=1", "2=2"} << QStringList{} << false << false
        << QStringList{kConnecting, kStockStart};
    // The kill comes during the two-code pass. The stock phase still finishes and moves its mark,
    // and the failure shows at the sales phase.
    QTest::newRow("in the two-code pass: the sales phase fails")
        << "(1/1) Akt. zásobu" << QStringList{"1=1", "2=2", "4=5", "5=5", "6=3"} << QStringList{} << true
        << false << QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart};
    // Killed during the sales pass, whose rows had all arrived, so the run ends normally and both
    // marks move.
    QTest::newRow("in the sales pass: its rows had all arrived")
        << "(1/2) Akt. predaj" << QStringList{"1=1", "2=2", "4=5", "5=5", "6=3"}
        << QStringList{"1:0=7", "2:0=8"} << true << true
        << QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart, kSalesEnd};
}

void TestOberonSync::lostConnection()
{
    QFETCH(QString, shownWhenKilled);
    QFETCH(QStringList, stockAfter);
    QFETCH(QStringList, salesAfter);
    QFETCH(bool, stockMarkMoved);
    QFETCH(bool, salesMarkMoved);
    QFETCH(QStringList, log);
    SyncHarness h;
    addCentralCards(h);
    makeSalesViews(h);
    // Three one-code cards (ids 1, 2 and 6) and one card carrying codes 4 and 5.
    const int first = h.addShopCard({QStringLiteral("11111111")}, 1);
    const int second = h.addShopCard({QStringLiteral("2222222222222")}, 2);
    h.addShopCard({QStringLiteral("666666666666")}, 3);
    h.addShopCard({QStringLiteral("4444444444444"), QStringLiteral("5555555555555")}, 5);
    // One bill: 7 of card 1 and 8 of card 2, giving the sales "1:0=7" and "2:0=8".
    h.shop.addBill(h.serverNow.addSecs(-60), {{first, 7}, {second, 8}});
    h.setMark(kSalesMark, SyncHarness::text(h.serverNow.addDays(-1)));
    const QString stockMark = h.mark(kStockMark);
    const QString salesMark = h.mark(kSalesMark);
    bool killed = false;
    // The connection is killed only once, at the first status that starts with the row's prefix.
    h.feedback.onStep = [&] {
        if (killed || !h.feedback.status[0].startsWith(shownWhenKilled))
            return;
        killed = true;
        h.shop.exec(QStringLiteral("kill connection %1").arg(connectionUnderTest(h)));
    };

    const QString failure = h.failureOf({2, 0});

    QVERIFY(killed);
    // Only the row in which the sales mark moves ends without a failure.
    const bool fails = !salesMarkMoved;
    if (fails) {
        // The failure is kLost, a newline, then the driver's own text.
        QVERIFY2(failure.startsWith(kLost + u'\n'), qPrintable(failure));
        QVERIFY2(failure.size() > kLost.size() + 1, "the driver's words follow");
        QVERIFY2(!failure.contains(h.shop.login().password), qPrintable(failure));
    } else {
        QCOMPARE(failure, QString());
    }
    QCOMPARE(h.centralStock(), stockAfter);
    QCOMPARE(h.centralSales(), salesAfter);
    QCOMPARE(h.mark(kStockMark), stockMarkMoved ? h.movedMark() : stockMark);
    QCOMPARE(h.mark(kSalesMark), salesMarkMoved ? h.movedMark() : salesMark);
    QCOMPARE(h.localLogTexts(), log);

    // The next run completes what was left: nothing lost, nothing counted twice.
    h.feedback.onStep = nullptr;
    QCOMPARE(h.failureOf({2, 0}), QString());
    // The second run, without a kill, leaves each card and sale exactly once.
    QCOMPARE(h.centralStock(), (QStringList{"1=1", "2=2", "4=5", "5=5", "6=3"}));
    QCOMPARE(h.centralSales(), (QStringList{"1:0=7", "2:0=8"}));
    QCOMPARE(h.mark(kSalesMark), h.movedMark());
}

void TestOberonSync::failingCentralWrite_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QStringList>("stockAfter");
    QTest::addColumn<QStringList>("salesAfter");
    QTest::addColumn<bool>("stockMarkMoved");
    QTest::addColumn<QStringList>("log");

    // Batches of 2 rows; the third one-code card cannot be stored.
    QTest::newRow("stock of the third card")
        << "BEFORE INSERT ON zasoby WHEN NEW.kod_id = 6" << QStringList{"1=1", "2=2"} << QStringList{}
        << false << QStringList{kConnecting, kStockStart};
    // The sales of cards 1 and 2 share one batch, so when card 2's write fails, neither sale is
    // stored.
    QTest::newRow("sales of the second card")
        << "BEFORE INSERT ON predaje WHEN NEW.kod_id = 2" << QStringList{"1=1", "2=2", "4=5", "5=5", "6=3"}
        << QStringList{} << true << QStringList{kConnecting, kStockStart, kStockEnd, kSalesStart};
}

void TestOberonSync::failingCentralWrite()
{
    QFETCH(QString, trigger);
    QFETCH(QStringList, stockAfter);
    QFETCH(QStringList, salesAfter);
    QFETCH(bool, stockMarkMoved);
    QFETCH(QStringList, log);
    SyncHarness h;
    addCentralCards(h);
    makeSalesViews(h);
    const int first = h.addShopCard({QStringLiteral("11111111")}, 1);
    const int second = h.addShopCard({QStringLiteral("2222222222222")}, 2);
    h.addShopCard({QStringLiteral("666666666666")}, 3);
    h.addShopCard({QStringLiteral("4444444444444"), QStringLiteral("5555555555555")}, 5);
    h.shop.addBill(h.serverNow.addSecs(-60), {{first, 7}, {second, 8}});
    h.setMark(kSalesMark, SyncHarness::text(h.serverNow.addDays(-1)));
    const QString stockMark = h.mark(kStockMark);
    const QString salesMark = h.mark(kSalesMark);
    // A trigger on the embedded central database aborts the matching insert with this text.
    h.fx.execNative(QStringLiteral("CREATE TRIGGER zlyhanie ") + trigger +
                    QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'ORA-20001: zapis zlyhal'); END"));

    const QString failure = h.failureOf({2, 0});

    // The central database's own error text reaches the failure.
    QVERIFY2(failure.contains(QStringLiteral("ORA-20001: zapis zlyhal")), qPrintable(failure));
    QCOMPARE(h.centralStock(), stockAfter);
    QCOMPARE(h.centralSales(), salesAfter);
    QCOMPARE(h.mark(kStockMark), stockMarkMoved ? h.movedMark() : stockMark);
    // The sales mark does not move in either row.
    QCOMPARE(h.mark(kSalesMark), salesMark);
    QCOMPARE(h.localLogTexts(), log);
}

// The sync runs without widgets, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestOberonSync)
#include "tst_oberonsync.moc"
