// The barcode lookup of the card register page (EB_EanLookup) on the
// 100000-card demo database with 100,000 register cards: 50,000 of partner
// 12345 and 50,000 of twenty other partners with their priorities. One
// benchmark per outcome: the partner's own card, the wholesaler's card, another
// partner's card, nothing found. Target: each under 20 ms (median).
//
// The demo database is made once into ZEF_BENCH_DATA (default: bench-data in
// the build folder) and copied for the run, so the register cards never reach
// the shared file.

#include "BenchServices.h"
#include "cards/CardLookup.h"
#include "centraldb/embedded/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace zef;

namespace {

constexpr int kCards = 100000;
constexpr int kOwnCards = 50000;
constexpr int kOtherCards = 50000;
constexpr int kOtherPartners = 20;
const QString kPartner = QStringLiteral("12345");

// A barcode no wholesaler's goods carries: another partner's own goods.
QString othersCode(int i)
{
    // The result is "29" and then i padded to 11 digits, 13 characters in all like an EAN: i = 100
    // gives "2900000000100".
    return QStringLiteral("29%1").arg(i, 11, 10, QLatin1Char('0'));
}

struct Bench {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    QStringList own, wholesaler, others, none;

    Bench()
    {
        // ZEF_BENCH_DATA names the folder of the shared demo database; when it is empty, the
        // folder fixed at build time is used, and mkpath creates it if it is not there yet.
        QString folder = qEnvironmentVariable("ZEF_BENCH_DATA");
        if (folder.isEmpty())
            folder = QStringLiteral(ZEF_BENCH_DATA_DEFAULT);
        QDir().mkpath(folder);
        const QString shared = QDir(folder).filePath(QStringLiteral("zef-central-100k.db"));
        // The 100000-card demo database is built only when the shared file is absent, so later
        // runs skip that cost; made closes with this block, before the copy below.
        if (!QFileInfo::exists(shared)) {
            std::fprintf(stderr, "Vytváram demo databázu so %d tovarmi v %s...\n", kCards,
                         qPrintable(shared));
            CentralDbConfig config;
            config.databaseFile = shared;
            CentralDb made(config, clock);
            embedded::DemoOptions options;
            options.cards = kCards;
            embedded::createDemoData(made, options);
        }
        // The database with its attached wholesaler's file beside it.
        for (const QString &name :
             QDir(folder).entryList({QStringLiteral("zef-central-100k.db*")}, QDir::Files))
            QFile::copy(QDir(folder).filePath(name), dir.filePath(name));
        CentralDbConfig config;
        config.databaseFile = dir.filePath(QStringLiteral("zef-central-100k.db"));
        db = std::make_unique<CentralDb>(config, clock);
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        run->state.Partner = kPartner;
        fillRegister();
    }

    void fillRegister()
    {
        // These are single-piece 13-digit barcodes in kod_id order: the first 50,000 become
        // partner 12345's cards, and those after them stay the wholesaler's alone.
        const SqlRows codes = db->query(
            QStringLiteral("select ck.ean from ciarove_kody ck where ck.bal=1 and length(ck.ean)=13 order by "
                           "ck.kod_id"));
        // The wholesaler samples read up to index kOwnCards + 199 * 5 = 50995, so at least
        // kOwnCards + 1000 barcodes are needed.
        if (codes.count() < kOwnCards + 1000)
            qFatal("the demo database has too few barcodes");
        QSqlDatabase central = db->connection();
        QSqlQuery control(central);
        // All 100,000 inserts go in one transaction, so they commit together instead of one by
        // one.
        control.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery insert(central);
        insert.prepare(
            QStringLiteral("INSERT INTO ciselnik_kariet (partner, nazov, ean, kod_polozky, mj, dph, "
                           "cena, jc_mj, jc_koeficient, dod_kod, hmotnost, mnozstvo, nakup, priorita) "
                           "VALUES (?,?,?,NULL,'ks','20','1,20','ks','1','D1','100','1','1',?)"));
        auto add = [&](qint64 partner, const QString &ean, int priorita) {
            insert.bindValue(0, partner);
            insert.bindValue(1, QStringLiteral("Karta ") + ean);
            insert.bindValue(2, ean);
            insert.bindValue(3, priorita);
            if (!insert.exec())
                qFatal("register: %s", qPrintable(insert.lastError().text()));
        };
        for (int i = 0; i < kOwnCards; ++i)
            add(kPartner.toLongLong(), codes.text(i, 0), 0);
        // Each other partner's code is kept by two partners of different priorities.
        for (int i = 0; i < kOtherCards / 2; ++i) {
            add(1 + i % kOtherPartners, othersCode(i), i % 5);
            add(1 + (i + 7) % kOtherPartners, othersCode(i), 5 + i % 3);
        }
        control.exec(QStringLiteral("COMMIT"));
        // There are 200 samples per outcome. Own cards are every 200th up to index 39800, and
        // wholesaler codes start at 50000 in steps of 5. Other partners' codes are every 100th up
        // to 19900, all below 25,000. The not-found codes carry the prefix 2800: i = 7 gives
        // "2800000000007".
        for (int i = 0; i < 200; ++i) {
            own << codes.text(i * 200, 0);
            wholesaler << codes.text(kOwnCards + i * 5, 0);
            others << othersCode(i * 100);
            none << QStringLiteral("2800%1").arg(i, 9, 10, QLatin1Char('0'));
        }
    }
};

std::unique_ptr<Bench> g_bench;

// codes picks one of the four lists, and each iteration takes the next barcode, wrapping round. A
// name that is found when nothing was expected, or missing when a card was expected, marks the run
// as failed.
void lookup(benchmark::State &state, const QStringList Bench::*codes, bool expectFound)
{
    Bench &b = *g_bench;
    CardLookup cardLookup(b.run->services);
    qsizetype next = 0;
    for (auto _ : state) {
        const QStringList &list = b.*codes;
        const CardLookup::Result result = cardLookup.EB_EanLookup(list.at(next++ % list.size()),
                                                                  QStringLiteral("(12345) Potraviny"), false);
        if (result.fields.nazov.isEmpty() == expectFound)
            state.SkipWithError("the lookup did not give the expected outcome");
        benchmark::DoNotOptimize(result);
    }
}

void BM_OwnCard(benchmark::State &state)
{
    lookup(state, &Bench::own, true);
}
void BM_WholesalerCard(benchmark::State &state)
{
    lookup(state, &Bench::wholesaler, true);
}
void BM_OtherPartnersCard(benchmark::State &state)
{
    lookup(state, &Bench::others, true);
}
void BM_NotFound(benchmark::State &state)
{
    lookup(state, &Bench::none, false);
}
// Each outcome runs five repetitions, and only their aggregates are reported; the library chooses
// the iteration count.
BENCHMARK(BM_OwnCard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholesalerCard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OtherPartnersCard)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NotFound)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The data is built before any timing. It is released before Shutdown and before the
    // application object goes away.
    g_bench = std::make_unique<Bench>();
    benchmark::RunSpecifiedBenchmarks();
    g_bench.reset();
    benchmark::Shutdown();
    return 0;
}
