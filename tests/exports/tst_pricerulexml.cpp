/*
 * Tests the XML price-rule export, first the VAT-free price calculation on its own and then whole
 * exports run through ExportHarness. Each export is configured by a record whose SQL yields rows
 * of eight text columns. Each export test makes a folder, adds record 3, runs it and reads the
 * written file back. fileLines strips the leading byte-order mark and splits on CRLF, so the
 * checks can index lines. The checks cover fixed header lines, per-item blocks of 20 lines, the
 * lines that change with the type code, failure that leaves no file, and an empty row set.
 */
#include "ExportHarness.h"

#include "exports/PriceRuleXml.h"

#include <QTest>

using namespace zef;
using namespace zef::test;
using Status = exports::ExportOutcome::Status;

// Each slot that has a _data partner runs once for every row that partner adds.
class TestPriceRuleXml : public QObject {
    Q_OBJECT
private slots:
    void priceWithoutVat_data();
    void priceWithoutVat();
    void twoRowFile();
    void wholeFileAsOberonReadsIt_data();
    void wholeFileAsOberonReadsIt();
    void typesDifferInTheirLines_data();
    void typesDifferInTheirLines();
    void badRowLeavesNoFile_data();
    void badRowLeavesNoFile();
    void noRowsGiveACompleteFile();
    void demoFlyerOverview();
};

namespace {

// Two rows, c0 to c7 in the order the export reads them: catalogue code, item name, barred bar
// codes, price with a comma, flyer name, start date, end date and VAT rate. Row 1 carries &,
// quotes, < and >, and its start date is a real date built by to_date. Row 2 has Cyrillic text and
// the whole price 12, which at a rate of 20 gives 10 without VAT.
const QString kTwoRows = QStringLiteral(
    "select '111' as c0, 'Syr & ''Eidam''' as c1, '|858001|' as c2, '1,99' as c3, 'Leták <9>' as c4,"
    " to_date('04.03.2024','DD.MM.YYYY') as c5, '17.03.2024' as c6, '20' as c7 from dual"
    " union all select '222', 'Молоко', '|858002|', '12', 'Iný', '01.01.2000', '02.01.2000', '20' from dual");

// The first three bytes are the UTF-8 byte-order mark that twoRowFile checks. The closing CRLF
// leaves one empty last piece, which is dropped so the count equals the number of written lines.
QStringList fileLines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes.mid(3));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Runs one export of type typ over sql into letak.xml in a fresh folder. On an unexpected status
// it returns a one-element marker list, so the caller's size or line checks fail instead of the
// test aborting here.
QStringList runType(const QString &typ, const QString &sql, Status expected = Status::Written)
{
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.typ = typ;
    r.sql = sql;
    r.cesta = x.folder();
    r.fileNameSql = QStringLiteral("select 'letak.xml' from dual");
    // Id 3 only has to match between addRecord and run.
    x.addRecord(3, r);
    if (x.run(3).status != expected)
        return {QStringLiteral("<unexpected status>")};
    return fileLines(ExportHarness::read(x.folder() + QStringLiteral("letak.xml")));
}

} // namespace

void TestPriceRuleXml::priceWithoutVat_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("withoutVat");
    QTest::newRow("1,99 at 20") << "1,99"
                                << "20"
                                << "1.65833333333333";
    // A point instead of the Slovak comma must give the same value.
    QTest::newRow("point as separator") << "1.99"
                                        << "20"
                                        << "1.65833333333333";
    QTest::newRow("2,5 at 10") << "2,5"
                               << "10"
                               << "2.27272727272727";
    QTest::newRow("12 at 20") << "12"
                              << "20"
                              << "10";
    // A rate of 0 leaves the value unchanged and only swaps the comma for a point.
    QTest::newRow("zero rate") << "3,5"
                               << "0"
                               << "3.5";
}

void TestPriceRuleXml::priceWithoutVat()
{
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, withoutVat);
    // The Slovak locale makes the comma the decimal separator, so "1,99" parses as a number.
    const RegionalFormat regional(QLocale(QStringLiteral("sk_SK")));
    // The result of priceRuleKind is dereferenced without a check, so type "2" must be a known
    // kind.
    const exports::PriceRuleXml xml(*exports::priceRuleKind(QStringLiteral("2")), regional);
    QCOMPARE(xml.priceWithoutVat(price, rate, 1), withoutVat);
}

