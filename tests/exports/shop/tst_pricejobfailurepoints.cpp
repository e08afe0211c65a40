// The price jobs with each statement failing in turn, on the central, the
// shop and the chain cloud connection: every card keeps its old price or
// has its new one, and the next run reaches the end state of an undisturbed
// one. Chain cloud prices (type "4"), thirty-day minimum prices ("7") and
// VAT rates ("8").

#include "PriceJobFixture.h"

#include "support/FailingStatements.h"

#include <QTest>

#include <functional>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

namespace {

enum class Connection { Central, Shop, Cloud };

const QString kPrices = QStringLiteral(
    "select concat(idnum,':',CenaPredajSDPH4,':',CenaPredajna4) from SkladoveKarty00001 order by idnum");

void attach(StatementFailure &failure, PriceJobFixture &f, Connection connection)
{
    if (connection == Connection::Central)
        failure.attach(f.x.h.db());
    else if (connection == Connection::Shop)
        failure.attach(f.x.h.shopDb.DB_Connect_External);
    else
        failure.attach(f.x.h.shopDb.DB_Connect_Cloud_Sorba);
}

// How a failed run may leave the cards: each card old or new (a unit per
// card), or all old or all new (one unit for the whole job).
enum class Units { PerCard, Whole };

// Runs the job once per failure point from the cards' old state (setBack):
// a failure leaves the cards as `units` allows, a finished run leaves them
// updated, and the next undisturbed run always reaches the updated state.
// The number of failure points walked.
int walkPriceJob(PriceJobFixture &f, StatementFailure &failure, const std::function<void()> &setBack,
                 const QString &cards, const QStringList &old, const QStringList &updated, Units units)
{
    return walkFailurePoints(failure, [&](int n) {
        setBack();
        f.x.h.dialogs.shown.clear();
        failure.failAt(n); // counted from here

        const Status status = f.run().status;
        failure.stop(); // the checks below are no statements of the run

        const QStringList after = f.shop.texts(cards);
        if (status == Status::Done) {
            QCOMPARE(after, updated);
        } else {
            // Contents, card by card: each old or as the run makes it.
            for (int i = 0; i < after.size(); ++i)
                QVERIFY2(after.at(i) == old.at(i) || after.at(i) == updated.at(i), qPrintable(after.at(i)));
            if (units == Units::Whole)
                QVERIFY2(after == old || after == updated, qPrintable(after.join(u' ')));
            // "Stopped" (exit code 2) exactly when something lasted; any other
            // end leaves every card old.
            QCOMPARE(status == Status::Stopped, after != old);
            QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
        }

        QCOMPARE(f.run().status, Status::Done);
        QCOMPARE(f.shop.texts(cards), updated);
    });
}

} // namespace

Q_DECLARE_METATYPE(Connection)

class TestPriceJobFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void minimumPrices_data();
    void minimumPrices();
    void cloudPrices_data();
    void cloudPrices();
    void vatRates_data();
    void vatRates();
};

void TestPriceJobFailurePoints::minimumPrices_data()
{
    QTest::addColumn<Connection>("connection");
    QTest::newRow("central") << Connection::Central;
    QTest::newRow("shop") << Connection::Shop;
}

void TestPriceJobFailurePoints::minimumPrices()
{
    QFETCH(Connection, connection);
    // Three cards in a promotion that began five days ago, each sold before it.
    PriceJobFixture f(QStringLiteral("7"));
    QStringList codes;
    for (int i = 1; i <= 3; ++i) {
        const QString code = QStringLiteral("|8580000%1|").arg(i);
        codes << code;
        OberonDatabase::StockCard card;
        card.idnum = i;
        card.ean = code;
        card.cenaPredajSDPH1 = QStringLiteral("2.99");
        f.shop.addCard(card);
        OberonDatabase::Movement sale;
        sale.idSkladKarta = i;
        sale.datum = PriceJobFixture::serverDay(-7);
        sale.mnozstvoVydaj = 1;
        sale.cenaSDPHBezZlavy = QStringLiteral("1.%1").arg(i * 11);
        sale.idZKnihy = 3;
        f.shop.addMovement(sale);
    }
    QList<OberonDatabase::PricingItem> items;
    for (const QString &code : codes)
        items.append({code, QStringLiteral("1"), QStringLiteral("1.2")});
    f.shop.addSalePricing(QStringLiteral("Leták S 7"), 50, PriceJobFixture::serverDay(-5),
                          PriceJobFixture::serverDay(10), items);
    const auto setBack = [&] {
        f.shop.exec(QStringLiteral("update SkladoveKarty00001 set CenaPredajSDPH4=3.5, CenaPredajna4=2.8"));
    };
    setBack();
    const QStringList old = f.shop.texts(kPrices);
    QCOMPARE(f.run().status, Status::Done);
    const QStringList updated = f.shop.texts(kPrices);
    QCOMPARE(updated.size(), 3);
    QVERIFY(updated != old);

    StatementFailure failure;
    attach(failure, f, connection);
    // Every card of type "7" is one unit.
    const int points = walkPriceJob(f, failure, setBack, kPrices, old, updated, Units::Whole);
    QVERIFY(points >= (connection == Connection::Central ? 3 : 5));
}

