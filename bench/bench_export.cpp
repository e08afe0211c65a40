// The overview exports on the embedded central database.
//
// BM_ExportType1 runs a type "1" overview (the engine as a double click or
// the export job runs it: configuration record, file-name query, central
// cursor, regional values, the zef.ini code page, temporary file renamed into
// place) over 1,000,000 rows of 10 columns: texts with diacritics, numbers,
// a DATE column, NULLs. BM_Sqlite3Shell has the sqlite3 shell write the same
// select to a CSV file: the floor the export is measured against (target:
// within 1.5x). The runs alternate, so a busy machine weighs on both alike.
// No ORDER BY: the shell lacks the program's collation.
//
// BM_PriceRuleXml runs a type "2" overview over 10,000 flyer lines (target:
// under 1 s).
//
// Both exports also report their central round trips (a fetch brings the
// connection's prefetch rows) and their time at 20 ms a round trip
// (BenchRoundTrips.h).
//
// Memory: the peak resident size is reset before each export (Linux
// /proc/self/clear_refs) and read after it, so the figure is the export's
// own; it must not grow with the rows.

#include "BenchRoundTrips.h"
#include "BenchServices.h"
#include "exports/ExportEngine.h"
#include "platform/Feedback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zef;

namespace {

// ZEF_BENCH_EXPORT_ROWS sets another row count (for profiling).
const int kRows = qEnvironmentVariableIsSet("ZEF_BENCH_EXPORT_ROWS")
                      ? qEnvironmentVariableIntValue("ZEF_BENCH_EXPORT_ROWS")
                      : 1000000;
constexpr int kFlyerLines = 10000;
constexpr int kRepetitions = 3;
const QString kPartner = QStringLiteral("12345");

const QString kSelect =
    QStringLiteral("select id, nazov, ean, cena, mnozstvo, dph, jednotka, datum, dodavatel,"
                   " poznamka from bench_export");

// The process's resident sizes in KiB from /proc/self/status ("VmRSS", "VmHWM").
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// CPU seconds (user and system) of this process or of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts a new peak: the kernel sets the high-water mark to the current size.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

struct Bench {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    std::unique_ptr<benchsupport::CentralRoundTrips> trips;
    std::vector<double> exportSeconds, shellSeconds, xmlSeconds;
    // On a shared machine the wall time carries the others' load; the CPU time less so.
    std::vector<double> exportCpu, shellCpu;
    long rssBeforeKiB = 0, exportPeakKiB = 0;
    qint64 exportBytes = 0, shellBytes = 0;