void TestPriceRuleXml::twoRowFile()
{
    ExportHarness x;
    x.makeFolder();
    // This program version must reappear in the header line at index 9.
    x.h.state.VerziaProgramu = QStringLiteral("3.1");
    ExportHarness::Record r;
    r.typ = QStringLiteral("2");
    r.sql = kTwoRows;
    r.cesta = x.folder();
    r.fileNameSql = QStringLiteral("select 'letak.xml' from dual");
    x.addRecord(3, r);
    const exports::ExportOutcome outcome = x.run(3);
    QCOMPARE(outcome.status, Status::Written);
    QCOMPARE(outcome.rows, 2);
    const QByteArray bytes = ExportHarness::read(x.folder() + QStringLiteral("letak.xml"));
    // The byte-order mark, the XML declaration and the root element open the file.
    QVERIFY(bytes.startsWith(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<OBERON>\r\n\t<Header>\r\n"));
    QVERIFY(bytes.endsWith("\t\t</ExtendedSalePricing>\r\n\t</Data>\r\n</OBERON>\r\n"));
    // Equal counts of CRLF and LF prove that every line ends in CRLF.
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = fileLines(bytes);
    // The file has 50 fixed lines plus 20 per item, so 2 items give 90, the same total that
    // typesDifferInTheirLines expects.
    QCOMPARE(lines.size(), 50 + 2 * 20);
    // The fixed clock of the fixture: 1 March 2024, 10:00.
    QCOMPARE(lines.at(5), QStringLiteral("\t\t<DocumentDateTime>01.03.2024 10:00:00</DocumentDateTime>"));
    QCOMPARE(lines.at(9), QStringLiteral("\t\t<OBERONVersionDB>3.1</OBERONVersionDB>"));
    // DateEvidence takes the fixture's date, not a column.
    QCOMPARE(lines.at(17), QStringLiteral("\t\t\t\t<DateEvidence>01.03.2024</DateEvidence>"));
    // The flyer name comes from c4 of the first row, with < and > written as entities.
    QCOMPARE(lines.at(18), QStringLiteral("\t\t\t\t<Name>Leták &lt;9&gt;</Name>"));
    // DateBegin is written as DD.MM.YYYY whether the column held a to_date value or plain text.
    QCOMPARE(lines.at(20), QStringLiteral("\t\t\t\t<DateBegin>04.03.2024</DateBegin>"));
    QCOMPARE(lines.at(21), QStringLiteral("\t\t\t\t<DateEnd>17.03.2024</DateEnd>"));
    QCOMPARE(lines.at(24), QStringLiteral("\t\t\t\t<Priority>50</Priority>"));
    // Items start at index 41, just after the opening item-list line at 40, and each spans 20
    // lines from <Item> to </Item>.
    const QStringList first = lines.mid(41, 20);
    QCOMPARE(first.at(0), QStringLiteral("\t\t\t\t\t<Item>"));
    // One ampersand and two apostrophes: three blanks, the length kept.
    QCOMPARE(first.at(1), QStringLiteral("\t\t\t\t\t\t<Name>Syr    Eidam </Name>"));
    // Number comes from no column: the items get 100001 and 100002 in row order.
    QCOMPARE(first.at(3), QStringLiteral("\t\t\t\t\t\t<Number>100001</Number>"));
    QCOMPARE(first.at(5), QStringLiteral("\t\t\t\t\t\t<VATRate>20</VATRate>"));
    // Bar codes are passed through with their bars.
    QCOMPARE(first.at(6), QStringLiteral("\t\t\t\t\t\t<BarCodes>|858001|</BarCodes>"));
    QCOMPARE(first.at(7), QStringLiteral("\t\t\t\t\t\t<Catalog>111</Catalog>"));
    // The price with VAT keeps its value and swaps the comma for a point.
    QCOMPARE(first.at(16), QStringLiteral("\t\t\t\t\t\t\t<Price_WithVAT_Unit>1.99</Price_WithVAT_Unit>"));
    QCOMPARE(first.at(17),
             QStringLiteral("\t\t\t\t\t\t\t<Price_WithoutVAT_Unit>1.65833333333333</Price_WithoutVAT_Unit>"));
    QCOMPARE(first.at(19), QStringLiteral("\t\t\t\t\t</Item>"));
    const QStringList second = lines.mid(61, 20);
    QCOMPARE(second.at(1), QStringLiteral("\t\t\t\t\t\t<Name>Молоко</Name>")); // UTF-8 throughout
    QCOMPARE(second.at(3), QStringLiteral("\t\t\t\t\t\t<Number>100002</Number>"));
    QCOMPARE(second.at(17),
             QStringLiteral("\t\t\t\t\t\t\t<Price_WithoutVAT_Unit>10</Price_WithoutVAT_Unit>"));
    // Index 81 = 41 + 2 * 20 closes the item list.
    QCOMPARE(lines.at(81), QStringLiteral("\t\t\t\t</StockCardItems>"));
    // The folder holds only the flyer file afterwards.
    QCOMPARE(x.entries(), QStringList{QStringLiteral("letak.xml")});
}

// The whole file of a two-row flyer, byte for byte, against the files in
// data/ (written line by line from Oberon's import layout): a change of any
// fixed line shows here.
void TestPriceRuleXml::wholeFileAsOberonReadsIt_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("expected");
    QTest::newRow("type 2") << "2" << QFINDTESTDATA("data/letak-typ2.xml");
    QTest::newRow("type 5") << "5" << QFINDTESTDATA("data/letak-typ5.xml");
}

void TestPriceRuleXml::wholeFileAsOberonReadsIt()
{
    QFETCH(QString, typ);
    QFETCH(QString, expected);
    // QFINDTESTDATA returns an empty string when the file is not found, so this makes that case
    // fail plainly.
    QVERIFY(!expected.isEmpty());
    ExportHarness x;
    x.makeFolder();
    x.h.state.VerziaProgramu = QStringLiteral("3.1");
    ExportHarness::Record r;
    r.typ = typ;
    // Here the dates are plain text; row 2 (2,5 at 10) matches the second case of priceWithoutVat.
    r.sql = QStringLiteral(
        "select '111', 'Syr & ''Eidam''', '|858001|', '1,99', 'Leták 10/2024', '04.03.2024', '17.03.2024', "
        "'20'"
        " from dual union all"
        " select '222', 'Mlieko 1l', '|858002|', '2,5', 'Iný', '01.01.2000', '02.01.2000', '10' from dual");
    r.cesta = x.folder();
    r.fileNameSql = QStringLiteral("select 'letak.xml' from dual");
    x.addRecord(3, r);
    QCOMPARE(x.run(3).status, Status::Written);
    const QByteArray written = ExportHarness::read(x.folder() + QStringLiteral("letak.xml"));
    const QByteArray wanted = ExportHarness::read(expected);
    // Line by line first, so a difference names its line.
    const QList<QByteArray> writtenLines = written.split('\n');
    const QList<QByteArray> wantedLines = wanted.split('\n');
    // Splitting on LF keeps each CR on its line. Only the common lines are compared, so a
    // difference in line count is left to the full comparison below.
    for (qsizetype i = 0; i < std::min(writtenLines.size(), wantedLines.size()); ++i)
        QVERIFY2(
            writtenLines.at(i) == wantedLines.at(i),
            qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(QString::fromUtf8(writtenLines.at(i)))));
    // Catches extra or missing trailing lines that the loop bound skips.
    QCOMPARE(written, wanted);
}

