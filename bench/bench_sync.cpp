// The stock and sales synchronisation on a real MariaDB server: 50,000
// changed Oberon cards (40,000 with one barcode, 10,000 with two) and 50,000
// sales rows (10,000 barcodes on 5 days) into the 100000-card demo central
// database, partner 12345.
//
// BM_Sync is External_DB_Update_Udajov as the job runs it (committed batches,
// bound statements through the central statement layer). BM_RawReadsAndWrites
// does the same reads and the same central calls by hand, on the bare
// connections, in one transaction: the floor the synchronisation is measured
// against. Both report rows per second; the summary line gives the ratio of
// the medians.
//
// BM_Sync also reports its central round trips and its time at 20 ms a
// round trip (BenchRoundTrips.h).
//
// The MariaDB server: the one named by ZEF_TEST_MARIADB (a connection.ini of
// tests/support/mariadb-fixture.sh), else one started here in a temporary
// folder with that script and stopped at the end.

#include "BenchMariaDb.h"
#include "BenchRoundTrips.h"
#include "BenchServices.h"
#include "calc/StockSalesSync.h"
#include "centraldb/embedded/DemoData.h"
#include "platform/Feedback.h"
#include "support/MariaDbServer.h"
#include "support/OberonDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zef;

namespace {

// Times the stock and sales synchronisation from an Oberon shop on MariaDB into the demo central
// database, against a hand-written floor. Bench opens the 100,000-card demo database and fills the
// shop with changed cards and five days of receipts. It writes the shop's login and marks into the
// partner's ini, then runs one synchronisation so that the shop's sales views exist before any
// timing. BM_Sync resets the marks and times External_DB_Update_Udajov. BM_RawReadsAndWrites times
// rawReadsAndWrites, which issues the same reads and the same central functions on bare
// connections. main runs both and prints the ratio of their medians.
constexpr int kCards = 100000;
constexpr int kOneCodeCards = 40000;
constexpr int kTwoCodeCards = 10000;
constexpr int kSoldCodes = 10000;
constexpr int kSalesDays = 5;
// 40,000 + 10,000 + 10,000×5 = 100,000; a two-code card counts as one row even though it feeds two
// barcodes.
constexpr int kRows = kOneCodeCards + kTwoCodeCards + kSoldCodes * kSalesDays;
constexpr int kRepetitions = 5;
const QString kPartner = QStringLiteral("12345");
// Rows of a bulk insert into the shop's tables: a thousand a statement.
constexpr int kRowsPerInsert = 1000;

// For example, noon on the first of March 2024 becomes 2024-03-01 12:00:00.
QString ts(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct Bench {
    OwnMariaDb server;
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    std::unique_ptr<test::OberonDatabase> shop;
    std::unique_ptr<benchsupport::CentralRoundTrips> trips;
    QDateTime now;
    std::vector<double> syncSeconds, rawSeconds;

    Bench()
    {
        embedded::DemoOptions options;
        options.cards = kCards;
        db = benchsupport::openDemoDatabase(dir.path(), clock, options);
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        run->state.splitIdentifier(QString::fromLatin1(embedded::kDemoIdentifier));

        shop = std::make_unique<test::OberonDatabase>();
        // Taken once: the card timestamps, the receipt dates and the marks all count from this
        // same moment.
        now = test::MariaDbServer::now();
        fillShop();
        const ShopLogin login = shop->login();
        setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"));
        setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
        setIni(QStringLiteral("ExternalDB_IP"), login.host);
        setIni(QStringLiteral("ExternalDB_Port"), login.port);
        setIni(QStringLiteral("ExternalDB_Database"), login.database);
        setIni(QStringLiteral("ExternalDB_User"), login.user);
        setIni(QStringLiteral("ExternalDB_Password"), login.password);
        setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("00001"));
        setIni(QStringLiteral("KalkulaciaPosunDni"), QStringLiteral("0"));
        // A first run makes the shop's sales views.
        resetMarks();
        SilentFeedback feedback;
        External_DB_Update_Udajov(run->services, feedback);
        // Made after the first synchronisation, so that run happens before the counter exists.
        trips = std::make_unique<benchsupport::CentralRoundTrips>(*db);
    }

    void setIni(const QString &name, const QString &value)
    {
        // Unlike the shop login in ini_default, these rows are written per partner.
        const QVariantMap binds{
            {QStringLiteral("n"), name}, {QStringLiteral("v"), value}, {QStringLiteral("p"), kPartner}};
        db->exec(QStringLiteral("delete from ini where ini=:n and partner=:p"), binds);
        db->exec(QStringLiteral("insert into ini (ini, val, partner) values (:n, :v, :p)"), binds);
    }

    // Every card changed since the stock mark; the sales mark five days old.
    void resetMarks()
    {
        // The cards are stamped an hour before now, which is later than this mark, so every card
        // counts as changed on each run.
        setIni(QStringLiteral("KalkulaciaZasoby"), ts(now.addDays(-1)));
        setIni(QStringLiteral("KalkulaciaPredaje"), ts(now.addDays(-kSalesDays)));
    }

    void fillShop()
    {
        const SqlRows codes = db->query(
            QStringLiteral("select ean from ciarove_kody where bal=1 and length(ean)=13 order by kod_id"));
        // 40,000 one-code cards plus two codes for each of 10,000 cards need 60,000 distinct
        // barcodes.
        if (codes.count() < kOneCodeCards + 2 * kTwoCodeCards)
            qFatal("the demo database has too few barcodes");
        const QString changed = ts(now.addSecs(-3600));
        {
            BulkInsert cards(*shop,
                             QStringLiteral("insert into SkladoveKarty00001 (idnum, id, EAN, Nazov, "
                                            "MnozstvoZostatok, DateTime_LastUpdate_Amount) values "),
                             kRowsPerInsert);
            int row = 0;
            // Rows 0 to 39,999 of the barcode list; the stock is i modulo 50, for example 20 for
            // i=120.
            for (int i = 1; i <= kOneCodeCards; ++i, ++row)
                cards.add(QStringLiteral("%1,%1,'|%2|','Tovar',%3,'%4'")
                              .arg(i)
                              .arg(codes.text(row, 0))
                              .arg(i % 50)
                              .arg(changed));
            // Each card takes the next two barcodes and stores them as |a||b|; the stock is i
            // modulo 20 plus a half, for example 1.5 for i=40,001.
            for (int i = kOneCodeCards + 1; i <= kOneCodeCards + kTwoCodeCards; ++i, row += 2)
                cards.add(QStringLiteral("%1,%1,'|%2||%3|','Tovar',%4.5,'%5'")
                              .arg(i)
                              .arg(codes.text(row, 0), codes.text(row + 1, 0))
                              .arg(i % 20)
                              .arg(changed));
        }
        BulkInsert headers(*shop,
                           QStringLiteral("insert into stock_cashregister_bill_headers_001 (IDNum, "
                                          "DateTime_Bill) values "),
                           kRowsPerInsert);
        // Bill day+1 is dated one second past midnight, day days back; day 0 is today.
        for (int day = 0; day < kSalesDays; ++day)
            headers.add(QStringLiteral("%1,'%2'").arg(day + 1).arg(
                ts(QDateTime(now.date().addDays(-day), QTime(0, 0, 1)))));
        headers.flush();
        BulkInsert items(*shop,
                         QStringLiteral("insert into stock_cashregister_bill_items_001 (IDNum_Bill, "
                                        "StockCard_IDNum, Amount_Unit) values "),
                         kRowsPerInsert);
        for (int day = 0; day < kSalesDays; ++day) {
            // Every bill sells cards 1 to 10,000, which are all one-code cards; the amount is 1 +
            // (card + day) modulo 4, for example 2 for card 3 on day 2.
            for (int card = 1; card <= kSoldCodes; ++card)
                items.add(QStringLiteral("%1,%2,%3").arg(day + 1).arg(card).arg(1 + (card + day) % 4));
        }
    }

    // The same reads and central calls by hand, in one transaction.
    void rawReadsAndWrites()
    {
        // Opens and closes its own named connection on each call, so no state carries over between
        // repetitions.
        const ShopLogin login = shop->login();
        const QString name = QStringLiteral("bench-raw-shop");
        {
            QSqlDatabase mysql = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
            // Numbers arrive as strings with full precision rather than being rounded to double by
            // the driver.
            mysql.setNumericalPrecisionPolicy(QSql::HighPrecision);
            mysql.setHostName(login.host);
            mysql.setPort(login.port.toInt());
            mysql.setDatabaseName(login.database);
            mysql.setUserName(login.user);
            mysql.setPassword(login.password);
            if (!mysql.open())
                qFatal("raw: %s", qPrintable(mysql.lastError().text()));

            QSqlDatabase central = db->connection();
            // Every central write of the call sits in this one transaction, committed after the
            // sales loop.
            QSqlQuery control(central);
            control.exec(QStringLiteral("BEGIN IMMEDIATE"));
            QSqlQuery lookup(central), setZasoba(central), setPredaj(central);
            lookup.prepare(QStringLiteral("SELECT kod_id FROM ciarove_kody WHERE ean = ?"));
            setZasoba.prepare(QStringLiteral("SELECT \"zef.setzasoba\"(?, ?, ?)"));
            setPredaj.prepare(QStringLiteral("SELECT \"zef.setpredaj\"(?, ?, ?, ?)"));
            // Returns a null QVariant when the barcode is unknown; finish releases the result so
            // the prepared lookup can be run again.
            auto kodId = [&](const QString &ean) {
                lookup.bindValue(0, ean);
                lookup.exec();
                const QVariant id = lookup.next() ? lookup.value(0) : QVariant();
                lookup.finish();
                return id;
            };
            auto stock = [&](const QString &ean, const QVariant &quantity) {
                const QVariant id = kodId(ean);
                if (id.isNull())
                    return;
                setZasoba.bindValue(0, kPartner.toLongLong());
                setZasoba.bindValue(1, id);
                setZasoba.bindValue(2, quantity.toDouble());
                setZasoba.exec();
                setZasoba.finish();
            };
            // The same moment as the stock mark in resetMarks, but fixed here, and no mark is
            // written back.
            const QString mark = ts(now.addDays(-1));
            QSqlQuery one(mysql);
            one.setForwardOnly(true);
            // A single 13-digit code in pipes is 15 characters long; the substring drops the first
            // and last pipe.
            one.exec(
                QStringLiteral("select substring(ean,2,length(ean)-2) as external_ean,MnozstvoZostatok as "
                               "external_zasoba from skladovekarty00001 where length(ean) in "
                               "(10,11,12,13,14,15) and DateTime_LastUpdate_Amount>'") +
                mark + u'\'');
            while (one.next())
                stock(one.value(0).toString(), one.value(1));
            QSqlQuery two(mysql);
            two.setForwardOnly(true);
            // Two 13-digit codes make |a||b|, 30 characters. The || is at position 15, so the
            // first code is substring(ean,2,13); the second starts at 17 and runs up to the pipe
            // at 30, also 13 characters.
            two.exec(
                QStringLiteral("select substring(ean,2,(Locate('||',ean)-2)) as external_ean1,substring(ean,"
                               "(Locate('||',ean)+2),((Locate('|',ean,(Locate('||',ean)+2)))-(Locate('||',"
                               "ean)+2))) as external_ean2,MnozstvoZostatok as external_zasoba from "
                               "SkladoveKarty00001 where length(ean) in (20,30) and "
                               "DateTime_LastUpdate_Amount>'") +
                mark + u'\'');
            // Both barcodes of a card receive the same stock quantity.
            while (two.next()) {
                stock(two.value(0).toString(), two.value(2));
                stock(two.value(1).toString(), two.value(2));
            }
            QSqlQuery sales(mysql);
            sales.setForwardOnly(true);
            // Reads the sum view that the first synchronisation in the constructor created,
            // limited to the last kSalesDays days.
            sales.exec(
                QStringLiteral("select datum as external_datum,ean as external_ean,pocet as external_pocet "
                               "from zef_predaje_sum where datum>=date_sub(curdate(),interval %1 DAY)")
                    .arg(kSalesDays));
            while (sales.next()) {
                const QVariant id = kodId(sales.value(1).toString());
                if (id.isNull())
                    continue;
                setPredaj.bindValue(0, kPartner.toLongLong());
                // The sale date is bound as text at midnight of its day.
                setPredaj.bindValue(1,
                                    sales.value(0).toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
                setPredaj.bindValue(2, id);
                setPredaj.bindValue(3, sales.value(2).toDouble());
                setPredaj.exec();
                setPredaj.finish();
            }
            control.exec(QStringLiteral("COMMIT"));
            mysql.close();
        }
        // Runs after the block has destroyed mysql, so no handle to the connection is left when it
        // is removed.
        QSqlDatabase::removeDatabase(name);
    }
};

// Made in main() and gone before the application object: its connections
// and the benchmark's own server end while Qt still runs.
std::unique_ptr<Bench> g_bench;

Bench &bench()
{
    return *g_bench;
}

using benchsupport::median;

void BM_Sync(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        // Moves the marks back again, since the previous run advanced them, so every repetition
        // processes all 100,000 rows.
        b.resetMarks();
        SilentFeedback feedback;
        QElapsedTimer timer;
        // The counter is started before the timer, so its own start is not included in the time.
        b.trips->start();
        timer.start();
        External_DB_Update_Udajov(b.run->services, feedback);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        b.syncSeconds.push_back(seconds);
        // For example, 100,000 rows in 2 s gives 50,000 rows per second.
        state.counters["rows_per_s"] = kRows / seconds;
        b.trips->report(state, seconds);
    }
}

void BM_RawReadsAndWrites(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        b.rawReadsAndWrites();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        b.rawSeconds.push_back(seconds);
        state.counters["rows_per_s"] = kRows / seconds;
    }
}

void configure(benchmark::internal::Benchmark *b)
{
    // Each repetition is a single timed run; five repetitions are reported only as aggregates, in
    // milliseconds.
    b->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_Sync)->Apply(configure);
BENCHMARK(BM_RawReadsAndWrites)->Apply(configure);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        // Made after Initialize, so the command line is parsed before the slow setup of the data.
        g_bench = std::make_unique<Bench>(); // the data is made before any timing
        Bench &b = bench();
        benchmark::RunSpecifiedBenchmarks();
        const double sync = median(b.syncSeconds);
        const double raw = median(b.rawSeconds);
        // The ratio is printed only when both medians are positive, which also avoids dividing by
        // zero.
        if (sync > 0 && raw > 0)
            printf("\n%d rows: synchronisation %.0f rows/s, raw %.0f rows/s, ratio %.2f\n", kRows,
                   kRows / sync, kRows / raw, sync / raw);
        // Ends the connections and the server before Shutdown and before the application object
        // goes.
        g_bench.reset();
    }
    benchmark::Shutdown();
    return 0;
}