    Bench()
    {
        CentralDbConfig config;
        config.driver = QStringLiteral("embedded");
        config.databaseFile = dir.filePath(QStringLiteral("central.db"));
        db = std::make_unique<CentralDb>(config, clock);
        db->open();
        makeTables();
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        run->state.Partner = kPartner;
        addOverview(1, QStringLiteral("1"), kSelect, QStringLiteral("export.txt"));
        addOverview(2, QStringLiteral("2"),
                    QStringLiteral("select kod, nazov, ean, cena, akcia, od, do_dna, dph from bench_flyer"),
                    QStringLiteral("letak.xml"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
        trips = std::make_unique<benchsupport::CentralRoundTrips>(*db);
    }

    void sqlite(const QString &sql)
    {
        QSqlQuery query(db->connection());
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }

    // Made inside SQLite in one statement each: the figures are the export's.
    void makeTables()
    {
        sqlite(QStringLiteral("create table bench_export (id integer, nazov text, ean text, cena real,"
                              " mnozstvo integer, dph integer, jednotka text, datum date, dodavatel text,"
                              " poznamka text)"));
        sqlite(QStringLiteral(
                   "insert into bench_export with recursive n(x) as (select 1 union all select x + 1 from n"
                   " where x < %1) select x, 'Žltá paprika čerstvá č. ' || x, printf('858%010d', x),"
                   " (x % 1000) / 100.0 + 0.99, case when x % 7 = 0 then null else x % 50 end,"
                   " case when x % 3 = 0 then 10 else 20 end, case when x % 2 = 0 then 'ks' else 'kg' end,"
                   " printf('2024-%02d-%02d %s', x % 12 + 1, x % 28 + 1,"
                   " case when x % 4 = 0 then '00:00:00' else '07:08:09' end),"
                   " case when x % 5 = 0 then null else 'Mliekáreň Šaľa, s.r.o.' end,"
                   " case when x % 3 = 0 then 'Ďalšia dodávka v utorok' end from n")
                   .arg(kRows));
        sqlite(
            QStringLiteral("create table bench_flyer (kod text, nazov text, ean text, cena text, akcia text,"
                           " od date, do_dna text, dph text)"));
        sqlite(QStringLiteral(
                   "insert into bench_flyer with recursive n(x) as (select 1 union all select x + 1 from n"
                   " where x < %1) select x, 'Syr & ''Eidam'' č. ' || x, printf('|858%010d|', x),"
                   " printf('%d,%02d', x % 20 + 1, x % 100), 'Leták <marec>', '2024-03-04 00:00:00',"
                   " '17.03.2024', case when x % 3 = 0 then '10' else '20' end from n")
                   .arg(kFlyerLines));
    }

    void addOverview(int id, const QString &typ, const QString &sql, const QString &fileName)
    {
        db->exec(QStringLiteral(
                     "insert into payments (partner, id_prehladu, sql_prikaz, typ, cesta, file_name_sql,"
                     " auto_save, silent_save, open_after_save) values (:p, :id, :sql, :typ, :cesta,"
                     " :fn, '1', '1', '0')"),
                 {{QStringLiteral("p"), kPartner},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("sql"), sql},
                  {QStringLiteral("typ"), typ},
                  {QStringLiteral("cesta"), outFolder()},
                  {QStringLiteral("fn"), QStringLiteral("select '%1' from dual").arg(fileName)}});
    }

    QString outFolder() const { return dir.filePath(QStringLiteral("out")) + u'/'; }

    // One overview run; the rows written (-1: it did not write its file).
    qint64 runOverview(int id)
    {
        SilentFeedback feedback;
        exports::ExportEngine engine(run->services, feedback, false);
        const exports::ExportOutcome outcome = engine.Export_Dat_Do_Suboru_Cez_Prehlady(QString::number(id));
        return outcome.status == exports::ExportOutcome::Status::Written ? outcome.rows : -1;
    }

    double exportOnce()
    {
        rssBeforeKiB = statusKiB("VmRSS");
        resetPeak();
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        QElapsedTimer timer;
        trips->start();
        timer.start();
        const qint64 rows = runOverview(1);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        exportCpu.push_back(cpuSeconds(RUSAGE_SELF) - cpuBefore);
        if (rows != kRows)
            qFatal("the type 1 export wrote %lld rows, messages: %d", rows, run->dialogs.messages);
        exportPeakKiB = statusKiB("VmHWM");
        exportBytes = QFileInfo(outFolder() + QStringLiteral("export.txt")).size();
        exportSeconds.push_back(seconds);
        return seconds;
    }

    double shellOnce()
    {
        const QString target = outFolder() + QStringLiteral("shell.csv");
        QProcess shell;
        shell.setStandardOutputFile(target);
        const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        QElapsedTimer timer;
        timer.start();
        shell.start(QStringLiteral("sqlite3"),
                    {QStringLiteral("-csv"), db->config().databaseFile, kSelect + u';'});
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
            qFatal("sqlite3 failed: %s", shell.readAllStandardError().constData());
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        shellCpu.push_back(cpuSeconds(RUSAGE_CHILDREN) - cpuBefore);
        shellBytes = QFileInfo(target).size();
        shellSeconds.push_back(seconds);
        return seconds;
    }

    double xmlOnce()
    {
        QElapsedTimer timer;
        trips->start();
        timer.start();
        const qint64 rows = runOverview(2);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (rows != kFlyerLines)
            qFatal("the price-rule export wrote %lld lines, messages: %d", rows, run->dialogs.messages);
        xmlSeconds.push_back(seconds);
        return seconds;
    }
};

// Made in main() and gone before the application object.
std::unique_ptr<Bench> g_bench;

using benchsupport::median;

// The export and the shell, one after the other in each repetition.
void BM_ExportType1(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(g_bench->exportOnce());
        g_bench->trips->report(state, g_bench->exportSeconds.back());
        state.counters["rows_per_s"] = kRows / g_bench->exportSeconds.back();
        state.counters["peak_rss_MiB"] = double(g_bench->exportPeakKiB) / 1024;
    }
}

void BM_Sqlite3Shell(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(g_bench->shellOnce());
        state.counters["rows_per_s"] = kRows / g_bench->shellSeconds.back();
    }
}

void BM_PriceRuleXml(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(g_bench->xmlOnce());
        g_bench->trips->report(state, g_bench->xmlSeconds.back());
        state.counters["lines_per_s"] = kFlyerLines / g_bench->xmlSeconds.back();
    }
}

void configure(benchmark::internal::Benchmark *b)
{
    b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        g_bench = std::make_unique<Bench>(); // the data is made before any timing
        Bench &b = *g_bench;
        // Alternating runs (registered in turn, run in that order): the export
        // and the shell share each moment's load.
        for (int i = 1; i <= kRepetitions; ++i) {
            const std::string run = "/run:" + std::to_string(i);
            benchmark::RegisterBenchmark(("BM_ExportType1" + run).c_str(), BM_ExportType1)->Apply(configure);
            benchmark::RegisterBenchmark(("BM_Sqlite3Shell" + run).c_str(), BM_Sqlite3Shell)
                ->Apply(configure);
            benchmark::RegisterBenchmark(("BM_PriceRuleXml" + run).c_str(), BM_PriceRuleXml)
                ->Apply(configure);
        }
        benchmark::RunSpecifiedBenchmarks();
        const double exported = median(b.exportSeconds);
        const double shell = median(b.shellSeconds);
        if (exported > 0 && shell > 0) {
            printf("\n%d rows x 10 columns, medians of %d runs:\n", kRows, kRepetitions);
            printf("  type 1 export  %.3f s (%lld bytes), peak RSS %ld MiB (%ld MiB before the export)\n",
                   exported, b.exportBytes, b.exportPeakKiB / 1024, b.rssBeforeKiB / 1024);
            printf("  sqlite3 shell  %.3f s (%lld bytes)\n", shell, b.shellBytes);
            printf("  ratio export / shell %.2f (target 1.50 or less)\n", exported / shell);
            const double exportCpu = median(b.exportCpu), shellCpu = median(b.shellCpu);
            printf("  CPU time: export %.3f s, shell %.3f s, ratio %.2f\n", exportCpu, shellCpu,
                   shellCpu > 0 ? exportCpu / shellCpu : 0.0);
        }
        if (!b.xmlSeconds.empty())
            printf("%d flyer lines as price-rule XML: %.3f s (target under 1 s)\n", kFlyerLines,
                   median(b.xmlSeconds));
        g_bench.reset();
    }
    benchmark::Shutdown();
    return 0;
}
