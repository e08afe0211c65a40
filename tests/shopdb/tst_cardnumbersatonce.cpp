// Two workstations creating stock cards in the same shop database at the same
// moment: Oberon on the throwaway MariaDB server, EuroOffice on its SQLite
// stand-in. Every card gets its own number, and the counter ends past all.

#include "shopdb/CardCreationSettings.h"
#include "shopdb/EuroOfficeStockCard.h"
#include "shopdb/OberonCardInsert.h"
#include "shopdb/ShopDb.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/OberonDatabase.h"
#include "support/ServicesFixture.h"

#include <QSet>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

using namespace zef;
using namespace zef::test;

namespace {

// Cards each workstation creates; the assertions expect twice this many, 100 in all.
constexpr int kCardsEach = 50;

// Runs work(0) and work(1) on two threads released together; the errors they
// met, as text.
QStringList atOnce(const std::function<void(int)> &work)
{
    // Counts threads that have started; each spins until both have, so the two work calls overlap
    // as much as the scheduler allows.
    std::atomic<int> ready{0};
    // One list per thread, so the threads never append to the same list.
    QStringList errors[2];
    auto body = [&](int station) {
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        // Only Error and std::exception are turned into text here; other exception types are not
        // caught in this body.
        try {
            work(station);
        } catch (const Error &e) {
            errors[station] << e.message();
        } catch (const std::exception &e) {
            errors[station] << QString::fromLocal8Bit(e.what());
        }
    };
    std::thread first(body, 0);
    std::thread second(body, 1);
    first.join();
    second.join();
    // Station 0's errors come first in the result.
    return errors[0] + errors[1];
}

} // namespace

class TestCardNumbersAtOnce : public QObject {
    Q_OBJECT

private slots:
    void oberonCounterUnderTwoWorkstations()
    {
        OberonDatabase oberon;
        // The counter starts at 1000, so the 100 cards must take idnum 1000 through 1099 and leave
        // the counter at 1100.
        oberon.setNewIDSkladKarty(1000);
        const ShopLogin login = oberon.login();

        // Each workstation has its own run and log (made here: the central
        // database is not touched on the way) and opens its own connection.
        ServicesFixture stations[2];
        // The lambda holds references; stations and login outlive both threads because atOnce
        // joins them before returning.
        const QStringList errors = atOnce([&login, &stations](int station) {
            ServicesFixture &h = stations[station];
            // Each station opens its own connection, so the inserts of the two stations run in
            // separate sessions.
            if (!h.shopDb.DB_Connect_External.open(login))
                throw Error(h.shopDb.DB_Connect_External.lastError());
            CardCreationSettings settings;
            settings.INI_ExternalDB_Sklad = QStringLiteral("00001");
            for (int i = 0; i < kCardsEach; ++i) {
                NewOberonCard card;
                card.nazov = QStringLiteral("Stanica %1 karta %2").arg(station).arg(i);
                card.DPH = QStringLiteral("20");
                card.MJ = QStringLiteral("ks");
                // EAN differs per station and card: station 1, card 5 gives |858001 followed by
                // 0000005|.
                card.EAN = QStringLiteral("|85800%1%2|").arg(station).arg(i, 7, 10, QLatin1Char('0'));
                card.KatalogoveCislo = QStringLiteral("%1-%2").arg(station).arg(i);
                card.MJ_Vaha = QStringLiteral("0");
                card.MJ_Koeficient = QStringLiteral("1");
                // Price with a decimal comma; the final check expects it stored as 1.2 in
                // CenaPredajSDPH1.
                card.Cena = QStringLiteral("1,20");
                card.NakupnaCena = QStringLiteral("1");
                // Each call must take its own number from the shared counter even while the other
                // station is inserting.
                VlozenieNovejKartyDoOberonu(h.services, settings, card);
            }
            h.shopDb.DB_Connect_External.close();
        });

        // All thread errors are joined into the failure message.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        const QStringList numbers =
            oberon.texts(QStringLiteral("select idnum from SkladoveKarty00001 order by idnum"));
        // No lost and no duplicate numbers: 100 rows from 1000 to 1099, 100 distinct Cislo values
        // and the counter at 1100.
        QCOMPARE(numbers.size(), 2 * kCardsEach);
        QCOMPARE(numbers.first(), QStringLiteral("1000"));
        QCOMPARE(numbers.last(), QString::number(1000 + 2 * kCardsEach - 1));
        const QStringList cisla =
            oberon.texts(QStringLiteral("select distinct Cislo from SkladoveKarty00001"));
        QCOMPARE(cisla.size(), 2 * kCardsEach);
        QCOMPARE(oberon.value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt(),
                 1000 + 2 * kCardsEach);
        // Every card complete: its prices and defaults written.
        QCOMPARE(oberon
                     .value(QStringLiteral("select count(*) from SkladoveKarty00001 where "
                                           "CenaPredajSDPH1=1.2 and RND='0'"))
                     .toInt(),
                 2 * kCardsEach);
    }

