/*
 * Checks exactSalePrice, which turns a decimal text price, a whole margin and a whole VAT percent
 * into the sale price text rounded to the cent, or gives no value when the text is not a number.
 */
#include "shopdb/SalePrice.h"

#include <QTest>

using namespace zef;

// The sale price of a new card from the purchase price, margin and VAT.
class TestSalePrice : public QObject {
    Q_OBJECT

private slots:
    void prices_data()
    {
        QTest::addColumn<QString>("cena");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("vat");
        QTest::addColumn<QString>("expected"); // "" = refused
        // 0.50 raised by 10 % twice is exactly 0.605; the half cent goes to the even 0.60, which
        // is written without its trailing zero.
        QTest::newRow("half to the even cent, down") << "0.50" << 10 << 10 << "0.6";
        QTest::newRow("half to the even cent, up") << "0.15" << 0 << 10 << "0.16";
        QTest::newRow("margin 25, VAT 20") << "1.00" << 25 << 20 << "1.5";
        QTest::newRow("whole") << "10" << 0 << 0 << "10";
        QTest::newRow("above half rounds up") << "1.234" << 0 << 0 << "1.23";
        QTest::newRow("no margin, VAT 23") << "2.99" << 0 << 23 << "3.68";
        QTest::newRow("zero") << "0" << 30 << 20 << "0";
        // A comma as the decimal sign is refused, just like the empty text.
        QTest::newRow("not a number") << "1,5" << 10 << 10 << "";
        QTest::newRow("empty") << "" << 10 << 10 << "";
    }
    void prices()
    {
        QFETCH(QString, cena);
        QFETCH(int, margin);
        QFETCH(int, vat);
        QFETCH(QString, expected);
        // value_or turns a refusal into the empty text, which matches the empty expected column.
        QCOMPARE(exactSalePrice(cena, margin, vat).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestSalePrice)
#include "tst_saleprice.moc"