void TestPriceRuleXml::typesDifferInTheirLines_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QList<int>>("differing"); // line numbers from 1
    QTest::newRow("6 against 5") << "6"
                                 << "5" << QList<int>{25, 38};
    QTest::newRow("5 against 2") << "5"
                                 << "2" << QList<int>{25, 27};
}

void TestPriceRuleXml::typesDifferInTheirLines()
{
    QFETCH(QString, typ);
    QFETCH(QString, other);
    QFETCH(QList<int>, differing);
    const QStringList a = runType(typ, kTwoRows);
    const QStringList b = runType(other, kTwoRows);
    // Both runs must yield 90 lines (50 + 2 * 20); a failed run's one-line marker fails here.
    QCOMPARE(a.size(), 90);
    QCOMPARE(b.size(), 90);
    QList<int> found;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            found << i + 1;
    QCOMPARE(found, differing);
    if (typ == QLatin1String("6"))
        QCOMPARE(a.at(37), QStringLiteral("\t\t\t\t<LoyaltySystemApplyTo>1</LoyaltySystemApplyTo>"));
    if (typ == QLatin1String("5"))
        QCOMPARE(
            a.at(26),
            QStringLiteral("\t\t\t\t\t<![CDATA[Sorba Letak EXTRA, export z aplikacie ZEF Objednavanie, ZEF "
                           "s.r.o.]]>"));
}