void TestPriceJobFailurePoints::cloudPrices_data()
{
    minimumPrices_data();
    QTest::newRow("cloud") << Connection::Cloud;
}

void TestPriceJobFailurePoints::cloudPrices()
{
    QFETCH(Connection, connection);
    // Three shop cards whose chain prices differ from the shop's.
    PriceJobFixture f(QStringLiteral("4"), true);
    for (int i = 1; i <= 3; ++i) {
        OberonDatabase::StockCard card;
        card.idnum = i;
        card.ean = QStringLiteral("|8580000%1|").arg(i);
        card.cenaPredajna1 = QStringLiteral("2.03");
        card.cenaPredajSDPH1 = QStringLiteral("2.49");
        f.shop.addCard(card);
        card.cenaPredajna1 = QStringLiteral("1.6%1").arg(i);
        card.cenaPredajSDPH1 = QStringLiteral("1.9%1").arg(i);
        f.cloud->addCard(card);
    }
    const QString prices = QStringLiteral(
        "select concat(idnum,':',CenaPredajna1,'/',CenaPredajSDPH1) from SkladoveKarty00001 order by idnum");
    const auto setBack = [&] {
        f.shop.exec(QStringLiteral("update SkladoveKarty00001 set CenaPredajna1=2.03, CenaPredajSDPH1=2.49"));
    };
    const QStringList old = f.shop.texts(prices);
    QCOMPARE(f.run().status, Status::Done);
    const QStringList updated = f.shop.texts(prices);
    QCOMPARE(updated, (QStringList{"1:1.6100/1.9100", "2:1.6200/1.9200", "3:1.6300/1.9300"}));

    StatementFailure failure;
    attach(failure, f, connection);
    const int points = walkPriceJob(f, failure, setBack, prices, old, updated, Units::PerCard);
    QVERIFY(points >= 1);
}

void TestPriceJobFailurePoints::vatRates_data()
{
    minimumPrices_data();
}

void TestPriceJobFailurePoints::vatRates()
{
    QFETCH(Connection, connection);
    // Four cards at 20 %: the goods' central rates move two of them to 19 %
    // and two to 5 %, one by its customs tariff; their prices are rounded.
    PriceJobFixture f(QStringLiteral("8"));
    for (int i = 1; i <= 4; ++i) {
        const QString code = QStringLiteral("8580000%1").arg(i);
        OberonDatabase::StockCard card;
        card.ean = u'|' + code + u'|';
        card.nazov = QStringLiteral("Tovar");
        card.sadzbaDPH = 20;
        card.customsTariffCode = i == 1 ? QVariant("19") : QVariant();
        card.cenaPredajSDPH1 = QStringLiteral("2.456");
        card.cenaPredajna1 = QStringLiteral("1.1111");
        card.extra = {{QStringLiteral("SadzbaDPHNakup"), 20}, {QStringLiteral("ZaokruhlenieCP"), 4}};
        f.shop.addCard(card);
        CentralDbFixture::Card goods;
        goods.kodId = 200 + i;
        goods.intKod = QString::number(goods.kodId);
        goods.nazov = QStringLiteral("Tovar ") + code;
        goods.dph = i % 2 ? 19 : 5;
        f.x.h.fx.addCard(goods);
        f.x.h.fx.addBarcode(goods.kodId, code);
    }
    const QString cards = QStringLiteral(
        "select concat(idnum,':',SadzbaDPH,'/',SadzbaDPHNakup,'/',CenaPredajna1,'/',ZaokruhlenieCP,'/',"
        "CenaPredajSDPH1) from SkladoveKarty00001 order by idnum");
    const auto setBack = [&] {
        f.shop.exec(QStringLiteral("update SkladoveKarty00001 set SadzbaDPH=20, SadzbaDPHNakup=20, "
                                   "CenaPredajna1=1.1111, ZaokruhlenieCP=4, CenaPredajSDPH1=2.456"));
    };
    const QStringList old = f.shop.texts(cards);
    QCOMPARE(f.run().status, Status::Done);
    const QStringList updated = f.shop.texts(cards);
    QCOMPARE(updated.size(), 4);
    QVERIFY(updated != old);

    StatementFailure failure;
    attach(failure, f, connection);
    // One unit: rates and rounded prices of all cards change together.
    const int points = walkPriceJob(f, failure, setBack, cards, old, updated, Units::Whole);
    QVERIFY(points >= (connection == Connection::Central ? 3 : 5));
}

QTEST_GUILESS_MAIN(TestPriceJobFailurePoints)
#include "tst_pricejobfailurepoints.moc"
