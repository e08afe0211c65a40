// The thirty-day minimum prices (overview job type "7") on a real MariaDB
// server: 50,000 cards in a promotion that has not ended, each with 30 days
// of book-3 sales before the promotion began (1.5 million movements) and 10
// movements of other books, 10,000 cards outside any promotion. Timed from
// the deletion of the expired rules to the finished report with its audit
// trail; the split tells the time until the progress display opens (the
// deletions, the views and the card list), until the first card (the
// report's head, the reference rule and the per-day sales), and the cards
// themselves (report blocks, the batched card updates and the commit).
//
// The MariaDB server: the one named by ZEF_TEST_MARIADB (a connection.ini of
// tests/support/mariadb-fixture.sh), else one started here in a temporary
// folder with that script and stopped at the end.

#include "BenchMariaDb.h"
#include "BenchServices.h"
#include "centraldb/CentralDb.h"
#include "exports/ExportEngine.h"
#include "platform/Feedback.h"
#include "support/MariaDbServer.h"
#include "support/OberonDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zef;

namespace {

// ZEF_BENCH_CARDS sets another number of promoted cards (a fifth as many
// others), for a quick look.
const int kPromotedCards =
    qEnvironmentVariableIsSet("ZEF_BENCH_CARDS") ? qEnvironmentVariableIntValue("ZEF_BENCH_CARDS") : 50000;
const int kOtherCards = kPromotedCards / 5;
constexpr int kSalesDays = 30;
constexpr int kOtherBookMovements = 10;
constexpr int kRepetitions = 3;
const QString kPartner = QStringLiteral("12345");
// Rows of a bulk insert into the shop's tables: two thousand a statement.
constexpr int kRowsPerInsert = 2000;

// Marks the moments the job shows its progress display and its first card.
class TimedFeedback : public Feedback {
public:
    explicit TimedFeedback(QElapsedTimer &timer) : m_timer(timer) {}
    void begin() override { shown = m_timer.nsecsElapsed(); }
    void end() override { closed = m_timer.nsecsElapsed(); }
    void setTitle(const QString &, const QString &) override {}
    void setStatus(int, const QString &) override {}
    void setRange(int, int) override {}
    void step(int position) override
    {
        if (position == 1)
            firstCard = m_timer.nsecsElapsed();
    }
    qint64 shown = 0, firstCard = 0, closed = 0;

private:
    QElapsedTimer &m_timer;
};

struct Bench {
    OwnMariaDb server;
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    std::unique_ptr<test::OberonDatabase> shop;
    std::vector<double> total, untilList, untilFirstCard, cards;
    qint64 reportBytes = 0;

    Bench()
    {
        CentralDbConfig config;
        config.driver = QStringLiteral("embedded");
        config.databaseFile = dir.filePath(QStringLiteral("central.db"));
        db = std::make_unique<CentralDb>(config, clock);
        db->open();
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        run->state.Partner = kPartner;
        shop = std::make_unique<test::OberonDatabase>();
        fillShop();
        const ShopLogin login = shop->login();
        setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
        setIni(QStringLiteral("ExternalDB_IP"), login.host);
        setIni(QStringLiteral("ExternalDB_Port"), login.port);
        setIni(QStringLiteral("ExternalDB_Database"), login.database);
        setIni(QStringLiteral("ExternalDB_User"), login.user);
        setIni(QStringLiteral("ExternalDB_Password"), login.password);
        setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("00001"));
        db->exec(
            QStringLiteral("insert into payments (partner, id_prehladu, typ, cesta, file_name_sql) values "
                           "(:p, 7, '7', :c, 'select ''min_ceny.txt'' from dual')"),
            {{QStringLiteral("p"), kPartner}, {QStringLiteral("c"), dir.path() + u'/'}});
    }

    void setIni(const QString &name, const QString &value)
    {
        const QVariantMap binds{
            {QStringLiteral("n"), name}, {QStringLiteral("v"), value}, {QStringLiteral("p"), kPartner}};
        db->exec(QStringLiteral("delete from ini where ini=:n and partner=:p"), binds);
        db->exec(QStringLiteral("insert into ini (ini, val, partner) values (:n, :v, :p)"), binds);
    }

