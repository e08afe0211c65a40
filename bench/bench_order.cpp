// The ordering road on the 100000-card demo database, partner 12345 with
// prices online: a barcode or internal code typed to the found goods shown,
// words typed to the chooser's rows, a quantity entered plus the grid
// re-read on a working order of 300 items, the sending of 300 items, and the
// prefill from a wholesaler's invoice. Each also reports its central round
// trips and its time at 20 ms a round trip (BenchRoundTrips.h).
// Each benchmark runs single operations (one per repetition) with changing
// goods; the medians over the repetitions are the figures to read.

#include "BenchRoundTrips.h"
#include "BenchServices.h"
#include "centraldb/embedded/DemoData.h"
#include "order/GoodsLookup.h"
#include "order/InvoicePrefill.h"
#include "order/OrderEntry.h"
#include "order/OrderPageParameters.h"
#include "order/OrderSending.h"
#include "order/WorkingOrder.h"
#include "order/WorkingOrderModel.h"
#include "services/SettingsLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zef;

namespace {

constexpr int kCards = 100000;
constexpr int kOrderItems = 300;
constexpr int kRepetitions = 51;

// A chooser that takes the first of the rows it would show.
class FirstRowChooser : public GoodsChooser {
public:
    explicit FirstRowChooser(GoodsLookup &lookup) : m_lookup(lookup) {}
    Result choose(const QString &fulltext) override
    {
        const SqlRows rows = m_lookup.chooserRows(fulltext);
        lastRows = rows.count();
        Result result;
        result.outcome = rows.isEmpty() ? Outcome::Empty : Outcome::Chosen;
        if (!rows.isEmpty())
            result.goods = m_lookup.goodsFromRow(rows, 0);
        return result;
    }
    int lastRows = 0;

private:
    GoodsLookup &m_lookup;
};

// The demo database with the services of partner 12345, built once.
struct Bench {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    // Nobody sits at the bench: every question is answered Yes.
    std::unique_ptr<benchsupport::BenchServices> run;
    Services *services = nullptr;
    std::unique_ptr<benchsupport::CentralRoundTrips> trips;

    QStringList barcodes, internalCodes, words, orderable;
    // Read when the order page is entered, as the page does.
    OrderPageParameters pageParameters;

    Bench()
    {
        embedded::DemoOptions options;
        options.cards = kCards;
        db = benchsupport::openDemoDatabase(dir.path(), clock, options);

        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        services = &run->services;
        RunState &state = run->state;
        state.splitIdentifier(QString::fromLatin1(embedded::kDemoIdentifier));
        NacitajCenyOnlineAMiestoDodania(*services);
        state.Partner_Ext_Id = db->query(QStringLiteral("select ext_id from partneri where id=:p"),
                                         {{QStringLiteral("p"), state.Partner}})
                                   .firstText();
        db->exec(QStringLiteral("ALTER SESSION SET NLS_SORT=XCZECH"));

        // Goods spread over the whole catalogue (every 251st card).
        const SqlRows goods = db->query(
            QStringLiteral("select k.kod_id, k.int_kod, k.nazov, (select min(ean) from ciarove_kody c where "
                           "c.kod_id=k.kod_id) "
                           "from karty k where k.used=1 and k.kod_id_obalu=0 and k.kod_id not in "
                           "(select kod_id_obalu from karty where kod_id_obalu<>0) order by k.kod_id"));
        for (int r = 0; r < goods.count(); r += 251) {
            orderable << goods.text(r, 0);
            internalCodes << goods.text(r, 1);
            if (!goods.text(r, 3).isEmpty())
                barcodes << goods.text(r, 3);
            const QString word = goods.text(r, 2).section(u' ', 0, 0);
            if (word.size() >= 3)
                words << word.left(5);
        }
        pageParameters.read(*services);
        trips = std::make_unique<benchsupport::CentralRoundTrips>(*db);
    }

