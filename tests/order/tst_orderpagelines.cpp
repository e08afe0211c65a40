/*
 * Checks the two summary labels of the order page, the items total and the threshold line, for an
 * empty, a small and a large order. Each row builds a harness with online prices and a minimum
 * order value of 150, opens the page for a partner in a window of fixed size and reads the label
 * texts. The total without VAT must carry the expected amount with two decimals, and neither
 * label's text may be wider than the label that shows it.
 */
#include "OrderHarness.h"
#include "order/widgets/OrderPage.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace zef;
using namespace zef::test;

// The lines the order page writes for the worker: whole, never cut at the
// end, amounts with two decimals.
class TestOrderPageLines : public QObject {
    Q_OBJECT

private slots:
    // The third column is the expected total without VAT as the page formats it: comma as decimal
    // mark, no-break spaces between thousands.
    void totalsLineIsNeverCut_data()
    {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("withoutVat");
        QTest::newRow("empty order") << 0 << 0.0 << QStringLiteral("0,00");
        QTest::newRow("small") << 3 << 0.5 << QStringLiteral("1,50");
        // 99999 × 987,65 = 98 764 012,35, long enough to show whether the totals label cuts off
        // its end.
        QTest::newRow("large") << 99999 << 987.65 << QStringLiteral("98\u00a0764\u00a0012,35");
    }
    void totalsLineIsNeverCut()
    {
        QFETCH(int, pieces);
        QFETCH(double, price);
        QFETCH(QString, withoutVat);
        OrderHarness h;
        h.state.CenyOnline = true;
        h.fx.setIni(QStringLiteral("ObjMinimalnaHodnota"), QStringLiteral("150"), 12345);
        h.card(100, QStringLiteral("4711"), QStringLiteral("Minerálka"));
        // The empty row adds no item, so the total is 0,00 and the whole minimum is missing.
        if (pieces > 0)
            h.addItem(1, 100, pieces, 0, price);
        QWidget window;
        // The page gets a fixed size so label widths are the ones a real window gives, making the
        // width check below meaningful.
        window.resize(1018, 575);
        auto *page = new OrderPage(h.services, &window);
        page->setDialogs(new TFormTovarKoder(&window), new TFormInfoOTovare(&window),
                         new TFormPoznamka(&window), new TFormInfoObrazok(&window));
        page->resize(1018, 575);
        page->enterForPartner(QStringLiteral("(501) Potraviny Jana, Hlavná 1"));

        const QString totals = page->LB_Poloziek->text();
        QVERIFY2(
            totals.contains(QStringLiteral("Suma celkom bez DPH: ") + withoutVat + QStringLiteral(" Eur")),
            qPrintable(totals));
        // Measures each label's text in its own font; a text wider than the label would be cut at
        // the end.
        for (QLabel *line : {page->LB_Poloziek, page->LB_Hranice})
            QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(line->text()) <= line->width(),
                     qPrintable(line->text()));
        // The threshold line beside it speaks the same form.
        if (pieces == 0)
            QCOMPARE(
                page->LB_Hranice->text(),
                QStringLiteral("Do minimálnej hodnoty objednávky (150,00 Eur bez DPH) chýba 150,00 Eur."));
    }
};

QTEST_MAIN(TestOrderPageLines)
#include "tst_orderpagelines.moc"
