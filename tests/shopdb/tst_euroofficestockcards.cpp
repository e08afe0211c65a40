// Stock cards for the ordered goods of a EuroOffice shop, on the SQLite
// stand-in for its SQL Server.

#include "platform/sql/DbError.h"
#include "shopdb/ShopDb.h"
#include "shopdb/StockCardsForOrder.h"
#include "shopdb/TakenKey.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace zef;
using namespace zef::test;

namespace {

constexpr int kPartner = 12345;
const QString kNoneNew = QStringLiteral(
    "inform: Všetky objednané tovary už máte obsiahnuté vo Vašom číselníku skladových kariet.");

QString createdMessage(int count)
{
    return QStringLiteral(
               "inform: Do Vášho informačného systému sa vložilo spolu kariet: %1\n\rProsím "
               "skontrolujte si všetky parametre najnovšie vložených kariet a definujte si na nich Vaše "
               "maloobchodné predajné ceny.")
        .arg(count);
}

QString cells(const QList<QVariantList> &rows)
{
    QStringList lines;
    for (const QVariantList &row : rows) {
        QStringList values;
        for (const QVariant &value : row)
            values << (value.isNull() ? QStringLiteral("NULL") : value.toString());
        lines << values.join(u'|');
    }
    return lines.join(u'\n');
}

} // namespace

class TestEuroOfficeStockCards : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;
    std::unique_ptr<EuroOfficeStandIn> eo;
    RecordingFeedback feedback;
    int orderLine = 0;

    void order(int kodId, const QString &intKod, const QString &nazov, const QString &ean, double price5 = 1)
    {
        CentralDbFixture::Card card;
        card.kodId = kodId;
        card.intKod = intKod;
        card.nazov = nazov;
        card.cena = price5;
        h->fx.addCard(card);
        if (!ean.isEmpty())
            h->fx.addBarcode(kodId, ean);
        h->fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet) VALUES (?,?,?,1)"),
                         {kPartner, ++orderLine, kodId});
    }
    StockCardsForOrder::Result run()
    {
        return StockCardsForOrder(h->services, feedback).VlozenieSkladovychKarietDoExternalDB();
    }
    QString cards()
    {
        return cells(
            eo->sqlite(QStringLiteral("SELECT id, nazov, int_kod, dph, jednotka_p, dod_kod, jednotka_m, "
                                      "obal, zlomky_skala, c_1, dodavatel FROM sklad_karty ORDER BY id")));
    }
    QString barcodes()
    {
        return cells(eo->sqlite(QStringLiteral(
            "SELECT sk_id, ck, balenie, id_sklad, skala FROM ciarove_kody ORDER BY sk_id, ck")));
    }

    // Another program acting meanwhile: the statements run once on the run's
    // own connection as the first statement beginning with trigger is sent
    // (so they go with the run's rollback); *played tells that they ran.
    void playMeanwhile(const QString &trigger, const QStringList &statements, bool *played)
    {
        auto shop = std::make_shared<QSqlDatabase>();
        EuroOfficeStandIn *standIn = eo.get();
        h->shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo->databaseFile(),
            [standIn, shop](QSqlDatabase &db) {
                sqldialect::registerTSqlFunctions(db, [standIn] { return standIn->clock().now(); });
                *shop = db;
            },
            [shop, trigger, statements, played](const QString &tsql) {
                if (!*played && tsql.startsWith(trigger)) {
                    *played = true;
                    QSqlQuery other(*shop);
                    for (const QString &statement : statements)
                        other.exec(statement);
                }
                return sqldialect::translateTSql(tsql);
            },
            EuroOfficeStandIn::sqlServerErrorCodes});
    }

