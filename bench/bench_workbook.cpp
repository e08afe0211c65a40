// Reading a chain flyer workbook: 20 columns (the price a formula, texts,
// a barcode typed as a number, dates) at 20,000 and 65,536 rows, .xls and
// .xlsx, from the file to every cell's text as the flyer import takes it.
// Importing it (also at 65,536 rows, to see it grow in line): from the file
// to the committed akcie_import on the embedded central database, a whole
// previous flyer replaced. Target: under 2 s a file
// (median) at 20,000 rows, for reading and for importing alike.
//
// The files are written once into ZEF_BENCH_DATA (default: bench-data in the
// build folder) as flyer-ROWS.xls/.xlsx, so that the memory of a reading can
// be measured apart: /usr/bin/time -v zef-workbook cells FILE > /dev/null,
// or for the import: /usr/bin/time -v zef-workbook letak DB FILE.

#include "BenchServices.h"
#include "centraldb/CentralDb.h"
#include "platform/Clock.h"
#include "support/workbooks/XlsWriter.h"
#include "support/workbooks/XlsxWriter.h"
#include "workbooks/FlyerImport.h"
#include "workbooks/WorkbookCells.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zef;
using namespace zef::test;

namespace {

constexpr int kColumns = 20;

QString dataFolder()
{
    QString folder = qEnvironmentVariable("ZEF_BENCH_DATA");
    if (folder.isEmpty())
        folder = QStringLiteral(ZEF_BENCH_DATA_DEFAULT);
    QDir().mkpath(folder);
    return folder;
}

// A heading row, then one article a row.
TestWorkbook flyer(int rows)
{
    TestWorkbook book;
    TestSheet &sheet = book.addSheet(QStringLiteral("Leták"));
    for (int c = 1; c <= kColumns; ++c)
        sheet.text(1, c, QStringLiteral("Stĺpec %1").arg(c));
    for (int r = 2; r <= rows; ++r) {
        const double price = (r % 1000) / 100.0 + 0.49;
        sheet.number(r, 1, 100000 + r)
            .text(r, 2, r % 7 ? QString() : QStringLiteral("novinka"))
            .text(r, 3, QStringLiteral("Tovar č. %1 Žltý melón ľadový 1 kg").arg(r))
            .number(r, 4, r % 12 + 1)
            .number(r, 5, 20)
            .numberFormula(r, 6, price)
            .number(r, 7, 8586000000000.0 + r)
            .date(r, 8, QDate(2024, 3, 1))
            .date(r, 9, QDate(2024, 3, 31))
            .text(r, 10, QStringLiteral("Leták 03/2024"))
            .text(r, 11, QStringLiteral("A"))
            .text(r, 12, QStringLiteral("A"))
            .number(r, 13, r % 3)
            .text(r, 14, r % 2 ? QStringLiteral("áno") : QStringLiteral("nie"));
        for (int c = 15; c <= kColumns; ++c)
            sheet.number(r, c, r * 0.25 + c);
    }
    return book;
}

QString flyerFile(int rows, bool xlsx)
{
    const QString path =
        dataFolder() +
        QStringLiteral("/flyer-%1.%2").arg(rows).arg(xlsx ? QStringLiteral("xlsx") : QStringLiteral("xls"));
    if (!QFileInfo::exists(path)) {
        const TestWorkbook book = flyer(rows);
        writeWorkbookFile(path, xlsx ? xlsxBytes(book) : xlsBytes(book));
    }
    return path;
}

void readFlyer(benchmark::State &state, bool xlsx)
{
    const int rows = int(state.range(0));
    const QString path = flyerFile(rows, xlsx);
    const RegionalFormat slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
    for (auto _ : state) {
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(FileWorkbookReader(), path, slovak);
        qint64 characters = 0;
        for (int r = 1; r <= cells.rowCount(); ++r) {
            for (int c = 1; c <= cells.columnCount(); ++c)
                characters += cells.text(r, c).size();
        }
        if (cells.rowCount() != rows || cells.columnCount() != kColumns) {
            state.SkipWithError("the used range is not the flyer's");
            break;
        }
        benchmark::DoNotOptimize(characters);
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_ReadXls(benchmark::State &state)
{
    readFlyer(state, false);
}
void BM_ReadXlsx(benchmark::State &state)
{
    readFlyer(state, true);
}

// The file dialog answers with the benchmark's workbook.
class WorkbookDialogs : public benchsupport::QuietDialogs {
public:
    explicit WorkbookDialogs(QString path) : QuietDialogs(false), m_path(std::move(path)) {}
    QString openFileName(const QString &, const QString &) override { return m_path; }

private:
    QString m_path;
};

void importFlyer(benchmark::State &state, bool xlsx)
{
    const int rows = int(state.range(0));
    const QString path = flyerFile(rows, xlsx);
    QTemporaryDir folder;
    FixedClock clock;
    CentralDbConfig config;
    config.databaseFile = folder.filePath(QStringLiteral("zef-central.db"));
    CentralDb db(config, clock);
    benchsupport::BenchServices bench(db, clock, folder.path(), false);
    WorkbookDialogs dialogs(path);
    Services services{bench.state,
                      bench.run.settings,
                      db,
                      dialogs,
                      bench.shell,
                      clock,
                      bench.run.regional,
                      bench.run.localLog,
                      bench.run.params,
                      bench.run.centralLog,
                      bench.run.shopDb};
    SilentFeedback feedback;
    // The timed import replaces a whole previous flyer, as every real one does.
    if (!FlyerImport(services, feedback).NacitajSorbaLetakXLS())
        state.SkipWithError("the previous flyer was not stored");
    for (auto _ : state) {
        if (!FlyerImport(services, feedback).NacitajSorbaLetakXLS()) {
            state.SkipWithError("the flyer was not stored");
            break;
        }
    }
    // Every article row, the heading skipped.
    const int stored = db.query(QStringLiteral("select count(*) from akcie_import")).firstText().toInt();
    if (stored != rows - 1)
        state.SkipWithError("not every article was stored");
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}

void BM_ImportXls(benchmark::State &state)
{
    importFlyer(state, false);
}
void BM_ImportXlsx(benchmark::State &state)
{
    importFlyer(state, true);
}

} // namespace

BENCHMARK(BM_ReadXls)->Arg(20000)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReadXlsx)->Arg(20000)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ImportXls)->Arg(20000)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ImportXlsx)
    ->Arg(20000)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
