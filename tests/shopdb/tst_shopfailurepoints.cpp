// The shop database's units of work with each statement failing in turn, on
// the central and on the shop connection. Stock cards for the ordered goods
// (the CreateNewSK job and the follow-up of a sent order), in Oberon and in
// EuroOffice: every card whole or absent, no card twice after the next run,
// Oberon's counter never behind an existing card. The order document in
// EuroOffice: whole or absent.

#include "shopdb/EuroOfficeOrderTransfer.h"
#include "shopdb/ShopDb.h"
#include "shopdb/StockCardsForOrder.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/FailingStatements.h"
#include "support/OberonDatabase.h"
#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"

#include <QTest>

#include <tuple>

using namespace zef;
using namespace zef::test;

namespace {

constexpr int kPartner = 12345;
const QString kTable = QStringLiteral("SkladoveKarty00001");

enum class Connection { Central, Shop };

// A card of the wholesaler in the partner's working order.
void orderGoods(ServicesFixture &h, int line, int kodId, const QString &intKod, const QString &nazov,
                const QStringList &codes, const QVariant &alkohol = {}, const QVariant &objem = {})
{
    CentralDbFixture::Card card;
    card.kodId = kodId;
    card.intKod = intKod;
    card.nazov = nazov;
    card.dph = 20;
    h.fx.addCard(card);
    h.fx.execNative(QStringLiteral("UPDATE kelto.sklad_karta SET dph=20, hmotnost_netto=500, url='l/1000', "
                                   "typ_t='0100', mnozstvo_alkoholu=?, objem_netto=? WHERE id=?"),
                    {alkohol, objem, kodId});
    for (const QString &code : codes)
        h.fx.addBarcode(kodId, code);
    h.fx.execNative(QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena) VALUES (?,?,?,1,1.0)"),
                    {kPartner, line, kodId});
}

void attach(StatementFailure &failure, Connection connection, ServicesFixture &h)
{
    if (connection == Connection::Central)
        failure.attach(h.db());
    else
        failure.attach(h.shopDb.DB_Connect_External);
}

