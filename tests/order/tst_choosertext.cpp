#include "order/ChooserText.h"
#include "platform/RegionalFormat.h"

#include <QTest>

using namespace zef;

// What the goods chooser shows of its query's values.
class TestChooserText : public QObject {
    Q_OBJECT

private slots:
    void cellText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The prices come as the query's text with a point and four decimals;
        // shown as money in the regional form, like the order grid beside them.
        QTest::newRow("price") << "cena" << QVariant(QStringLiteral("0.6200")) << "0,62";
        QTest::newRow("base price") << "c_1" << QVariant(QStringLiteral("12.3456")) << "12,35";
        QTest::newRow("price not given") << "cena" << QVariant(QString()) << "";
        QTest::newRow("stock") << "skladom" << QVariant(12.5) << "12,5";
        QTest::newRow("name") << "nazov" << QVariant(QStringLiteral("Mlieko 1,5 %")) << "Mlieko 1,5 %";
    }
    void cellText()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        const RegionalFormat slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
        QCOMPARE(chooserCellText(field, value, slovak), shown);
    }

    void headings()
    {
        QCOMPARE(chooserHeading(QStringLiteral("nazov")), QStringLiteral("Názov"));
        QCOMPARE(chooserHeading(QStringLiteral("cena")), QStringLiteral("Cena"));
        // "OBJ." marks goods of earlier orders: a column without a heading.
        QCOMPARE(chooserHeading(QStringLiteral("popis")), QString());
    }
};

QTEST_GUILESS_MAIN(TestChooserText)
#include "tst_choosertext.moc"
