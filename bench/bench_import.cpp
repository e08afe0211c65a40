// The nightly bulk import of a chain: one file of 10000 lines for 100 shops
// with 100 goods each, on the embedded demo database, from the file to 100
// sent orders (the unattended job "import FILE"). Each run starts from a
// fresh database; only the import itself is timed. It also reports its
// central round trips and its time at 20 ms a round trip (BenchRoundTrips.h).

#include "BenchRoundTrips.h"
#include "BenchServices.h"
#include "centraldb/embedded/DemoData.h"
#include "import/OrderImport.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace zef;

namespace {

constexpr int kShops = 100;
constexpr int kGoodsPerShop = 100;

QString identifierOf(const QString &partner, const QString &heslo)
{
    QString id;
    for (int i = 0; i < 5; ++i)
        id += QString(partner.at(i)) + heslo.at(i);
    return id;
}

// A fresh demo database with the chain's shops, and its order file.
struct Run {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    QString file;

    Run()
    {
        CentralDbConfig config;
        config.driver = QStringLiteral("embedded");
        config.databaseFile = dir.filePath(QStringLiteral("central.db"));
        db = std::make_unique<CentralDb>(config, clock);
        db->open();
        embedded::createDemoData(*db, embedded::DemoOptions{});

        const SqlRows goods = db->query(QStringLiteral(
            "select int_kod from karty where used=1 and kod_id not in (select kod_id_obalu from karty "
            "where kod_id_obalu<>0) order by kod_id"));
        if (goods.count() < kGoodsPerShop)
            throw Error(QStringLiteral("The demo data has too few orderable goods."));

        QString text;
        CentralDb::Transaction transaction(*db);
        for (int s = 0; s < kShops; ++s) {
            const QString partner = QString::number(60001 + s);
            const QString heslo = QString::number(10000 + s * 37);
            const QString place = QStringLiteral("BENCH%1").arg(s, 3, 10, QLatin1Char('0'));
            db->exec(QStringLiteral(
                         "insert into partneri (id, heslo, ext_id, nazov) values (:id,:heslo,:ext,:nazov)"),
                     {{QStringLiteral("id"), partner.toInt()},
                      {QStringLiteral("heslo"), heslo},
                      {QStringLiteral("ext"), place},
                      {QStringLiteral("nazov"), QStringLiteral("Predajňa %1").arg(s)}});
            db->exec(
                QStringLiteral(
                    "insert into miesta_dodania@kelto (rid, id_partner, nazov) values (:rid,34943,:nazov)"),
                {{QStringLiteral("rid"), place},
                 {QStringLiteral("nazov"), QStringLiteral("Prevádzka %1").arg(s)}});
            const QString identifier = identifierOf(partner, heslo);
            for (int g = 0; g < kGoodsPerShop; ++g)
                text += goods.text((s * 7 + g) % goods.count(), 0) + u';' +
                        QString::number(1 + (s + g) % 12) + u';' + identifier +
                        QStringLiteral(";nočná objednávka\r\n");
        }
        transaction.commit();
        file = dir.filePath(QStringLiteral("OBJ_siet.csv"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Cannot write the order file."));
        out.write(CodePage::toAnsi(text));
    }
};

// How the night's file is taken: the job as the scheduler runs it (its
// report written), the same import without the report, or the dry run.
enum class Way { Job, WithoutReport, DryRun };

void runImport(benchmark::State &benchState, Way way)
{
    for (auto _ : benchState) {
        Run run;
        // An unattended run: nobody answers a question.
        benchsupport::BenchServices b(*run.db, run.clock, run.dir.path(), false);
        RunState &state = b.state;
        state.splitIdentifier(QString::fromLatin1(embedded::kDemoIdentifier));
        state.CenyOnline = true;
        state.RID_MD = QStringLiteral("062000101");
        state.ID_Partner = QStringLiteral("50101");
        Services &services = b.services;
        SilentFeedback feedback;
        OrderImport import(services, feedback);
        benchsupport::CentralRoundTrips trips(*run.db);
        import.statistics().setFolder(run.dir.path());

        QElapsedTimer timer;
        trips.start();
        timer.start();
        bool ran = false;
        switch (way) {
        case Way::Job:
            ran = import.Automat_ImportObjednavky(run.file) == OrderImport::AutomatResult::Done;
            break;
        case Way::WithoutReport:
            import.NacitajSubor(run.file);
            import.ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
            import.ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
            ran = true;
            break;
        case Way::DryRun:
            ran = import.SkuskaImportu(run.file).exitCode() == 0;
            break;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        benchState.SetIterationTime(seconds);
        trips.report(benchState, seconds);

        const int orders = run.db->query(QStringLiteral("select count(*) from obj_l where partner>60000"))
                               .firstText()
                               .toInt();
        const int pending =
            run.db->query(QStringLiteral("select count(*) from objimport")).firstText().toInt();
        const int expected = way == Way::DryRun ? 0 : kShops;
        if (!ran || orders != expected || pending != 0 || b.dialogs.messages != 0) {
            benchState.SkipWithError(way == Way::DryRun ? "the dry run found lines it would not order, or "
                                                          "changed the database"
                                                        : "the import did not send one order per shop");
            break;
        }
        if (way == Way::DryRun && import.lastReport()->shops.size() != kShops) {
            benchState.SkipWithError("the dry run did not check every shop");
            break;
        }
        benchState.counters["lines_per_s"] = benchmark::Counter(kShops * kGoodsPerShop / seconds);
    }
}

void BM_BulkImport(benchmark::State &benchState)
{
    runImport(benchState, Way::Job);
}

void BM_BulkImportWithoutReport(benchmark::State &benchState)
{
    runImport(benchState, Way::WithoutReport);
}

void BM_DryRun(benchmark::State &benchState)
{
    runImport(benchState, Way::DryRun);
}

// Five fresh runs each, their median and their slowest.
void fiveRuns(benchmark::internal::Benchmark *b)
{
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ComputeStatistics(
            "max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

} // namespace

// The job with its report written (the aim: within 10% of the import
// without it), and the dry run (under a second, and under half of the job).
BENCHMARK(BM_BulkImport)->Apply(fiveRuns);
BENCHMARK(BM_BulkImportWithoutReport)->Apply(fiveRuns);
BENCHMARK(BM_DryRun)->Apply(fiveRuns);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
