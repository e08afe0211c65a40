// The program's start-up to the start page on the 100000-card demo database,
// partner 12345 with prices online: the main window built and shown, its
// start-up sequence run (settings, the partner's parameters and delivery
// place, the central session) until it says it is finished. Reports the
// central round trips and the time at 20 ms a round trip
// (BenchRoundTrips.h); the logon to Oracle itself (about four round trips:
// attach, two for the authentication, the server's version) is not a
// statement and is added to the figure as "logon_round_trips".

#include "BenchRoundTrips.h"
#include "BenchServices.h"
#include "app/widgets/TForm1.h"
#include "centraldb/embedded/DemoData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zef;

namespace {

constexpr int kCards = 100000;
constexpr int kRepetitions = 21;
constexpr int kLogonRoundTrips = 4;

struct Bench {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    std::unique_ptr<benchsupport::CentralRoundTrips> trips;

    Bench()
    {
        embedded::DemoOptions options;
        options.cards = kCards;
        db = benchsupport::openDemoDatabase(dir.path(), clock, options);
        QFile ini(dir.filePath(QStringLiteral("zef.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            qFatal("cannot write zef.ini");
        ini.write(QByteArray("[ZEF]\r\nIdentifikator=") + embedded::kDemoIdentifier + "\r\n");
        ini.close();
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        trips = std::make_unique<benchsupport::CentralRoundTrips>(*db);
    }
};

Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_StartUpToStartPage(benchmark::State &state)
{
    Bench &b = bench();
    QDir::setCurrent(b.dir.path());
    for (auto _ : state) {
        QElapsedTimer timer;
        b.trips->start();
        timer.start();
        TForm1 window(b.run->services, {QStringLiteral("zef")});
        window.show();
        if (!QTest::qWaitFor([&] { return window.isStartupFinished(); }, 60000)) {
            state.SkipWithError("the start-up did not finish");
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        b.trips->report(state, seconds + kLogonRoundTrips * benchsupport::kRoundTripSeconds);
        state.counters["logon_round_trips"] = kLogonRoundTrips;
        if (b.run->dialogs.messages != 0) {
            state.SkipWithError("the start-up showed a message");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_StartUpToStartPage)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench(); // the demo database is built before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
