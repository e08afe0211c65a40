// The flyer and season imports with each central statement failing in turn:
// a failed statement is no bad row. The import stops and the previous flyer
// or season stays whole, or (the failure absorbed before the import's unit)
// the new one is stored whole; no row is ever passed over for it.

#include "ChainImportHarness.h"

#include "services/GeneralErrorHandler.h"
#include "support/FailingStatements.h"
#include "workbooks/FlyerImport.h"
#include "workbooks/SeasonImport.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

namespace {

// Three barcodes; the cheese one is only 8 digits long.
const QString kMilk = QStringLiteral("8586000123456");
const QString kRoll = QStringLiteral("8586000123457");
const QString kCheese = QStringLiteral("85860001");

// A fixed row of 14 entries; only the name, price and ean change between the three flyer rows.
QStringList flyerRow(const QString &ean, const QString &name, const QString &price)
{
    return {QStringLiteral("n:1234"),
            QString(),
            name,
            QStringLiteral("n:6"),
            QStringLiteral("n:20"),
            price,
            ean,
            QStringLiteral("d:2024-03-01"),
            QStringLiteral("d:2024-03-31"),
            QStringLiteral("Leták"),
            QStringLiteral("áno"),
            QStringLiteral("nie"),
            QString(),
            QStringLiteral("A")};
}

// 14 entries; column8 is the eighth entry, and only the Rožok row fills it, with the season name
// that shows up in the expected head.
QStringList seasonRow(const QString &ean, const QString &name, const QString &price,
                      const QString &column8 = {})
{
    return {
        QStringLiteral("n:1234"), QString(), QString(), name,      QString(), QString(), QString(), column8,
        QStringLiteral("n:20"),   QString(), price,     QString(), QString(), ean};
}

const QList<QStringList> kFlyer = {flyerRow(kMilk, QStringLiteral("Mlieko"), QStringLiteral("0,99")),
                                   flyerRow(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10")),
                                   flyerRow(kCheese, QStringLiteral("Syr"), QStringLiteral("2,00"))};

// A title row, a head row with SeasonImport::kHeadText and the date span, a row starting with
// "Kód", then three article rows; the cheese price "2" has no decimals.
QList<QStringList> season()
{
    return {{QStringLiteral("Sorba – sezónna akcia")},
            {QString(), QString(), QString(), SeasonImport::kHeadText, QString(), QString(), QString(),
             QStringLiteral("01.03.2024 - 31.03.2024")},
            {QStringLiteral("Kód")},
            seasonRow(kMilk, QStringLiteral("Mlieko"), QStringLiteral("1,50")),
            seasonRow(kRoll, QStringLiteral("Rožok"), QStringLiteral("0,10"), QStringLiteral("Jarná sezóna")),
            seasonRow(kCheese, QStringLiteral("Syr"), QStringLiteral("2"))};
}

// True when the run stopped with an error shown.
bool stopped(ChainImportHarness &h, StatementFailure &failure, const std::function<void()> &import)
{
    // Earlier dialogs are cleared so the error check sees only this run's.
    h.dialogs.shown.clear();
    runGuarded(h.dialogs, import);
    failure.stop(); // the checks after it are no statements of the run
    // An error text shown means the import stopped; no error means the failure was absorbed.
    return !h.dialogs.texts(QStringLiteral("error")).isEmpty();
}

} // namespace

class TestWorkbookFailurePoints : public QObject {
    Q_OBJECT

private slots:
    void flyer();
    void season();
};

void TestWorkbookFailurePoints::flyer()
{
    // A run with no failure gives the complete stored flyer that every absorbed-failure run must
    // match.
    QStringList whole;
    {
        ChainImportHarness h;
        h.offerWorkbook(QStringLiteral("xlsx"), workbookOfRows(kFlyer));
        QVERIFY(FlyerImport(h.services, h.feedback).NacitajSorbaLetakXLS());
        whole = h.flyer();
        QCOMPARE(whole.size(), 3);
    }
    StatementFailure failure;
    // Each call builds a fresh harness with a previous flyer, so no state carries over from one
    // failure point to the next.
    const int points = walkFailurePoints(failure, [&](int) {
        ChainImportHarness h;
        h.addPreviousFlyer();
        h.offerWorkbook(QStringLiteral("xlsx"), workbookOfRows(kFlyer));
        failure.attach(h.db());

        FlyerImport import(h.services, h.feedback);
        // Two outcomes are allowed: stopped with the previous flyer intact, or completed with the
        // whole new flyer and an empty chain flyer table.
        if (stopped(h, failure, [&] { import.NacitajSorbaLetakXLS(); })) {
            QCOMPARE(h.flyer(), QStringList{ChainImportHarness::previousFlyerRow()});
            QCOMPARE(h.chainFlyerTableRows(), 7);
        } else {
            QCOMPARE(h.flyer(), whole);
            QCOMPARE(h.chainFlyerTableRows(), 0);
        }
        // A failed statement must not be counted as a passed-over row or logged as a bad row.
        QCOMPARE(import.passedOver(), 0);
        QCOMPARE(h.localLogTexts().filter(QStringLiteral("Chyba: Riadok:")), QStringList());
        // No unit may stay open after the run, whether it stopped or not.
        QCOMPARE(h.db().unitDepth(), 0);
    });
    // Requires the walk to have reached more than five statements, so a test that failed nothing
    // cannot pass.
    QVERIFY(points > 5);
}

void TestWorkbookFailurePoints::season()
{
    // A run with no failure gives the complete season articles and head to compare against.
    QStringList whole;
    {
        ChainImportHarness h;
        h.offerWorkbook(QStringLiteral("xls"), workbookOfRows(::season()));
        QVERIFY(SeasonImport(h.services, h.feedback).NacitajSorbaSezonuXLS());
        whole = h.seasonArticles();
        QCOMPARE(whole.size(), 3);
        // The head combines the name from the Rožok row with the dates from the head row.
        QCOMPARE(h.seasonHead(), QStringList{QStringLiteral("Jarná sezóna|01.03.2024|31.03.2024")});
    }
    StatementFailure failure;
    const int points = walkFailurePoints(failure, [&](int) {
        ChainImportHarness h;
        h.addPreviousSeason();
        h.offerWorkbook(QStringLiteral("xls"), workbookOfRows(::season()));
        failure.attach(h.db());

        SeasonImport import(h.services, h.feedback);
        // Either the previous season's head and article remain alone, or the new head and all
        // three articles are stored.
        if (stopped(h, failure, [&] { import.NacitajSorbaSezonuXLS(); })) {
            QCOMPARE(h.seasonHead(), QStringList{ChainImportHarness::previousSeasonHead()});
            QCOMPARE(h.seasonArticles(), QStringList{ChainImportHarness::previousSeasonArticle()});
        } else {
            QCOMPARE(h.seasonHead(), QStringList{QStringLiteral("Jarná sezóna|01.03.2024|31.03.2024")});
            QCOMPARE(h.seasonArticles(), whole);
        }
        QCOMPARE(import.passedOver(), 0);
        // A failed statement must never be logged as a wrong price.
        QCOMPARE(h.localLogTexts().filter(QStringLiteral("Nespravna cena")), QStringList());
        QCOMPARE(h.db().unitDepth(), 0);
    });
    QVERIFY(points > 5);
}

QTEST_GUILESS_MAIN(TestWorkbookFailurePoints)
#include "tst_workbookfailurepoints.moc"