    // The working order of kOrderItems goods, built without timing.
    void fillWorkingOrder()
    {
        db->exec(QStringLiteral("delete from obj where partner=:p"),
                 {{QStringLiteral("p"), run->state.Partner}});
        OrderEntry entry(*services);
        for (int i = 0; i < kOrderItems; ++i)
            entry.VlozTovarDoObj(orderable.at(i % orderable.size()), QString::number(1 + i % 7));
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

template <typename Op> void timeOnce(benchmark::State &state, Op op)
{
    benchsupport::CentralRoundTrips &trips = *bench().trips;
    for (auto _ : state) {
        QElapsedTimer timer;
        trips.start();
        timer.start();
        op();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        trips.report(state, seconds);
    }
}

void BM_BarcodeLookup(benchmark::State &state)
{
    Bench &b = bench();
    static int next = 0;
    GoodsLookup lookup(*b.services);
    lookup.setPageParameters(&b.pageParameters);
    FirstRowChooser chooser(lookup);
    const QString ean = b.barcodes.at(next++ % b.barcodes.size());
    timeOnce(state, [&] {
        if (!lookup.NacitajZadanyTovar(ean, chooser).najdene())
            state.SkipWithError("barcode not found");
    });
}

void BM_InternalCodeLookup(benchmark::State &state)
{
    Bench &b = bench();
    static int next = 0;
    GoodsLookup lookup(*b.services);
    lookup.setPageParameters(&b.pageParameters);
    FirstRowChooser chooser(lookup);
    const QString code = b.internalCodes.at(next++ % b.internalCodes.size());
    timeOnce(state, [&] {
        if (!lookup.NacitajZadanyTovar(code, chooser).najdene())
            state.SkipWithError("internal code not found");
    });
}

void BM_FullTextLookup(benchmark::State &state)
{
    Bench &b = bench();
    static int next = 0;
    GoodsLookup lookup(*b.services);
    lookup.setPageParameters(&b.pageParameters);
    FirstRowChooser chooser(lookup);
    const QString word = b.words.at(next++ % b.words.size());
    timeOnce(state, [&] { lookup.NacitajZadanyTovar(word, chooser); });
    state.counters["chooser_rows"] = chooser.lastRows;
}

// The two parts of the full-text lookup on their own.
void BM_FullTextMatchOnly(benchmark::State &state)
{
    Bench &b = bench();
    static int next = 0;
    GoodsLookup lookup(*b.services);
    const QString pattern = GoodsLookup::fullTextPattern(b.words.at(next++ % b.words.size()));
    timeOnce(state, [&] { benchmark::DoNotOptimize(lookup.fullTextHasMatch(pattern)); });
}

void BM_ChooserRowsOnly(benchmark::State &state)
{
    Bench &b = bench();
    static int next = 0;
    GoodsLookup lookup(*b.services);
    const QString pattern = GoodsLookup::fullTextPattern(b.words.at(next++ % b.words.size()));
    timeOnce(state, [&] { benchmark::DoNotOptimize(lookup.chooserRows(pattern).count()); });
}

void BM_QuantityPlusRefresh300(benchmark::State &state)
{
    Bench &b = bench();
    static int next = 0;
    if (next == 0)
        b.fillWorkingOrder();
    const int index = next % kOrderItems % b.orderable.size();
    const QString kodId = b.orderable.at(index);
    const QString pocet = QString::number(1 + next % 11);
    ++next;
    // The goods as the page's lookup found them just before (not timed):
    // their entry facts came with them.
    GoodsLookup lookup(*b.services);
    lookup.setPageParameters(&b.pageParameters);
    const std::optional<FoundGoods> found = lookup.findByInternalCode(b.internalCodes.at(index));
    if (!found || found->kodId != kodId.toLongLong() || !found->facts) {
        state.SkipWithError("goods not found");
        return;
    }
    WorkingOrderModel model(b.run->services.regional);
    timeOnce(state, [&] {
        OrderEntry(*b.services).enterTyped(b.pageParameters, kodId, pocet, &*found->facts);
        WorkingOrder::Refreshed order = WorkingOrder(*b.services).refresh();
        model.setRows(std::move(order.rows));
        benchmark::DoNotOptimize(order.totalsLine);
    });
    state.counters["grid_rows"] = model.rowCount();
}

void BM_Send300(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        b.fillWorkingOrder();
        QElapsedTimer timer;
        b.trips->start();
        timer.start();
        const auto result = OrderSending(*b.services).OdoslatObjednavku({});
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        b.trips->report(state, seconds);
        if (result != OrderSending::SendResult::Sent || b.run->state.NewCisloObjVlozenej.isEmpty())
            state.SkipWithError("order not sent");
    }
}

// The demo partner's invoice of six lines into the working order.
void BM_InvoicePrefill(benchmark::State &state)
{
    Bench &b = bench();
    b.run->dialogs.inputAnswer = QStringLiteral("0220000123");
    InvoicePrefill prefill(*b.services);
    timeOnce(state, [&] {
        if (!prefill.BT_IMG_NacitajPolozkyFakturyClick())
            state.SkipWithError("invoice not read");
    });
    b.run->dialogs.inputAnswer.clear();
    // A prefilled order cannot be sent: the flag goes for the benchmarks after.
    b.run->state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj = false;
}

void configure(benchmark::internal::Benchmark *b)
{
    b->UseManualTime()
        ->Iterations(1)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_BarcodeLookup)->Apply(configure);
BENCHMARK(BM_InternalCodeLookup)->Apply(configure);
BENCHMARK(BM_FullTextLookup)->Apply(configure);
BENCHMARK(BM_FullTextMatchOnly)->Apply(configure);
BENCHMARK(BM_ChooserRowsOnly)->Apply(configure);
BENCHMARK(BM_QuantityPlusRefresh300)->Apply(configure);
BENCHMARK(BM_Send300)->Apply(configure);
BENCHMARK(BM_InvoicePrefill)->Apply(configure);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench(); // the demo database is built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
