#include "exports/ExportFieldText.h"

#include <QTest>

using namespace zef;
using namespace zef::exports;

class TestExportLines : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
};

void TestExportLines::lines_data()
{
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QString>("central");
    QTest::addColumn<QString>("shop");
    const QVariant null(QMetaType(QMetaType::QString));
    QTest::newRow("number, NULL, text") << QVariantList{12, null, QStringLiteral("ab")} << "12ab"
                                        << "12;;ab";
    QTest::newRow("numbers regional, shortest")
        << QVariantList{1.5, 2.0, 0.1 + 0.2, qlonglong(7)} << "1,520,37"
        << "1,5;2;0,3;7";
    QTest::newRow("date at midnight")
        << QVariantList{QDateTime(QDate(2024, 3, 5), QTime(0, 0))} << "05.03.2024"
        << "05.03.2024";
    QTest::newRow("date with time") << QVariantList{QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)),
                                                    QDate(2024, 1, 2)}
                                    << "05.03.2024 07:08:0902.01.2024"
                                    << "05.03.2024 07:08:09;02.01.2024";
    QTest::newRow("semicolon and quote are quoted on the shop side")
        << QVariantList{QStringLiteral("a;b"), QStringLiteral("say \"hi\""), QStringLiteral("plain")}
        << "a;bsay \"hi\"plain"
        << "\"a;b\";\"say \"\"hi\"\"\";plain";
    QTest::newRow("line breaks are quoted")
        << QVariantList{QStringLiteral("x\ny"), QStringLiteral("r\rs")} << "x\nyr\rs"
        << "\"x\ny\";\"r\rs\"";
    QTest::newRow("no columns") << QVariantList{} << ""
                                << "";
}

void TestExportLines::lines()
{
    QFETCH(QVariantList, row);
    QFETCH(QString, central);
    QFETCH(QString, shop);
    const RegionalFormat regional(QLocale(QStringLiteral("sk_SK")));
    QCOMPARE(centralExportLine(row, regional), central);
    QCOMPARE(shopExportLine(row, regional), shop);
}

QTEST_GUILESS_MAIN(TestExportLines)
#include "tst_exportlines.moc"
