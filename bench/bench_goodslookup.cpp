// The goods lookup of the order page on the 100000-card demo database: the
// barcode, internal-code and full-text statements and the goods chooser, each
// translated and run through the central connection as the program sends
// them (the typed text bound as a whole LIKE pattern). Targets: a barcode lookup under
// 1 ms, a full-text lookup under 50 ms (median).
//
// The data set is made once into ZEF_BENCH_DATA (default: bench-data in the
// build folder) and reused by later runs.

#include "centraldb/CentralDb.h"
#include "centraldb/embedded/DemoData.h"
#include "order/OrderStatements.h"
#include "platform/Clock.h"
#include "sqldialect/OracleDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zef;

namespace {

constexpr int kCards = 100000;

// The statements the order page sends, for the goods in use.
const QString kBarcodeLookup = orderstatements::goodsByBarcode(servicestatements::kGoodsInUse);
const QString kInternalCodeLookup = orderstatements::goodsByInternalCode(servicestatements::kGoodsInUse);
const QString kFullTextLookup = orderstatements::goodsNameMatches(servicestatements::kGoodsInUse);
const QString kChooser = orderstatements::kChooserRows;

// Words as a shop assistant types them, already folded by the lookup: a
// common word (about 1900 matching cards), a rarer pair and a brand.
const QStringList kFullTextWords{QStringLiteral("BRYNDZA"), QStringLiteral("PIVO%12"),
                                 QStringLiteral("ZITNY OSTROV%MINI")};

struct Bench {
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    QStringList barcodes;
    QStringList internalCodes;
};

Bench &bench()
{
    static Bench *instance = [] {
        auto *b = new Bench;
        QString folder = qEnvironmentVariable("ZEF_BENCH_DATA");
        if (folder.isEmpty())
            folder = QStringLiteral(ZEF_BENCH_DATA_DEFAULT);
        QDir().mkpath(folder);
        CentralDbConfig config;
        config.databaseFile = QDir(folder).filePath(QStringLiteral("zef-central-100k.db"));
        const bool fresh = !QFileInfo::exists(config.databaseFile);
        b->db = std::make_unique<CentralDb>(config, b->clock);
        if (fresh) {
            std::fprintf(stderr, "Vytváram demo databázu so %d tovarmi v %s...\n", kCards,
                         qPrintable(config.databaseFile));
            embedded::DemoOptions options;
            options.cards = kCards;
            embedded::createDemoData(*b->db, options);
        }
        b->db->exec(QStringLiteral("ALTER SESSION SET NLS_SORT=XCZECH"));
        const SqlRows codes = b->db->query(
            QStringLiteral("select ck.ean, k.int_kod from ciarove_kody ck, karty k where k.kod_id=ck.kod_id "
                           "and k.kod_id-trunc(k.kod_id/97)*97=0 and ck.bal=1"));
        for (int i = 0; i < codes.count(); ++i) {
            b->barcodes << codes.text(i, 0);
            b->internalCodes << codes.text(i, 1);
        }
        std::fprintf(stderr, "Tovarov: %s, čiarových kódov na vyhľadanie: %d\n",
                     qPrintable(b->db->query(QStringLiteral("select count(*) from karty")).firstText()),
                     int(b->barcodes.size()));
        return b;
    }();
    return *instance;
}

void BM_BarcodeLookup(benchmark::State &state)
{
    Bench &b = bench();
    qsizetype next = 0;
    for (auto _ : state) {
        const SqlRows rows =
            b.db->query(kBarcodeLookup, {{QStringLiteral("ean"), b.barcodes.at(next++ % b.barcodes.size())}});
        if (rows.count() != 1 && next < 10)
            state.SkipWithError("a barcode of the data set was not found");
        benchmark::DoNotOptimize(rows);
    }
}

void BM_InternalCodeLookup(benchmark::State &state)
{
    Bench &b = bench();
    qsizetype next = 0;
    for (auto _ : state) {
        const SqlRows rows =
            b.db->query(kInternalCodeLookup,
                        {{QStringLiteral("int_kod"), b.internalCodes.at(next++ % b.internalCodes.size())}});
        benchmark::DoNotOptimize(rows);
    }
}

void BM_FullTextLookup(benchmark::State &state)
{
    Bench &b = bench();
    const QString word = kFullTextWords.at(state.range(0));
    qsizetype found = 0;
    for (auto _ : state) {
        const SqlRows rows = b.db->query(kFullTextLookup, {{QStringLiteral("pattern"), u'%' + word + u'%'}});
        found = rows.count();
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(QStringLiteral("%1: %2 rows").arg(word).arg(found).toStdString());
}

void BM_GoodsChooser(benchmark::State &state)
{
    Bench &b = bench();
    const QString word = kFullTextWords.at(state.range(0));
    const QString rid = QStringLiteral("062000101"), idp = QStringLiteral("50101");
    const QString contains = u'%' + word + u'%', starts = word + u'%';
    const QVariantMap binds{{QStringLiteral("rid1"), rid},
                            {QStringLiteral("idp1"), idp},
                            {QStringLiteral("rid2"), rid},
                            {QStringLiteral("idp2"), idp},
                            {QStringLiteral("rid3"), rid},
                            {QStringLiteral("idp3"), idp},
                            {QStringLiteral("partner"), QStringLiteral("12345")},
                            {QStringLiteral("contains1"), contains},
                            {QStringLiteral("starts2"), starts},
                            {QStringLiteral("contains3"), contains},
                            {QStringLiteral("starts3"), starts}};
    qsizetype found = 0;
    for (auto _ : state) {
        const SqlRows rows = b.db->query(kChooser, binds);
        found = rows.count();
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(QStringLiteral("%1: %2 rows").arg(word).arg(found).toStdString());
}

// The translation alone, as for a statement seen the first time in a run
// (each text differs in one literal, so no cache answers it).
void BM_TranslateChooser(benchmark::State &state)
{
    qint64 variant = 0;
    for (auto _ : state) {
        const QString text =
            QString(kChooser).replace(QStringLiteral("'OBJ.'"), QStringLiteral("'%1'").arg(++variant));
        benchmark::DoNotOptimize(sqldialect::translateOracle(text));
    }
}

BENCHMARK(BM_BarcodeLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InternalCodeLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullTextLookup)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GoodsChooser)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TranslateChooser)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
