// CreateNewSK on a real MariaDB server: a working order of 300 goods, 150 of
// which the shop's Oberon lacks, against a card table of 20,000 cards. Each
// run looks every item up by its codes, KP and Katalog and creates the 150
// missing cards (one unit of work each); between runs the new cards are taken
// away again and the counter reset. Reports the median seconds of a run.
//
// The MariaDB server: the one named by ZEF_TEST_MARIADB (a connection.ini of
// tests/support/mariadb-fixture.sh), else one started here in a temporary
// folder with that script and stopped at the end.

#include "BenchMariaDb.h"
#include "BenchServices.h"
#include "platform/Feedback.h"
#include "shopdb/StockCardsForOrder.h"
#include "support/MariaDbServer.h"
#include "support/OberonDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace zef;

namespace {

// Times the creation of missing stock cards in an Oberon shop database on MariaDB for one
// partner's working order. Bench builds an embedded central database holding 300 ordered goods,
// fills the shop's card table with 20,000 cards, and writes the shop's login into ini_default.
// BM_CreateNewSK first clears the cards made by the previous run. It then runs
// VlozenieSkladovychKarietDoExternalDB with silent feedback, requires exactly 150 new cards and
// records the seconds. main builds Bench before the benchmark runs, prints the median and destroys
// Bench while the application object still exists.
constexpr int kOberonCards = 20000;
constexpr int kOrdered = 300;
constexpr int kMissing = 150;
// The filled shop cards only reach idnum 20,000, so deleting from here upward removes only cards
// the run created.
constexpr int kFirstNewCard = 100000;
const QString kPartner = QStringLiteral("12345");

// The piece barcode of goods i.
QString pieceCode(int i)
{
    // The barcode is the prefix followed by i padded to eight digits, 13 characters in all;
    // fillShop gives the same code to the even goods so that lookups find them.
    return QStringLiteral("85899%1").arg(i, 8, 10, QLatin1Char('0'));
}

struct Bench {
    // Declared first, so it is constructed before shop and destroyed after it.
    OwnMariaDb server;
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<CentralDb> db;
    std::unique_ptr<benchsupport::BenchServices> run;
    std::unique_ptr<test::OberonDatabase> shop;
    // One entry per iteration, for the median printed by main.
    std::vector<double> seconds;

    Bench()
    {
        CentralDbConfig config;
        config.driver = QStringLiteral("embedded");
        // The central database is a file in the temporary folder, so it goes away with dir.
        config.databaseFile = dir.filePath(QStringLiteral("central.db"));
        db = std::make_unique<CentralDb>(config, clock);
        db->open();
        run = std::make_unique<benchsupport::BenchServices>(*db, clock, dir.path(), true);
        run->state.Partner = kPartner;
        // As the scheduler starts it: no closing message.
        run->state.arguments = QStringList{QStringLiteral("zef"), QStringLiteral("CreateNewSK")};
        fillCentral();

        shop = std::make_unique<test::OberonDatabase>();
        fillShop();
        const ShopLogin login = shop->login();
        setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
        setIni(QStringLiteral("ExternalDB_IP"), login.host);
        setIni(QStringLiteral("ExternalDB_Port"), login.port);
        setIni(QStringLiteral("ExternalDB_Database"), login.database);
        setIni(QStringLiteral("ExternalDB_User"), login.user);
        setIni(QStringLiteral("ExternalDB_Password"), login.password);
        setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("00001"));
        setIni(QStringLiteral("ExternalDB_GetCenaMO"), QStringLiteral("25"));
    }

    // Deleting before inserting leaves one ini_default row per name, even if a name is set twice.
    void setIni(const QString &name, const QString &value)
    {
        const QVariantMap binds{{QStringLiteral("n"), name}, {QStringLiteral("v"), value}};
        db->exec(QStringLiteral("delete from ini_default where ini=:n"), binds);
        db->exec(QStringLiteral("insert into ini_default (ini, val) values (:n, :v)"), binds);
    }

    // Binds values by position in list order; any failed statement ends the program through
    // qFatal.
    void native(QSqlQuery &query, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            qFatal("central: %s", qPrintable(query.lastError().text()));
    }