// What a run tells: "" when it ended normally.
QString runCards(ServicesFixture &h, bool *changedShop = nullptr)
{
    RecordingFeedback feedback;
    if (changedShop)
        *changedShop = false;
    try {
        StockCardsForOrder(h.services, feedback).VlozenieSkladovychKarietDoExternalDB();
    } catch (const StockCardsStopped &stopped) {
        // What the job reads to choose between exit codes 1 and 2.
        if (changedShop)
            *changedShop = stopped.changedShop();
        return stopped.message();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// Oberon's cards as the run leaves them, one line per card by KP (the
// wholesaler's code), without the moments they were written.
QStringList oberonCards(OberonDatabase &oberon)
{
    return oberon.texts(
        QStringLiteral("select concat_ws('|', KP, IDNum, Cislo, Nazov, EAN, PokladnaKodPolozky, "
                       "CenaPredajSDPH1, CenaPredajna1, CenaObstar, LiehOznamenie, LiehObjemPercento, "
                       "NumberLinkedItem, RecepturaPocetPorcii, Rabat1) from ") +
        kTable + QStringLiteral(" order by KP, IDNum"));
}

// The EuroOffice cards with their barcodes, one line per card.
QStringList euroOfficeCards(EuroOfficeStandIn &eo)
{
    QStringList lines;
    for (const QVariantList &row : eo.sqlite(
             QStringLiteral("SELECT k.dod_kod || '|' || k.id || '|' || k.nazov || '|' || k.c_1 || '|' || "
                            "coalesce((SELECT group_concat(ck, ',') FROM ciarove_kody c WHERE c.sk_id = "
                            "k.id), '-') FROM sklad_karty k ORDER BY k.dod_kod, k.id")))
        lines << row.value(0).toString();
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(Connection)

class TestShopFailurePoints : public QObject {
    Q_OBJECT

    // Two new cards (wine with its bottle linked, bread) and a card whose
    // list of barcodes grows; the counter stands at 100.
    struct OberonShop {
        ServicesFixture h;
        OberonDatabase oberon;
        OberonShop()
        {
            for (const char *name : {"CenaPredajSDPH1", "CenaObstar", "MJ_PorovnanieCenyKoeficient"})
                oberon.setColumnType(kTable, QString::fromLatin1(name), QStringLiteral("VARCHAR(50)"));
            oberon.writeShopParams(h.fx);
            oberon.setNewIDSkladKarty(100);
            h.state.Partner = QString::number(kPartner);
            h.state.arguments = QStringList{QStringLiteral("zef"), QStringLiteral("CreateNewSK")};
            h.fx.setIni(QStringLiteral("ExternalDB_GetCenaMO"), QStringLiteral("25"));
            orderGoods(h, 1, 1, QStringLiteral("1001"), QStringLiteral("Víno"),
                       {QStringLiteral("8581000000011")}, 12.5, 0.75);
            h.fx.execNative(QStringLiteral("UPDATE karty SET kod_id_obalu=3 WHERE kod_id=1"));
            h.fx.addCard(3, QStringLiteral("900"), QStringLiteral("Fľaša zálohovaná"));
            OberonDatabase::StockCard bottle;
            bottle.idnum = 7;
            bottle.typKarty = 9;
            bottle.kp = QStringLiteral("900");
            bottle.cislo = QStringLiteral("OB900");
            oberon.addCard(bottle);
            orderGoods(h, 2, 2, QStringLiteral("1002"), QStringLiteral("Chlieb"),
                       {QStringLiteral("8581000000028")});
            orderGoods(h, 3, 4, QStringLiteral("1004"), QStringLiteral("Syr"),
                       {QStringLiteral("8581000000042"), QStringLiteral("8581000000059")});
            OberonDatabase::StockCard cheese;
            cheese.idnum = 5;
            cheese.kp = QStringLiteral("1004");
            cheese.ean = OberonDatabase::eanList({QStringLiteral("8581000000042")});
            oberon.addCard(cheese);
        }
        // Back to the cards before a run: the run's new cards gone, the
        // cheese with its one barcode, the counter at 100.
        void reset()
        {
            oberon.exec(QStringLiteral("delete from ") + kTable + QStringLiteral(" where IDNum >= 100"));
            oberon.exec(
                QStringLiteral("update ") + kTable + QStringLiteral(" set EAN=:ean where IDNum=5"),
                {{QStringLiteral("ean"), OberonDatabase::eanList({QStringLiteral("8581000000042")})}});
            oberon.setNewIDSkladKarty(100);
        }
        int counter()
        {
            return oberon.value(QStringLiteral("select NewIDSkladKarty from SkladMain")).toInt();
        }
        int lastCard() { return oberon.value(QStringLiteral("select max(IDNum) from ") + kTable).toInt(); }
    };

    struct EuroOfficeShop {
        ServicesFixture h;
        EuroOfficeStandIn eo;
        EuroOfficeShop()
        {
            h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
            h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
            h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
            h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
                eo.databaseFile(),
                [this](QSqlDatabase &db) {
                    sqldialect::registerTSqlFunctions(db, [this] { return eo.clock().now(); });
                },
                [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
            h.state.Partner = QString::number(kPartner);
            orderGoods(h, 1, 1, QStringLiteral("1001"), QStringLiteral("Mlieko"),
                       {QStringLiteral("8581000000011")});
            orderGoods(h, 2, 2, QStringLiteral("1002"), QStringLiteral("Chlieb"),
                       {QStringLiteral("8581000000028")});
            // Known to EuroOffice by its barcode: no card.
            orderGoods(h, 3, 4, QStringLiteral("1004"), QStringLiteral("Syr"),
                       {QStringLiteral("8581000000042")});
            eo.addCard(50, QStringLiteral("Syr"), QStringLiteral("S-50"));
            eo.addBarcode(50, QStringLiteral("8581000000042"));
        }
    };

private slots:
    void oberon_data();
    void oberon();
    void euroOffice_data() { oberon_data(); }
    void euroOffice();
    void orderTransfer_data() { oberon_data(); }
    void orderTransfer();
};

void TestShopFailurePoints::oberon_data()
{
    QTest::addColumn<Connection>("connection");
    QTest::newRow("central") << Connection::Central;
    QTest::newRow("shop") << Connection::Shop;
}

void TestShopFailurePoints::oberon()
{
    QFETCH(Connection, connection);
    QStringList whole;
    {
        OberonShop shop;
        QCOMPARE(runCards(shop.h), QString());
        whole = oberonCards(shop.oberon);
        QCOMPARE(whole.size(), 4); // the bottle, cheese, wine and bread
        QCOMPARE(shop.counter(), 102);
    }

    // One shop for the walk, set back at each failure point.
    OberonShop shop;
    StatementFailure failure;
    attach(failure, connection, shop.h);
    const int points = walkFailurePoints(failure, [&](int n) {
        shop.reset();
        const QStringList before = oberonCards(shop.oberon);
        failure.failAt(n); // counted from here
        bool toldChanged = false;
        const QString error = runCards(shop.h, &toldChanged);
        failure.stop(); // the checks below are no statements of the run

        // A run that stopped says it changed the shop exactly when it did:
        // the job's exit code 2 against 1 rests on it.
        if (!error.isEmpty())
            QCOMPARE(toldChanged, oberonCards(shop.oberon) != before);

        // Each card there is whole: as the undisturbed run leaves it, or
        // the cheese still with its old list of barcodes.
        for (const QString &card : oberonCards(shop.oberon))
            QVERIFY2(whole.contains(card) || card.startsWith(QStringLiteral("1004|5|")), qPrintable(card));
        QVERIFY(shop.counter() > shop.lastCard());
        if (error.isEmpty())
            QCOMPARE(oberonCards(shop.oberon), whole);

        QCOMPARE(runCards(shop.h), QString());
        QCOMPARE(oberonCards(shop.oberon), whole);
        QCOMPARE(shop.counter(), 102);
    });
    QVERIFY(points > 5);
}

void TestShopFailurePoints::euroOffice()
{
    QFETCH(Connection, connection);
    QStringList whole;
    {
        EuroOfficeShop shop;
        QCOMPARE(runCards(shop.h), QString());
        whole = euroOfficeCards(shop.eo);
        QCOMPARE(whole.size(), 3);
    }

    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        EuroOfficeShop shop;
        attach(failure, connection, shop.h);
        const QString error = runCards(shop.h);
        failure.stop(); // the checks below are no statements of the run

        for (const QString &card : euroOfficeCards(shop.eo))
            QVERIFY2(whole.contains(card), qPrintable(card));
        if (error.isEmpty())
            QCOMPARE(euroOfficeCards(shop.eo), whole);

        QCOMPARE(runCards(shop.h), QString());
        QCOMPARE(euroOfficeCards(shop.eo), whole);
    });
    QVERIFY(points > 3);
}

// The working order of three items, one of them unknown to EuroOffice, as
// a document after document 122 of warehouse 1.
void TestShopFailurePoints::orderTransfer()
{
    QFETCH(Connection, connection);
    const auto document = [](EuroOfficeStandIn &eo) {
        QStringList rows;
        for (const QString &table : {QStringLiteral("objd_l"), QStringLiteral("objd_o")})
            rows << QString::number(
                eo.sqlite(QStringLiteral("SELECT count(*) FROM ") + table).first().first().toInt());
        for (const EuroOfficeStandIn::Call &call : eo.calls())
            rows << call.proc + u':' + call.arg;
        for (const QVariantList &row :
             eo.sqlite(QStringLiteral("SELECT l.rid || '|' || o.id_r || '|' || o.sk_id || '|' || o.mnozstvo "
                                      "FROM objd_l l JOIN objd_o o "
                                      "ON o.rid_o = l.rid ORDER BY o.id_r")))
            rows << row.value(0).toString();
        return rows;
    };
    const QStringList before{"1", "0"};
    const QStringList whole{"2",
                            "3",
                            "pOBJD_Prepocitaj:00525001123",
                            "pOBJD_Prepocitaj:00525001123",
                            "00525001123|1|1|6",
                            "00525001123|2|2|2",
                            "00525001123|3|0|1"};

    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        ServicesFixture h;
        EuroOfficeStandIn eo;
        h.state.Partner = QString::number(kPartner);
        h.fx.clock().setNow(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
        eo.clock().setNow(QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
        h.fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MSSQL2005"));
        h.fx.setIni(QStringLiteral("ExternalDB_IP"), QStringLiteral("eo-server"));
        h.fx.setIni(QStringLiteral("ExternalDB_Sklad"), QStringLiteral("1"));
        h.shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo.databaseFile(),
            [&eo](QSqlDatabase &db) {
                sqldialect::registerTSqlFunctions(db, [&eo] { return eo.clock().now(); });
            },
            [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
        eo.addOrder(122, QStringLiteral("00524001122"), 1);
        eo.addCard(1, QStringLiteral("Mlieko"), QStringLiteral("100"), 20);
        eo.addBarcode(1, QStringLiteral("8580000000011"));
        eo.addCard(2, QStringLiteral("Chlieb"), QStringLiteral("200"), 10);
        int line = 0;
        for (const auto &[kodId, intKod, ean, pocet] :
             {std::tuple{1001, "100", "8580000000011", 6}, std::tuple{1002, "200", "8580000000022", 2},
              std::tuple{1003, "300", "8580000000033", 1}}) {
            h.fx.addCard(kodId, QString::fromLatin1(intKod), QStringLiteral("Tovar"));
            h.fx.addBarcode(kodId, QString::fromLatin1(ean));
            h.fx.execNative(
                QStringLiteral("INSERT INTO obj (partner, id, kod_id, pocet, cena) VALUES (?, ?, ?, ?, 1.5)"),
                {kPartner, ++line, kodId, pocet});
        }
        attach(failure, connection, h);

        QString error;
        try {
            EuroOfficeOrderTransfer(h.services).VlozenieObjednavkyDoExternalDB();
        } catch (const Error &e) {
            error = e.message();
        }
        failure.stop(); // the checks below are no statements of the run

        const QStringList after = document(eo);
        QVERIFY2(after == before || after == whole, qPrintable(after.join(u' ')));
        QCOMPARE(after == whole, error.isEmpty());
    });
    QVERIFY(points > 5);
}

QTEST_GUILESS_MAIN(TestShopFailurePoints)
#include "tst_shopfailurepoints.moc"
