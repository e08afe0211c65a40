// Reading a chain flyer workbook: 20 columns (the price a formula, texts,
// a barcode typed as a number, dates) at 20,000 and 65,536 rows, .xls and
// .xlsx, from the file to every cell's text as the flyer import takes it.
// Target: under 2 s a file (median) at 20,000 rows.
//
// The files are written once into ZEF_BENCH_DATA (default: bench-data in the
// build folder) as flyer-ROWS.xls/.xlsx, so that the memory of a reading can
// be measured apart: /usr/bin/time -v zef-workbook cells FILE > /dev/null.

#include "support/workbooks/XlsWriter.h"
#include "support/workbooks/XlsxWriter.h"
#include "workbooks/WorkbookCells.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

} // namespace

BENCHMARK(BM_ReadXls)->Arg(20000)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ReadXlsx)->Arg(20000)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
