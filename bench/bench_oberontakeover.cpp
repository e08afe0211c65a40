// Taking over an Oberon order document of 300 lines (300 barcodes of the
// 100000-card demo central database) into the working order of partner
// 12345, on a real MariaDB server as Oberon: from "Predplniť" (the chooser
// returns the document) to the working order read for the grid with its
// totals line. Reports the median.
//
// The MariaDB server: the one named by ZEF_TEST_MARIADB (a connection.ini of
// tests/support/mariadb-fixture.sh), else one started here in a temporary
// folder with that script and stopped at the end.

#include "BenchMariaDb.h"
#include "BenchServices.h"
#include "centraldb/embedded/DemoData.h"
#include "import/OberonOrderTakeover.h"
#include "order/WorkingOrder.h"
#include "order/WorkingOrderModel.h"
#include "platform/Feedback.h"
#include "support/OberonDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zef;

namespace {

constexpr int kCards = 100000;
constexpr int kLines = 300;
constexpr int kRepetitions = 9;
const QString kPartner = QStringLiteral("12345");

struct Bench {
    OwnMariaDb server;
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    std::unique_ptr<test::OberonDatabase> shop;
    qint64 document = 0;
    std::vector<double> seconds;

    Bench()
    {
        embedded::DemoOptions options;
        options.cards = kCards;
        db = benchsupport::openDemoDatabase(dir.path(), clock, options);
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        run->state.splitIdentifier(QString::fromLatin1(embedded::kDemoIdentifier));
        run->state.INI_PodmienkaImportObjPlatneKarty = QStringLiteral(" 1=1 ");

        shop = std::make_unique<test::OberonDatabase>();
        // Barcodes spread over the goods, each line of its own card.
        const SqlRows codes = db->query(
            QStringLiteral("select min(ean) from ciarove_kody where bal=1 group by kod_id order by kod_id"));
        if (codes.count() < kLines)
            qFatal("the demo database has too few barcodes");
        QList<test::OberonDatabase::DocumentLine> lines;
        const int step = codes.count() / kLines;
        for (int i = 0; i < kLines; ++i)
            lines.append({codes.text(i * step, 0), 1 + i % 6});
        document = shop->addDocument(test::OberonDatabase::Document::Prijate, QStringLiteral("OP-300"),
                                     QStringLiteral("KELTO"), QDateTime::currentDateTime(), lines);

        const ShopLogin login = shop->login();
        setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"));
        setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
        setIni(QStringLiteral("ExternalDB_IP"), login.host);
        setIni(QStringLiteral("ExternalDB_Port"), login.port);
        setIni(QStringLiteral("ExternalDB_Database"), login.database);
        setIni(QStringLiteral("ExternalDB_User"), login.user);
        setIni(QStringLiteral("ExternalDB_Password"), login.password);
        setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("00001"));
    }

    void setIni(const QString &name, const QString &value)
    {
        const QVariantMap binds{
            {QStringLiteral("n"), name}, {QStringLiteral("v"), value}, {QStringLiteral("p"), kPartner}};
        db->exec(QStringLiteral("delete from ini where ini=:n and partner=:p"), binds);
        db->exec(QStringLiteral("insert into ini (ini, val, partner) values (:n, :v, :p)"), binds);
    }

    // One takeover; the seconds from the choice to the order read for the grid.
    double takeOver()
    {
        SilentFeedback feedback;
        WorkingOrderModel model(run->services.regional);
        QElapsedTimer timer;
        QString totals;
        OberonOrderTakeover(run->services, feedback)
            .BT_IMG_NacitajOberonObjClick(
                [&](const QList<OberonDocument> &) -> std::optional<qint64> {
                    timer.start();
                    return document;
                },
                [&] {
                    WorkingOrder order(run->services);
                    model.setRows(order.rows());
                    totals = order.totalsLine();
                });
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        // Deposit packaging of the goods adds lines of its own.
        if (model.rowCount() < kLines)
            qFatal("the working order has %d lines, fewer than %d (%s)", model.rowCount(), kLines,
                   qPrintable(totals));
        return elapsed;
    }
};

std::unique_ptr<Bench> g_bench;

void BM_OberonDocumentTakeover(benchmark::State &state)
{
    Bench &b = *g_bench;
    for (auto _ : state) {
        const double seconds = b.takeOver();
        state.SetIterationTime(seconds);
        b.seconds.push_back(seconds);
    }
}

} // namespace

BENCHMARK(BM_OberonDocumentTakeover)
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
        g_bench->takeOver(); // warm-up: caches and prepared statements
        benchmark::RunSpecifiedBenchmarks();
        std::vector<double> values = g_bench->seconds;
        std::sort(values.begin(), values.end());
        if (!values.empty())
            printf("\nOberon document of %d lines into the working order: median %.0f ms\n", kLines,
                   values[values.size() / 2] * 1000);
        g_bench.reset();
    }
    benchmark::Shutdown();
    return 0;
}
