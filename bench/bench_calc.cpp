// The calculation page on the 100000-card demo database with the demo
// partner's large category of 5000 cards (stock, 30 days of sales, recent
// wholesaler orders): the category's proposal loaded into the grid's model,
// 500 proposal lines filled into an empty working order, and the daily sales
// of one line read for its picture (one query per selection). The medians
// over the repetitions are the figures to read. The load and the fill also
// report their central round trips and their time at 20 ms a round trip
// (BenchRoundTrips.h).

#include "BenchRoundTrips.h"
#include "BenchServices.h"
#include "calc/CalculationProposal.h"
#include "calc/ProposalChart.h"
#include "calc/ProposalModel.h"
#include "centraldb/embedded/DemoData.h"
#include "platform/Feedback.h"
#include "services/SettingsLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zef;

namespace {

constexpr int kCards = 100000;
constexpr int kCategoryCards = 5000;
constexpr int kFillLines = 500;
constexpr int kRepetitions = 21;
const ProposalCategory kCategory{QStringLiteral("Veľký sortiment"), false};

struct Bench {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    Services *services = nullptr;
    SqlRows fillRows;
    QStringList categoryCards;
    std::unique_ptr<benchsupport::CentralRoundTrips> trips;

    Bench()
    {
        embedded::DemoOptions options;
        options.cards = kCards;
        options.largeCategoryCards = kCategoryCards;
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

        // 500 lines of the category, each proposing a few pieces.
        const SqlRows proposal = CalculationProposal(*services).load(kCategory, 14);
        fillRows.columns = proposal.columns;
        const int proposed = proposal.columnIndex(QStringLiteral("treba_objednat"));
        const int kodId = proposal.columnIndex(QStringLiteral("kod_id"));
        for (int r = 0; r < proposal.count(); ++r)
            categoryCards << proposal.text(r, kodId);
        for (int r = 0; r < proposal.count() && fillRows.count() < kFillLines; ++r) {
            QVariantList row = proposal.rows.at(r);
            row[proposed] = 1 + r % 9;
            fillRows.rows << row;
        }
        trips = std::make_unique<benchsupport::CentralRoundTrips>(*db);
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_LoadCategory5000(benchmark::State &state)
{
    Bench &b = bench();
    ProposalModel model(b.run->services.regional);
    for (auto _ : state) {
        QElapsedTimer timer;
        b.trips->start();
        timer.start();
        CalculationProposal proposal(*b.services);
        model.setRows(proposal.load(kCategory, proposal.pocetDni()));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        b.trips->report(state, seconds);
    }
    state.counters["rows"] = model.rowCount();
}

void BM_Fill500IntoEmptyOrder(benchmark::State &state)
{
    Bench &b = bench();
    SilentFeedback feedback;
    int inserted = 0;
    for (auto _ : state) {
        b.db->exec(QStringLiteral("delete from obj where partner=:p"),
                   {{QStringLiteral("p"), b.run->state.Partner}});
        QElapsedTimer timer;
        b.trips->start();
        timer.start();
        inserted = CalculationProposal(*b.services).fill(b.fillRows, feedback);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        b.trips->report(state, seconds);
    }
    state.counters["lines"] = inserted;
}

void BM_ChartOfOneLine(benchmark::State &state)
{
    Bench &b = bench();
    const int days = CalculationProposal(*b.services).pocetDni();
    int line = 0;
    qsizetype drawn = 0;
    for (auto _ : state) {
        // A different line each time, as the selection moves down the grid.
        const QString kodId = b.categoryCards.at(line++ % b.categoryCards.size());
        QElapsedTimer timer;
        timer.start();
        drawn = ProposalChart(*b.services).load(kodId, days, 10, 5).days.size();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["days"] = double(drawn);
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

BENCHMARK(BM_LoadCategory5000)->Apply(configure);
BENCHMARK(BM_Fill500IntoEmptyOrder)->Apply(configure);
BENCHMARK(BM_ChartOfOneLine)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench(); // the demo database is built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