    void fillShop()
    {
        const QDate today = test::MariaDbServer::now().date();
        const QDate reference = today.addDays(-5);
        shop->exec(
            QStringLiteral("insert into stock_extendedsalepricing (idnum, id, name, priority, datebegin, "
                           "dateend) values (1, 1, 'Leták S 1', 50, '%1', '%2')")
                .arg(reference.toString(Qt::ISODate), today.addDays(10).toString(Qt::ISODate)));
        {
            BulkInsert cardRows(*shop,
                                QStringLiteral("insert into SkladoveKarty00001 (idnum, id, idnumsklad, "
                                               "EAN, Nazov, CenaPredajSDPH1, CenaPredajSDPH4) values "),
                                kRowsPerInsert);
            BulkInsert items(*shop,
                             QStringLiteral("insert into stock_extendedsalepricing_stockcarditems "
                                            "(IDNum_Parent, StockCard_BarCode, priceout_withoutvat, "
                                            "priceout_withvat) values "),
                             kRowsPerInsert);
            for (int i = 1; i <= kPromotedCards + kOtherCards; ++i) {
                const QString ean = QStringLiteral("|858%1|").arg(i, 10, 10, QLatin1Char('0'));
                cardRows.add(
                    QStringLiteral("%1,%1,1,'%2','Tovar %1',%3.99,0").arg(i).arg(ean).arg(i % 9 + 1));
                if (i <= kPromotedCards)
                    items.add(QStringLiteral("1,'%1',1,1.2").arg(ean));
            }
        }
        BulkInsert moves(*shop,
                         QStringLiteral("insert into skladpohyby00001 (IDZKnihy, IDSkladKarta, Datum, "
                                        "mnozstvovydaj, cenasdphbezzlavy) values "),
                         kRowsPerInsert);
        for (int card = 1; card <= kPromotedCards + kOtherCards; ++card) {
            for (int day = 1; day <= kSalesDays; ++day)
                moves.add(QStringLiteral("3,%1,'%2 12:00:00',%3,%4.%5")
                              .arg(card)
                              .arg(reference.addDays(-day).toString(Qt::ISODate))
                              .arg(1 + day % 3)
                              .arg(2 + (card + day) % 5)
                              .arg((card * day) % 100, 2, 10, QLatin1Char('0')));
            for (int k = 0; k < kOtherBookMovements; ++k)
                moves.add(QStringLiteral("1,%1,'%2 09:00:00',1,0.50")
                              .arg(card)
                              .arg(reference.addDays(-k - 1).toString(Qt::ISODate)));
        }
    }
};

std::unique_ptr<Bench> g_bench;

using benchsupport::median;

void BM_MinPrices30Days(benchmark::State &state)
{
    Bench &b = *g_bench;
    for (auto _ : state) {
        QElapsedTimer timer;
        TimedFeedback feedback(timer);
        exports::ExportEngine engine(b.run->services, feedback, false);
        timer.start();
        const exports::ExportOutcome outcome = engine.Export_Dat_Do_Suboru_Cez_Prehlady(QStringLiteral("7"));
        const qint64 end = timer.nsecsElapsed();
        if (outcome.status != exports::ExportOutcome::Status::Done || outcome.target.isEmpty()) {
            QFile log(b.dir.filePath(QStringLiteral("zef.log")));
            if (log.open(QIODevice::ReadOnly))
                fprintf(stderr, "%s\n", log.readAll().right(2000).constData());
            state.SkipWithError("the job did not finish with a report");
        }
        const double seconds = double(end) / 1e9;
        state.SetIterationTime(seconds);
        b.total.push_back(seconds);
        b.untilList.push_back(double(feedback.shown) / 1e9);
        b.untilFirstCard.push_back(double(feedback.firstCard - feedback.shown) / 1e9);
        b.cards.push_back(double(end - feedback.firstCard) / 1e9);
        b.reportBytes = QFileInfo(outcome.target).size();
        state.counters["cards_per_s"] = kPromotedCards / seconds;
    }
}

} // namespace

BENCHMARK(BM_MinPrices30Days)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        g_bench = std::make_unique<Bench>();
        Bench &b = *g_bench;
        benchmark::RunSpecifiedBenchmarks();
        printf(
            "\n%d promoted cards, median of %d runs: total %.2f s = until the card list %.2f s + until the "
            "first card (reference, daily minimums) %.2f s + cards (report, updates, commit) %.2f s; report "
            "%lld bytes\n",
            kPromotedCards, int(b.total.size()), median(b.total), median(b.untilList),
            median(b.untilFirstCard), median(b.cards), b.reportBytes);
        g_bench.reset();
    }
    benchmark::Shutdown();
    return 0;
}