private slots:
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        eo = std::make_unique<EuroOfficeStandIn>();
        h->fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
        h->fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
        h->fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
        EuroOfficeStandIn *standIn = eo.get();
        h->shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo->databaseFile(),
            [standIn](QSqlDatabase &db) {
                sqldialect::registerTSqlFunctions(db, [standIn] { return standIn->clock().now(); });
            },
            [](const QString &tsql) { return sqldialect::translateTSql(tsql); },
            EuroOfficeStandIn::sqlServerErrorCodes});
        h->state.Partner = QString::number(kPartner);
        orderLine = 0;
    }
    void cleanup()
    {
        h.reset();
        eo.reset();
    }

    // Only goods neither whose barcode nor whose code EuroOffice knows get a
    // card: VAT 20, the price "0.00" or the wholesaler's level 5, the supplier.
    void newCards_data()
    {
        QTest::addColumn<QString>("getCenaMO");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("expectedCards");
        QTest::newRow("without prices, no supplier") << ""
                                                     << ""
                                                     << "4|Known|K1|20|ks|K1|ks|NULL|0|0|-1\n"
                                                        "5|Chlieb *Ražný*|2002|20|ks|2002|ks|NULL|0|0|-1\n"
                                                        "6|Syr|2004|20|ks|2004|ks|NULL|0|0|-1";
        QTest::newRow("price level 5, supplier 77") << "1"
                                                    << "77"
                                                    << "4|Known|K1|20|ks|K1|ks|NULL|0|0|-1\n"
                                                       "5|Chlieb *Ražný*|2002|20|ks|2002|ks|NULL|0|1.25|77\n"
                                                       "6|Syr|2004|20|ks|2004|ks|NULL|0|3.5|77";
    }
    void newCards()
    {
        QFETCH(QString, getCenaMO);
        QFETCH(QString, supplier);
        h->fx.setIni(QStringLiteral("ExternalDB_GetCenaMO"), getCenaMO);
        h->fx.setIni(QStringLiteral("ExternalDB_Partner"), supplier);
        eo->addCard(4, QStringLiteral("Known"), QStringLiteral("K1"));
        eo->addBarcode(4, QStringLiteral("8580000000015"));
        order(1, QStringLiteral("2001"), QStringLiteral("Mlieko"),
              QStringLiteral("8580000000015")); // by barcode
        order(2, QStringLiteral("2002"), QStringLiteral("Chlieb 'Ražný'"), QStringLiteral("8580000000022"),
              1.25);
        order(3, QStringLiteral("K1"), QStringLiteral("Maslo"), QStringLiteral("8580000000039")); // by code
        order(4, QStringLiteral("2004"), QStringLiteral("Syr"), QStringLiteral("8580000000046"), 3.5);

        QCOMPARE(run().created, 2);

        QTEST(cards(), "expectedCards");
        QCOMPARE(barcodes(), QStringLiteral("4|8580000000015|1|NULL|NULL\n"
                                            "5|8580000000022|1|NULL|NULL\n"
                                            "6|8580000000046|1|NULL|NULL"));
        QCOMPARE(h->dialogs.shown, QStringList{createdMessage(2)});
    }

    // A repeated run, or a job without a screen, creates nothing twice and
    // still says so (the message is shown in the unattended job too).
    void secondRunCreatesNothing()
    {
        h->state.arguments = QStringList{QStringLiteral("zef"), QStringLiteral("CreateNewSK")};
        order(1, QStringLiteral("2001"), QStringLiteral("Mlieko"), QStringLiteral("8580000000015"));
        QCOMPARE(run().created, 1);
        QCOMPARE(run().created, 0);
        QCOMPARE(eo->sqlite(QStringLiteral("SELECT count(*) FROM sklad_karty")).value(0).value(0).toInt(), 1);
        QCOMPARE(h->dialogs.shown, QStringList({createdMessage(1), kNoneNew}));
    }

    // A failure at an item keeps the cards before it, leaves no card without
    // its barcode, and names the item.
    void failureAtAnItem()
    {
        order(1, QStringLiteral("2001"), QStringLiteral("Mlieko"), QStringLiteral("8580000000015"));
        order(2, QStringLiteral("2002"), QStringLiteral("Chlieb"), QStringLiteral("8580000000022"));
        // The second barcode cannot be written: its card must go with it.
        eo->sqlite(QStringLiteral("CREATE TRIGGER no_second BEFORE INSERT ON ciarove_kody WHEN "
                                  "NEW.ck = '8580000000022' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        try {
            run();
            QFAIL("no error");
        } catch (const StockCardsStopped &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral(
                         "Zakladanie skladových kariet sa zastavilo pri položke: 2002 - Chlieb.")),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("disk full")), qPrintable(e.message()));
        }
        QCOMPARE(cards(), QStringLiteral("1|Mlieko|2001|20|ks|2001|ks|NULL|0|0|-1"));
        QCOMPARE(barcodes(), QStringLiteral("1|8580000000015|1|NULL|NULL"));
    }

    // EuroOffice's own program, which takes no lock, takes the id the run has
    // just read: the run passes over it and the card keeps its barcode.
    void idTakenMeanwhileIsPassedOver()
    {
        eo->addCard(1, QStringLiteral("Stará"), QStringLiteral("S1"));
        bool taken = false;
        playMeanwhile(QStringLiteral("insert into sklad_karty"),
                      {QStringLiteral("INSERT INTO sklad_karty (id, nazov) VALUES "
                                      "((SELECT max(id) + 1 FROM sklad_karty), 'Z EuroOffice')")},
                      &taken);
        order(1, QStringLiteral("2001"), QStringLiteral("Mlieko"), QStringLiteral("8580000000015"));

        QCOMPARE(run().created, 1);
        QVERIFY(taken);
        QCOMPARE(cards(), QStringLiteral("1|Stará|S1|20|ks|S1|ks|NULL|0|0|-1\n"
                                         "2|Z EuroOffice|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL\n"
                                         "3|Mlieko|2001|20|ks|2001|ks|NULL|0|0|-1"));
        QCOMPARE(barcodes(), QStringLiteral("3|8580000000015|1|NULL|NULL"));
    }

    // Another workstation creates the card of the same goods at the same
    // moment: its card is there after this run's look-ups, when this run has
    // taken the lock on the card numbers (played on this run's own
    // connection as that lock is asked for, so it goes with this run's
    // rollback). The look-up repeated under the lock finds it, and this run
    // writes no card of its own: without the repeat it would make a second.
    void sameGoodsFromAnotherWorkstationMeanwhile()
    {
        bool written = false;
        playMeanwhile(QStringLiteral("select max(id) as last_id from sklad_karty"),
                      {QStringLiteral("INSERT INTO sklad_karty (id, nazov, int_kod, dod_kod) VALUES "
                                      "(7, 'Mlieko', '2001', '2001')"),
                       QStringLiteral("INSERT INTO ciarove_kody (sk_id, ck, balenie) VALUES "
                                      "(7, '8580000000015', 1)")},
                      &written);
        order(1, QStringLiteral("2001"), QStringLiteral("Mlieko"), QStringLiteral("8580000000015"));

        QCOMPARE(run().created, 0);

        QVERIFY(written);
        QCOMPARE(eo->sqlite(QStringLiteral("SELECT count(*) FROM sklad_karty")).value(0).value(0).toInt(), 0);
    }

    // The codes a failed insert carries, as the ODBC driver of one Qt version
    // or another reports SQL Server's records: any code of a taken key counts.
    void takenKey_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<bool>("taken");
        QTest::newRow("primary key") << QStringLiteral("2627") << true;
        QTest::newRow("unique index") << QStringLiteral("2601") << true;
        QTest::newRow("all records joined") << QStringLiteral("2627;3621") << true;
        QTest::newRow("joined in another order") << QStringLiteral("3621;2601") << true;
        QTest::newRow("SQLSTATE") << QStringLiteral("23000") << true;
        QTest::newRow("statement terminated only") << QStringLiteral("3621") << false;
        QTest::newRow("a code that contains 2627") << QStringLiteral("12627") << false;
        QTest::newRow("no code") << QString() << false;
        QTest::newRow("SQLite constraint") << QStringLiteral("19") << false;
    }
    void takenKey()
    {
        QFETCH(QString, codes);
        QFETCH(bool, taken);
        QCOMPARE(isTakenKey(DbError(QStringLiteral("chyba"), {}, codes)), taken);
    }

    void emptyOrder()
    {
        QCOMPARE(run().created, 0);
        QCOMPARE(h->dialogs.shown, QStringList{kNoneNew});
    }
};

QTEST_GUILESS_MAIN(TestEuroOfficeStockCards)
#include "tst_euroofficestockcards.moc"