    void euroOfficeIdsUnderTwoWorkstations()
    {
        EuroOfficeStandIn eo;
        // An existing card with id 7, so the new ids must continue after it and reach 107.
        eo.addCard(7, QStringLiteral("Existujúca"), QStringLiteral("X"));
        const QString file = eo.databaseFile();

        const QStringList errors = atOnce([&file](int station) {
            // Each thread opens its own connection on the same SQLite file.
            ShopConnection shop(QStringLiteral("DB_Connect_External"));
            ShopLogin login;
            login.driver = ShopLogin::Driver::SqliteStandIn;
            login.database = file;
            if (!shop.open(login))
                throw Error(shop.lastError());
            QSqlDatabase db = shop.database();
            // Registers the T-SQL functions the card code calls, here on the real clock.
            sqldialect::registerTSqlFunctions(db, [] { return QDateTime::currentDateTime(); });
            // Statements written in T-SQL are translated for SQLite before they run.
            shop.setTranslate([](const QString &tsql) { return sqldialect::translateTSql(tsql); });
            for (int i = 0; i < kCardsEach; ++i) {
                EuroOfficeStockCard card;
                card.ean = QStringLiteral("85800%1%2").arg(station).arg(i, 7, 10, QLatin1Char('0'));
                card.int_kod = QStringLiteral("%1-%2").arg(station).arg(i);
                card.nazov = card.int_kod;
                card.pj = QStringLiteral("ks");
                // false means the card already existed; every EAN here is new, so that counts as
                // an error.
                if (!createEuroOfficeCardIfMissing(shop, card))
                    throw Error(QStringLiteral("karta uz bola: ") + card.int_kod);
            }
        });

        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        // One query gives the card count, the lowest id, the highest id, and how many cards carry
        // the barcode rebuilt from their int_kod, whose first character is the station and whose
        // text from the third character is the card number.
        const auto counts = eo.sqlite(QStringLiteral(
            "SELECT count(*), min(id), max(id), (SELECT count(*) FROM ciarove_kody k JOIN sklad_karty s ON "
            "s.id = k.sk_id AND k.ck = '85800' || substr(s.int_kod, 1, 1) || printf('%07d', "
            "substr(s.int_kod, 3))) FROM sklad_karty"));
        // 101 cards: 100 new plus card 7, with ids from 7 to 107 and so no gap.
        QCOMPARE(counts.value(0).value(0).toInt(), 2 * kCardsEach + 1);
        QCOMPARE(counts.value(0).value(1).toInt(), 7);
        QCOMPARE(counts.value(0).value(2).toInt(), 7 + 2 * kCardsEach);
        // Each new card carries its own barcode.
        QCOMPARE(counts.value(0).value(3).toInt(), 2 * kCardsEach);
    }
};

QTEST_GUILESS_MAIN(TestCardNumbersAtOnce)
#include "tst_cardnumbersatonce.moc"
