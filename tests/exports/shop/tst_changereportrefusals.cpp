// A price job whose change report cannot be written stops before it changes
// the shop: the old rules stay, type "7" creates no views, no card changes,
// and nothing is written. Chain cloud prices (type "4") and minimum prices
// ("7").

#include "PriceJobFixture.h"

#include <QDir>
#include <QTest>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

class TestChangeReportRefusals : public QObject {
    Q_OBJECT
private slots:
    void refusedReportChangesNothing_data();
    void refusedReportChangesNothing();
};

namespace {

enum class Refusal {
    TargetIsFolder,    // a folder stands where the report goes
    NameOutsideFolder, // FILE_NAME_SQL names a file outside CESTA
    MissingFolder,     // CESTA does not exist
};

} // namespace

Q_DECLARE_METATYPE(Refusal)

void TestChangeReportRefusals::refusedReportChangesNothing_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<Refusal>("refusal");
    for (const QString typ : {QStringLiteral("4"), QStringLiteral("7")}) {
        const QByteArray t = typ.toLatin1();
        QTest::newRow(t + " target is a folder") << typ << Refusal::TargetIsFolder;
        QTest::newRow(t + " name outside the folder") << typ << Refusal::NameOutsideFolder;
        QTest::newRow(t + " missing folder") << typ << Refusal::MissingFolder;
    }
}

void TestChangeReportRefusals::refusedReportChangesNothing()
{
    QFETCH(QString, typ);
    QFETCH(Refusal, refusal);
    PriceJobFixture f(typ, typ == QLatin1String("4"), refusal != Refusal::MissingFolder);

    QString fileName = QStringLiteral("zmeny.txt");
    if (refusal == Refusal::NameOutsideFolder)
        fileName = QStringLiteral("..\\zef.ini");
    f.x.h.fx.execNative(QStringLiteral("UPDATE payments SET file_name_sql=?"),
                        {QStringLiteral("select '%1' from dual").arg(fileName)});
    if (refusal == Refusal::TargetIsFolder)
        QVERIFY(QDir().mkpath(f.report()));

    // A card the job would change, and an old rule both jobs would delete.
    OberonDatabase::StockCard card;
    card.ean = QStringLiteral("|85800001|");
    card.nazov = QStringLiteral("Tovar");
    card.cenaPredajna1 = QStringLiteral("2");
    card.cenaPredajSDPH1 = QStringLiteral("2.49");
    card.extra = {{QStringLiteral("CenaPredajSDPH4"), QStringLiteral("3.50")}};
    const int id = f.shop.addCard(card);
    if (f.cloud) {
        card.cenaPredajna1 = QStringLiteral("1.62");
        card.cenaPredajSDPH1 = QStringLiteral("1.99");
        f.cloud->addCard(card);
    }
    const QDateTime now = MariaDbServer::now();
    f.shop.addSalePricing(QStringLiteral("Leták S 1"), 50, now.addMonths(-9), now.addMonths(-7),
                          {{QStringLiteral("|85800001|"), 1, 1}});
    f.shop.addSalePricing(QStringLiteral("Leták S 2"), 50, PriceJobFixture::serverDay(-5),
                          PriceJobFixture::serverDay(10), {{QStringLiteral("|85800001|"), 1, 1}});
    const QString cardState = QStringLiteral(
        "select concat(CenaPredajna1,'/',CenaPredajSDPH1,'/',CenaPredajSDPH4) from SkladoveKarty00001");
    const QStringList before = f.shop.texts(cardState);
    const QStringList entries = f.x.entries();

    QCOMPARE(f.run().status, Status::Failed);

    QCOMPARE(f.shop.value(QStringLiteral("select count(*) from stock_extendedsalepricing")).toInt(), 2);
    QCOMPARE(
        f.shop.value(QStringLiteral("select count(*) from stock_extendedsalepricing_stockcarditems")).toInt(),
        2);
    QCOMPARE(f.shop
                 .value(QStringLiteral("select count(*) from information_schema.views where "
                                       "table_schema=database() and table_name like 'zef_min_cena%'"))
                 .toInt(),
             0);
    QCOMPARE(f.shop.texts(cardState), before);
    QCOMPARE(f.cardText(id, QStringLiteral("CenaPredajSDPH1")), QStringLiteral("2.4900"));
    // Nothing written, nothing left behind.
    QCOMPARE(f.x.entries(), entries);
    QCOMPARE(f.x.h.dialogs.texts(QStringLiteral("error")).size(), 1);
    QVERIFY(!f.x.feedback.visible);
}

QTEST_GUILESS_MAIN(TestChangeReportRefusals)
#include "tst_changereportrefusals.moc"