void TestPriceRuleXml::badRowLeavesNoFile_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("named");
    // Row 1 is valid and row 2 holds the bad value, so the one error must name "Riadok 2" and
    // quote that value.
    QTest::newRow("VAT rate not whole") << "1,5"
                                        << "20.0"
                                        << "\"20.0\"";
    QTest::newRow("price no number") << "abc"
                                     << "20"
                                     << "\"abc\"";
}

void TestPriceRuleXml::badRowLeavesNoFile()
{
    QFETCH(QString, price);
    QFETCH(QString, rate);
    QFETCH(QString, named);
    ExportHarness x;
    x.makeFolder();
    ExportHarness::Record r;
    r.typ = QStringLiteral("2");
    r.silentSave = QStringLiteral("0");
    // %1 fills row 2's price column (c3) and %2 its VAT rate column (c7).
    r.sql = QStringLiteral("select '1','a','|1|','1','n','d','e','20' from dual union all"
                           " select '2','b','|2|','%1','n','d','e','%2' from dual")
                .arg(price, rate);
    r.cesta = x.folder();
    x.addRecord(3, r);
    // A bad row anywhere leaves no file at all, not a partial one, and no inform dialog.
    QCOMPARE(x.run(3).status, Status::Failed);
    QCOMPARE(x.entries(), QStringList());
    const QStringList errors = x.h.dialogs.texts(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Riadok 2")) && errors.first().contains(named),
             qPrintable(errors.first()));
    QVERIFY(x.h.dialogs.texts(QStringLiteral("inform")).isEmpty());
}

void TestPriceRuleXml::noRowsGiveACompleteFile()
{
    // The select yields no rows, so only the 50 fixed lines are written.
    const QStringList lines = runType(QStringLiteral("2"), QStringLiteral("select * from akcie_import"));
    QCOMPARE(lines.size(), 50);
    // With no first row there is no flyer name, so the element is empty.
    QCOMPARE(lines.at(18), QStringLiteral("\t\t\t\t<Name></Name>"));
    // The opening and closing item-list lines sit next to each other.
    QCOMPARE(lines.at(40), QStringLiteral("\t\t\t\t<StockCardItems>"));
    QCOMPARE(lines.at(41), QStringLiteral("\t\t\t\t</StockCardItems>"));
}

void TestPriceRuleXml::demoFlyerOverview()
{
    // Runs the real engine on demo data for overview 3; the output path comes from the queued
    // file-dialog answer.
    ServicesFixture h(ServicesFixture::Database::Reachable, CentralDbFixture::Data::Demo);
    h.state.Partner = QStringLiteral("12345");
    const QString file = h.dir.filePath(QStringLiteral("letak.xml"));
    h.dialogs.answerFile(file);
    RecordingFeedback feedback;
    exports::ExportEngine engine(h.services, feedback);
    QCOMPARE(engine.Export_Dat_Do_Suboru_Cez_Prehlady(QStringLiteral("3")).status, Status::Written);
    const QStringList lines = fileLines(ExportHarness::read(file));
    // Demo data has rows, so the file is longer than 50 lines; the demo dates are not fixed here,
    // so only the DD.MM.YYYY shape of DateBegin is checked.
    QVERIFY(lines.size() > 50);
    QVERIFY2(
        lines.at(20).contains(QRegularExpression(QStringLiteral("<DateBegin>\\d\\d\\.\\d\\d\\.\\d{4}</"))),
        qPrintable(lines.at(20)));
    // After writing, the engine asks the shell to open the file.
    QVERIFY(h.shell.opened.contains(file));
}

QTEST_GUILESS_MAIN(TestPriceRuleXml)
#include "tst_pricerulexml.moc"
