// The flyer and season imports on workbooks as other programs write them
// (Excel 2013 and later, report tools, older exporters): read end to end as
// Excel's own files are. And a number cell holding NaN refused like an error
// value, naming the cell.

#include "ChainImportHarness.h"

#include "services/GeneralErrorHandler.h"
#include "workbooks/FlyerImport.h"
#include "workbooks/SeasonImport.h"

#include <QTest>
#include <QtEndian>

#include <limits>

using namespace zef;
using namespace zef::test;

namespace {

const QString kMilk = QStringLiteral("8586000123456");
const QString kRoll = QStringLiteral("8586000123457");

// A variant of the writers: what one kind of program does differently.
struct Writer {
    QString format;
    XlsOptions xls;
    XlsxOptions xlsx;
};

QByteArray bytesOf(const Writer &writer, const TestWorkbook &book)
{
    return writer.format == u"xls" ? xlsBytes(book, writer.xls) : xlsxBytes(book, writer.xlsx);
}

// Report tools and older exporters: Excel 97 records under Excel 95's stream
// name, COLINFO without its padding byte, FORMULA numbered as in Excel 4.0,
// empty records of a type no reader knows.
Writer oldExporter()
{
    Writer writer{QStringLiteral("xls"), {}, {}};
    writer.xls.streamName = QStringLiteral("Book");
    writer.xls.colInfoSize = 11;
    writer.xls.formulaRecord = 0x0406;
    writer.xls.emptyUnknownRecords = true;
    return writer;
}

// Excel 2013 and later: a second workbookPr in the extension list; a
// formatted empty cell written as a shared-string cell with an empty <v/>.
Writer newExcel()
{
    Writer writer{QStringLiteral("xlsx"), {}, {}};
    writer.xlsx.extensionWorkbookPr = true;
    writer.xlsx.blanksAsEmptySharedStrings = true;
    return writer;
}

void writers()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("xls of an old exporter") << oldExporter();
    QTest::newRow("xlsx of Excel 2013") << newExcel();
}

QStringList flyerArticle(const QString &ean, const QString &name, const QString &price)
{
    return {QStringLiteral("n:1234"),
            {},
            name,
            QStringLiteral("n:6"),
            QStringLiteral("n:20"),
            price,
            ean,
            QStringLiteral("d:2024-03-01"),
            QStringLiteral("d:2024-03-31"),
            QStringLiteral("Leták 03/2024"),
            QStringLiteral("áno"),
            QStringLiteral("nie"),
            QStringLiteral("interné"),
            QStringLiteral("A")};
}

// A flyer in the 1904 date system: a heading, two articles (a price by
// formula), the note column formatted but empty.
TestWorkbook flyer()
{
    TestWorkbook book =
        workbookOfRows({{QStringLiteral("Kód"),
                         QStringLiteral("Poznámka"),
                         QStringLiteral("Názov"),
                         {},
                         QStringLiteral("DPH"),
                         QStringLiteral("Cena"),
                         QStringLiteral("EAN")},
                        flyerArticle(kMilk, QStringLiteral("Mlieko"), QStringLiteral("f:0.99")),
                        flyerArticle(kRoll, QStringLiteral("Rožok"), QStringLiteral("n:0.1"))});
    book.date1904 = true;
    book.sheets[0].blank(2, 2).blank(3, 2);
    return book;
}

QStringList seasonArticle(const QString &ean, const QString &name, const QString &price,
                          const QString &column8 = {})
{
    return {QStringLiteral("n:1234"),
            QStringLiteral("d:2024-03-01"),
            {},
            name,
            {},
            {},
            {},
            column8,
            QStringLiteral("n:20"),
            {},
            price,
            {},
            {},
            ean};
}

// A season in the 1904 date system; the note column holds a date.
TestWorkbook season(const QString &price = QStringLiteral("f:1.99"))
{
    TestWorkbook book = workbookOfRows(
        {{QStringLiteral("Sorba")},
         {{}, {}, {}, SeasonImport::kHeadText, {}, {}, {}, QStringLiteral("01.03.2024 - 31.03.2024")},
         {QStringLiteral("Kód")},
         seasonArticle(kMilk, QStringLiteral("Mlieko"), price),
         seasonArticle(kRoll, QStringLiteral("Rožok"), QStringLiteral("n:0.5"),
                       QStringLiteral("Jarná sezóna"))});
    book.date1904 = true;
    book.sheets[0].blank(4, 3).blank(5, 3);
    return book;
}