    // 300 goods in the partner's working order, each with one piece barcode.
    void fillCentral()
    {
        QSqlDatabase central = db->connection();
        QSqlQuery control(central);
        // All 1,500 inserts run in one transaction and commit once at the end.
        control.exec(QStringLiteral("BEGIN IMMEDIATE"));
        QSqlQuery karty(central), skladKarta(central), kody(central), kodyU(central), obj(central);
        karty.prepare(QStringLiteral("INSERT INTO karty (kod_id, int_kod, nazov, used, vb, c_1, dph, pj, "
                                     "kod_id_obalu) VALUES (?,?,?,1,1,1,20,'ks',0)"));
        skladKarta.prepare(QStringLiteral(
            "INSERT INTO kelto.sklad_karta (id, int_kod, nazov, dph, hmotnost_netto, url, typ_t, c_1, c_5) "
            "VALUES (?,?,?,20,500,'l/1000','0100',1,1.5)"));
        kody.prepare(QStringLiteral("INSERT INTO ciarove_kody (kod_id, ean, bal) VALUES (?,?,1)"));
        kodyU.prepare(QStringLiteral("INSERT INTO kelto.b_kod_u (kod_id, bal, skratka) VALUES (?,1,?)"));
        obj.prepare(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena) VALUES (?,?,?,1,?)"));
        for (int i = 1; i <= kOrdered; ++i) {
            // Goods i gets the same id in every table, and int_kod 500000+i, for example 500001
            // for i=1.
            const QString intKod = QString::number(500000 + i);
            const QString nazov = QStringLiteral("Tovar %1").arg(i);
            native(karty, {i, intKod, nazov});
            native(skladKarta, {i, intKod, nazov});
            native(kody, {i, pieceCode(i)});
            native(kodyU, {i, pieceCode(i)});
            // The price is 1.1 plus i modulo 7; for i=10 that is 4.1.
            native(obj, {kPartner.toLongLong(), i, i, 1.1 + i % 7});
        }
        control.exec(QStringLiteral("COMMIT"));
    }

    // 20,000 cards; the even-numbered ordered goods are among them.
    void fillShop()
    {
        QStringList values;
        // Sends the collected rows as one multi-row insert and empties the list; an empty list
        // sends nothing.
        auto flush = [&] {
            if (values.isEmpty())
                return;
            shop->exec(QStringLiteral("insert into SkladoveKarty00001 (idnum, id, EAN, KP, Nazov) values ") +
                       values.join(u','));
            values.clear();
        };
        for (int i = 1; i <= kOberonCards; ++i) {
            // Only even i up to 300 share a barcode with the central goods; for example i=3 and
            // i=301 get the 85800 prefix, so the odd goods are the 150 missing ones.
            const bool ordered = i <= kOrdered && i % 2 == 0;
            const QString ean =
                ordered ? pieceCode(i) : QStringLiteral("85800%1").arg(i, 8, 10, QLatin1Char('0'));
            values << QStringLiteral("(%1,%1,'|%2|','%3','Karta')").arg(i).arg(ean).arg(700000 + i);
            // 20,000 rows at 1,000 per statement make 20 inserts; the flush after the loop sends
            // any remainder.
            if (values.size() >= 1000)
                flush();
        }
        flush();
    }

    void resetShop()
    {
        shop->exec(QStringLiteral("delete from SkladoveKarty00001 where idnum>=%1").arg(kFirstNewCard));
        shop->setNewIDSkladKarty(kFirstNewCard);
    }
};

std::unique_ptr<Bench> g_bench;

using benchsupport::median;

void BM_CreateNewSK(benchmark::State &state)
{
    Bench &b = *g_bench;
    for (auto _ : state) {
        // Runs before the timer starts, so each iteration begins with the same cards and counter.
        b.resetShop();
        SilentFeedback feedback;
        QElapsedTimer timer;
        timer.start();
        const StockCardsForOrder::Result result =
            StockCardsForOrder(b.run->services, feedback).VlozenieSkladovychKarietDoExternalDB();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // Any other count ends the program instead of reporting a time for the wrong amount of
        // work.
        if (result.created != kMissing)
            qFatal("created %d cards, expected %d", result.created, kMissing);
        state.SetIterationTime(seconds);
        b.seconds.push_back(seconds);
        // For example, 300 goods in 0.5 s gives 600.
        state.counters["items_per_s"] = kOrdered / seconds;
    }
}
BENCHMARK(BM_CreateNewSK)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Made after the application object and before the benchmark starts, so filling the databases
    // is never timed.
    g_bench = std::make_unique<Bench>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("CreateNewSK, %d goods (%d missing), %d Oberon cards: median %.3f s\n", kOrdered, kMissing,
                kOberonCards, median(g_bench->seconds));
    // Ends the shop connection and the server before the application object goes.
    g_bench.reset();
    return 0;
}