// Writes the workbook and queues it as the file dialog's answer; the path as messages name it.
QString offer(ChainImportHarness &h, const Writer &writer, const TestWorkbook &book)
{
    const QString path = h.dir.filePath(QStringLiteral("akcia.") + writer.format);
    writeWorkbookFile(path, bytesOf(writer, book));
    h.dialogs.answerFile(path);
    return QDir::toNativeSeparators(path);
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestOtherWritersImport : public QObject {
    Q_OBJECT

    static bool importFlyer(ChainImportHarness &h)
    {
        bool stored = false;
        runGuarded(h.dialogs, [&] { stored = FlyerImport(h.services, h.feedback).NacitajSorbaLetakXLS(); });
        return stored;
    }
    static bool importSeason(ChainImportHarness &h)
    {
        bool stored = false;
        runGuarded(h.dialogs, [&] { stored = SeasonImport(h.services, h.feedback).NacitajSorbaSezonuXLS(); });
        return stored;
    }

private slots:
    void flyerReadAsExcelsOwn_data() { writers(); }
    void flyerReadAsExcelsOwn()
    {
        QFETCH(Writer, writer);
        ChainImportHarness h;
        h.addPreviousFlyer();
        offer(h, writer, flyer());
        QVERIFY(importFlyer(h));
        QCOMPARE(
            h.flyer(),
            (QStringList{QStringLiteral("2|1234||Mlieko|6|20|0.99|%1|01.03.2024|31.03.2024|Leták 03/2024|"
                                        "áno|nie|A")
                             .arg(kMilk),
                         QStringLiteral("3|1234||Rožok|6|20|0.1|%1|01.03.2024|31.03.2024|Leták 03/2024|"
                                        "áno|nie|A")
                             .arg(kRoll)}));
        QCOMPARE(h.dialogs.texts(QStringLiteral("error")), QStringList());
    }

    void seasonReadAsExcelsOwn_data() { writers(); }
    void seasonReadAsExcelsOwn()
    {
        QFETCH(Writer, writer);
        ChainImportHarness h;
        h.addPreviousSeason();
        offer(h, writer, season());
        QVERIFY(importSeason(h));
        QCOMPARE(h.seasonHead(), QStringList{QStringLiteral("Jarná sezóna|01.03.2024|31.03.2024")});
        QCOMPARE(h.seasonArticles(),
                 (QStringList{QStringLiteral("4|%1|Mlieko|1.99|1234|20|01.03.2024").arg(kMilk),
                              QStringLiteral("5|%1|Rožok|0.5|1234|20|01.03.2024").arg(kRoll)}));
        QCOMPARE(h.dialogs.texts(QStringLiteral("error")), QStringList());
    }

    // A FORMAT record with damaged text: the import goes on, and the local
    // log says once that its cells read as plain numbers.
    void damagedFormatLoggedOnce_data()
    {
        QTest::addColumn<bool>("isFlyer");
        QTest::newRow("flyer") << true;
        QTest::newRow("season") << false;
    }
    void damagedFormatLoggedOnce()
    {
        QFETCH(bool, isFlyer);
        ChainImportHarness h;
        QByteArray stream = xlsWorkbookStream(isFlyer ? flyer() : season());
        int damaged = 0;
        for (qsizetype at = 0; at + 4 <= stream.size();
             at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2)) {
            if (qFromLittleEndian<quint16>(stream.constData() + at) == 0x041E && ++damaged)
                qToLittleEndian<quint16>(0x7FFF, stream.data() + at + 4 + 2); // more characters than it holds
        }
        QCOMPARE(damaged, 2);
        const QString path = h.dir.filePath(QStringLiteral("akcia.xls"));
        writeWorkbookFile(path, compoundFileBytes({{QStringLiteral("Workbook"), stream}}));
        h.dialogs.answerFile(path);
        QVERIFY(isFlyer ? importFlyer(h) : importSeason(h));
        QCOMPARE(
            h.localLogTexts().count(QStringLiteral("Súbor %1: poškodený formát čísla (164, 165); jeho bunky "
                                                   "sa čítajú ako čísla, nie ako dátumy.")
                                        .arg(path)),
            1);
        QCOMPARE(isFlyer ? h.flyer().size() : h.seasonArticles().size(), 2);
    }

    // NaN is no price: the import stops before changing anything, naming the cell.
    void notANumberRefused_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("isFlyer");
        QTest::newRow("flyer, xls") << QStringLiteral("xls") << true;
        QTest::newRow("flyer, xlsx") << QStringLiteral("xlsx") << true;
        QTest::newRow("season, xls") << QStringLiteral("xls") << false;
        QTest::newRow("season, xlsx") << QStringLiteral("xlsx") << false;
    }
    void notANumberRefused()
    {
        QFETCH(QString, format);
        QFETCH(bool, isFlyer);
        ChainImportHarness h;
        h.addPreviousFlyer();
        h.addPreviousSeason();
        TestWorkbook book = isFlyer ? flyer() : season(QStringLiteral("n:1"));
        // The flyer's price of its second article, the season's of its first.
        const int row = isFlyer ? 3 : 4;
        const int column = isFlyer ? 6 : 11;
        TestSheet &sheet = book.sheets[0];
        sheet.cells.removeIf([&](const TestCell &cell) { return cell.row == row && cell.column == column; });
        sheet.number(row, column, std::numeric_limits<double>::quiet_NaN());
        const QString file = offer(h, Writer{format, {}, {}}, book);
        QVERIFY(!(isFlyer ? importFlyer(h) : importSeason(h)));
        QCOMPARE(
            h.dialogs.texts(QStringLiteral("error")),
            QStringList{QStringLiteral("Súbor %1, hárok Hárok1: bunka %2%3 obsahuje namiesto čísla hodnotu "
                                       "nan; opravte ju a súbor importujte znova. Údaje v databáze sa "
                                       "nezmenili.")
                            .arg(file, isFlyer ? QStringLiteral("F") : QStringLiteral("K"))
                            .arg(row)});
        QCOMPARE(h.flyer(), QStringList{ChainImportHarness::previousFlyerRow()});
        QCOMPARE(h.seasonHead(), QStringList{ChainImportHarness::previousSeasonHead()});
        QCOMPARE(h.seasonArticles(), QStringList{ChainImportHarness::previousSeasonArticle()});
    }
};

QTEST_GUILESS_MAIN(TestOtherWritersImport)
#include "tst_otherwritersimport.moc"
