#include "WorkbookFixtures.h"
#include "platform/Error.h"
#include "platform/workbook/ReadLimits.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookProblem.h"
#include "platform/workbook/WorksheetBuilder.h"
#include "support/workbooks/SheetRows.h"
#include "workbooks/WorkbookCells.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

using namespace zef;
using namespace zef::test;

namespace {

const QString kNotWorkbook = QStringLiteral("Súbor %1 nie je zošit Excelu.");
const QString kEncrypted = QStringLiteral("Súbor %1 je zašifrovaný; uložte ho bez hesla.");
const QString kExcel95 =
    QStringLiteral("Súbor %1 je vo formáte Excel 95; uložte ho ako .xls 97–2003 alebo .xlsx.");
const QString kOldExcel =
    QStringLiteral("Súbor %1 je vo formáte staršom ako Excel 95; uložte ho ako .xls 97–2003 alebo .xlsx.");
const QString kBinary =
    QStringLiteral("Súbor %1 je zošit vo formáte .xlsb; uložte ho ako .xlsx alebo .xls 97–2003.");
const QString kDamaged = QStringLiteral("Súbor %1 je poškodený.");
// %1 the file, %2 what is too large.
const QString kTooLarge = QStringLiteral("Súbor %1 je príliš veľký: %2.");

// Opens the file and reads every sheet's every cell, as an import would.
void readEverything(const QString &path)
{
    const auto workbook = FileWorkbookReader().open(path);
    for (int i = 1; i <= workbook->worksheets().size(); ++i) {
        const Worksheet sheet = workbook->readWorksheet(i);
        sheet.forEachValue([](int, int, const CellValue &) {});
        sheet.cell(sheet.usedRange().lastRow, sheet.usedRange().lastColumn);
    }
}

TestWorkbook goods(int rows)
{
    TestWorkbook book;
    TestSheet &sheet = book.addSheet();
    for (int r = 1; r <= rows; ++r) {
        sheet.number(r, 1, r)
            .text(r, 2, QStringLiteral("Tovar č. %1").arg(r))
            .number(r, 3, r * 1.1)
            .textFormula(r, 4, QStringLiteral("%1").arg(r, 13, 10, QLatin1Char('0')))
            .date(r, 5, QDate(2024, 1, 1).addDays(r));
    }
    book.addSheet(QStringLiteral("Druhý")).text(1, 1, QStringLiteral("x"));
    return book;
}

// The offset of the first record of a type in a workbook stream, -1 when none.
qsizetype recordAt(const QByteArray &stream, quint16 type)
{
    for (qsizetype at = 0; at + 4 <= stream.size();
         at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2)) {
        if (qFromLittleEndian<quint16>(stream.constData() + at) == type)
            return at;
    }
    return -1;
}

// The offsets of every record of a type, in stream order.
QList<qsizetype> recordsAt(const QByteArray &stream, quint16 type)
{
    QList<qsizetype> found;
    for (qsizetype at = 0; at + 4 <= stream.size();
         at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2)) {
        if (qFromLittleEndian<quint16>(stream.constData() + at) == type)
            found.append(at);
    }
    return found;
}

// The offset of the first record that starts at or after position.
qsizetype recordBoundaryAfter(const QByteArray &stream, qsizetype position)
{
    qsizetype at = 0;
    while (at < position)
        at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2);
    return at;
}

QByteArray xlsWithStream(QByteArray stream)
{
    return compoundFileBytes({{QStringLiteral("Workbook"), stream}});
}

// A one-sheet workbook stream with a record put right after the sheet's BOF.
QByteArray xlsWithSheetRecord(const QByteArray &record)
{
    QByteArray stream = xlsWorkbookStream(workbookOfRows(
        {{QStringLiteral("a"), QStringLiteral("n:1")}, {QStringLiteral("b"), QStringLiteral("n:2")}}));
    const qsizetype sheetBof = recordsAt(stream, 0x0809).at(1);
    stream.insert(sheetBof + 4 + 16, record);
    return xlsWithStream(stream);
}

// A workbook package written by hand around one worksheet part; the
// workbook's relationship to the sheet leads to sheetTarget.
QByteArray xlsxWithSheet(const QByteArray &sheetXml, const QByteArray &sharedStrings = {},
                         const QByteArray &sheetTarget = "worksheets/sheet1.xml",
                         const QList<std::pair<QString, QByteArray>> &moreParts = {})
{
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray workbookRels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"" +
        sheetTarget +
        "\"/>"
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    QList<std::pair<QString, QByteArray>> parts{{QStringLiteral("_rels/.rels"), rels},
                                                {QStringLiteral("xl/workbook.xml"), workbook},
                                                {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                                                {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml}};
    if (!sharedStrings.isEmpty())
        parts.append({QStringLiteral("xl/sharedStrings.xml"), sharedStrings});
    return zipBytes(parts + moreParts);
}

QByteArray sheetXml(const QByteArray &cells)
{
    return "<?xml version=\"1.0\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<sheetData><row r=\"1\">" +
           cells + "</row></sheetData></worksheet>";
}

// A plain one-cell package with one more entry after its parts.
QByteArray xlsxPackageWith(const std::pair<QString, QByteArray> &part)
{
    return xlsxWithSheet(sheetXml("<c r=\"A1\"><v>1</v></c>"), {}, "worksheets/sheet1.xml", {part});
}

} // namespace

class TestWorkbookBadInput : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void refusedWithMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        QTest::newRow("csv named .xls") << QByteArray("Kód;Názov;Cena\r\n1;Mlieko;0,99\r\n") << kNotWorkbook;
        QTest::newRow("web page named .xls")
            << QByteArray("<html><body><table><tr><td>1</td></tr></table></body></html>") << kNotWorkbook;
        QTest::newRow("empty file") << QByteArray() << kNotWorkbook;
        QTest::newRow("another document's container")
            << compoundFileBytes({{QStringLiteral("WordDocument"), QByteArray(600, 'w')}}) << kNotWorkbook;
        QTest::newRow("zip of other files") << zipBytes({{QStringLiteral("a.txt"), "text"}}) << kNotWorkbook;
        QTest::newRow("word processing package")
            << zipBytes({{QStringLiteral("_rels/.rels"),
                          "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                          "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                          "</Relationships>"},
                         {QStringLiteral("word/document.xml"), "<document><body/></document>"}})
            << kNotWorkbook;
        QTest::newRow("binary workbook")
            << zipBytes({{QStringLiteral("_rels/.rels"),
                          "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                          "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.bin\"/>"
                          "</Relationships>"},
                         {QStringLiteral("xl/workbook.bin"), QByteArray(64, '\0')}})
            << kBinary;

        XlsOptions encrypted;
        encrypted.encrypted = true;
        QTest::newRow("xls with a password") << xlsBytes(goods(3), encrypted) << kEncrypted;
        QTest::newRow("xlsx with a password") << encryptedXlsxBytes() << kEncrypted;
        QTest::newRow("excel 95") << excel95Bytes() << kExcel95;
        QByteArray biff5Stream = xlsWorkbookStream(goods(3));
        qToLittleEndian<quint16>(0x0500, biff5Stream.data() + 4);
        QTest::newRow("excel 95 records in a Workbook stream") << xlsWithStream(biff5Stream) << kExcel95;
        QTest::newRow("excel 4") << QByteArray("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10) +
                                        QByteArray(50, 'x')
                                 << kOldExcel;

        const QByteArray xls = xlsBytes(goods(300));
        QTest::newRow("xls cut short") << xls.left(xls.size() / 2) << kDamaged;
        QTest::newRow("xls header only") << xls.left(512) << kDamaged;
        const QByteArray xlsx = xlsxBytes(goods(300));
        QTest::newRow("xlsx cut short") << xlsx.left(xlsx.size() / 2) << kDamaged;

        // The directory's chain leads back to itself.
        QByteArray looping = xls;
        const quint32 fatSector = qFromLittleEndian<quint32>(looping.constData() + 0x4C);
        const quint32 directory = qFromLittleEndian<quint32>(looping.constData() + 0x30);
        qToLittleEndian<quint32>(directory, looping.data() + (fatSector + 1) * 512 + 4 * directory);
        QTest::newRow("looping sector chain") << looping << kDamaged;

        QByteArray stream = xlsWorkbookStream(goods(3));
        const qsizetype label = recordAt(stream, 0x00FD);
        qToLittleEndian<quint32>(0xFFFF, stream.data() + label + 4 + 6);
        QTest::newRow("shared string past the table") << xlsWithStream(stream) << kDamaged;

        stream = xlsWorkbookStream(goods(3));
        qToLittleEndian<quint16>(200, stream.data() + stream.size() - 2);
        QTest::newRow("record past the stream's end") << xlsWithStream(stream) << kDamaged;

        stream = xlsWorkbookStream(goods(3));
        qToLittleEndian<quint32>(0x7FFFFFF0, stream.data() + recordAt(stream, 0x0085) + 4);
        QTest::newRow("sheet past the stream's end") << xlsWithStream(stream) << kDamaged;

        QTest::newRow("xlsx cell beyond the last column")
            << xlsxWithSheet(sheetXml("<c r=\"XFE1\"><v>1</v></c>")) << kDamaged;
        QTest::newRow("xlsx row beyond the last row")
            << xlsxWithSheet("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c>"
                             "</row></sheetData></worksheet>")
            << kDamaged;
        QTest::newRow("xlsx shared string past the table")
            << xlsxWithSheet(sheetXml("<c r=\"A1\" t=\"s\"><v>5</v></c>"),
                             "<sst><si><t>jediný</t></si></sst>")
            << kDamaged;
        QTest::newRow("xlsx number that is none")
            << xlsxWithSheet(sheetXml("<c r=\"A1\"><v>1,5</v></c>")) << kDamaged;
        QTest::newRow("xlsx entity declarations")
            << xlsxWithSheet(
                   "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                   "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;"
                   "</t></is></c></row></sheetData></worksheet>")
            << kDamaged;
        QTest::newRow("xlsx broken xml") << xlsxWithSheet(sheetXml("<c r=\"A1\"><v>1</c>")) << kDamaged;

        // A damaged workbook is refused as a whole, never read as fewer rows or as an empty sheet.
        QList<QStringList> rows;
        for (int r = 1; r <= 40; ++r)
            rows.append({QStringLiteral("n:%1").arg(r), QStringLiteral("Tovar %1").arg(r)});
        stream = xlsWorkbookStream(workbookOfRows(rows));
        stream.truncate(recordBoundaryAfter(stream, stream.size() * 2 / 3));
        QTest::newRow("xls sheet ending before its EOF record") << xlsWithStream(stream) << kDamaged;
        stream = xlsWorkbookStream(goods(3));
        qToLittleEndian<quint32>(0, stream.data() + recordAt(stream, 0x0085) + 4);
        QTest::newRow("xls sheet at offset 0, the globals") << xlsWithStream(stream) << kDamaged;
        // Its 12 bytes then read as records: a type 0 with 256 bytes swallows the first cells.
        QTest::newRow("xls COLINFO of length 0")
            << xlsWithSheetRecord(QByteArray::fromHex("7d000000"
                                                      "00000001150a0f0000000000"))
            << kDamaged;
        QTest::newRow("xls MULBLANK without items") << xlsWithSheetRecord(QByteArray::fromHex("be000600"
                                                                                              "000000000000"))
                                                    << kDamaged;
        QTest::newRow("xls MULRK without items") << xlsWithSheetRecord(QByteArray::fromHex("bd000600"
                                                                                           "000000000000"))
                                                 << kDamaged;
        // An unknown record is skipped by its length; a length past the stream's end is damage.
        stream = xlsWorkbookStream(goods(3));
        stream.insert(stream.size() - 4, QByteArray::fromHex("3412ff00") + QByteArray(20, 'x'));
        QTest::newRow("xls unknown record past the stream's end") << xlsWithStream(stream) << kDamaged;
        // Cells in a record of Excel 2.1 (LABEL, NUMBER): refused by the type, never left out.
        const QString oldCells = QStringLiteral("Súbor %1 má bunky v zázname typu %2, ktorý program nevie "
                                                "prečítať; uložte ho ako .xlsx alebo .xls 97–2003.");
        QTest::newRow("xls LABEL of Excel 2.1")
            << xlsWithSheetRecord(QByteArray::fromHex("04000c00"
                                                      "0200000000000004"
                                                      "54657874"))
            << oldCells.arg(QStringLiteral("%1"), QStringLiteral("0x0004"));
        QTest::newRow("xls NUMBER of Excel 2.1")
            << xlsWithSheetRecord(QByteArray::fromHex("03000f00"
                                                      "020000000000"
                                                      "000000000000f83f"))
            << oldCells.arg(QStringLiteral("%1"), QStringLiteral("0x0003"));
        // Two entries of one name: which is the part is anyone's guess.
        QTest::newRow("xlsx with a part twice")
            << xlsxPackageWith(
                   {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml("<c r=\"A1\"><v>2</v></c>")})
            << kDamaged;
        QTest::newRow("xlsx with a part twice, in other case")
            << xlsxPackageWith(
                   {QStringLiteral("XL/Worksheets/Sheet1.xml"), sheetXml("<c r=\"A1\"><v>2</v></c>")})
            << kDamaged;
        QTest::newRow("xlsx sheet relationship to the shared strings")
            << xlsxWithSheet(sheetXml("<c r=\"A1\"><v>1</v></c>"), "<sst><si><t>text</t></si></sst>",
                             "sharedStrings.xml")
            << kDamaged;

        // Small files that unpack far beyond any real workbook.
        const QString sheetPart = QStringLiteral("časť xl/worksheets/sheet1.xml ");
        const QString longText = kTooLarge.arg(
            QStringLiteral("%1"), sheetPart + QStringLiteral("má text dlhší ako 4194304 bajtov"));
        QTest::newRow("xlsx value of 5 MB")
            << xlsxWithSheet(sheetXml("<c r=\"A1\"><v>" + QByteArray(5 << 20, '7') + "</v></c>")) << longText;
        QTest::newRow("xlsx inline string of 5 MB")
            << xlsxWithSheet(sheetXml("<c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(5 << 20, 'x') +
                                      "</t></is></c>"))
            << longText;
        QTest::newRow("xlsx 5 MB of blanks") << xlsxWithSheet(sheetXml(QByteArray(5 << 20, ' '))) << longText;
        QByteArray attribute = "<c r=\"A1\" s=\"" + QByteArray(5 << 20, '1') + "\"><v>1</v></c>";
        QTest::newRow("xlsx attribute of 5 MB") << xlsxWithSheet(sheetXml(attribute)) << longText;
        QByteArray nested;
        for (int i = 0; i < 100000; ++i)
            nested += "<x>";
        QTest::newRow("xlsx elements nested 100,000 deep")
            << xlsxWithSheet(sheetXml(nested))
            << kTooLarge.arg(QStringLiteral("%1"),
                             sheetPart + QStringLiteral("má prvky vnorené hlbšie ako 64 úrovní"));
        QByteArray manyStrings = "<sst>";
        manyStrings += QByteArray("<si/>").repeated(qsizetype(workbook::kMaxSharedStrings) + 1);
        manyStrings += "</sst>";
        QTest::newRow("xlsx 4,194,305 shared strings")
            << xlsxWithSheet(sheetXml("<c r=\"A1\" t=\"s\"><v>0</v></c>"), manyStrings)
            << kTooLarge.arg(QStringLiteral("%1"),
                             QStringLiteral("tabuľka textov má viac ako 4194304 položiek"));
    }
    void refusedWithMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = saveWorkbook(m_dir, QStringLiteral("vstup.xls"), bytes);
        try {
            readEverything(path);
            QFAIL("the file was read");
        } catch (const FileError &error) {
            QCOMPARE(error.message(), message.arg(path));
        }
    }

    // Cells the first reader dropped or misread.
    void oddCellsRead()
    {
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("odd.xlsx"),
                         xlsxWithSheet(sheetXml("<c r=\"A1\" t=\"inlineStr\"><v>7</v></c>"
                                                "<c r=\"B1\" t=\"d\"><v>9999-12-31T23:59:59.999</v></c>"
                                                "<c r=\"C1\" t=\"d\"><v>2024-02-29T23:59:59.999</v></c>")));
        const Worksheet sheet = FileWorkbookReader().open(path)->readWorksheet(1);
        // An inline string some writers put into <v> instead of <is>.
        QCOMPARE(sheet.cell(1, 1).type, CellType::Text);
        QCOMPARE(sheet.cell(1, 1).text, QStringLiteral("7"));
        // The last moment a date cell holds stays in its day, never year 10000.
        const CellValue last = sheet.cell(1, 2);
        QCOMPARE(last.type, CellType::Date);
        QCOMPARE(last.date, QDate(9999, 12, 31));
        QCOMPARE(last.time, QTime(23, 59, 59));
        // Elsewhere a time rounds up into the next day as the sheet shows it.
        QCOMPARE(sheet.cell(1, 3).date, QDate(2024, 3, 1));
        QCOMPARE(sheet.cell(1, 3).time, QTime(0, 0));
    }

    // A FORMAT record whose text is damaged costs only the knowledge whether
    // its cells are dates: they read as numbers, and the log hears it once.
    void damagedFormatReadsAsNumbers()
    {
        TestWorkbook book;
        book.addSheet()
            .date(1, 1, QDate(2024, 3, 1))                // built-in format 14
            .date(1, 2, QDate(2024, 3, 31), QTime(18, 0)) // the workbook's format 164
            .number(1, 3, 5);
        QByteArray stream = xlsWorkbookStream(book);
        const QList<qsizetype> formats = recordsAt(stream, 0x041E);
        QCOMPARE(formats.size(), 2);
        for (const qsizetype at : formats)
            qToLittleEndian<quint16>(0x7FFF, stream.data() + at + 4 + 2); // more characters than it holds
        const QString path = saveWorkbook(m_dir, QStringLiteral("format.xls"), xlsWithStream(stream));
        const auto workbook = FileWorkbookReader().open(path);
        const Worksheet sheet = workbook->readWorksheet(1);
        QCOMPARE(sheet.cell(1, 1).type, CellType::Date);
        QCOMPARE(sheet.cell(1, 1).date, QDate(2024, 3, 1));
        QCOMPARE(sheet.cell(1, 2).type, CellType::Number);
        QCOMPARE(sheet.cell(1, 2).number, 45382.75);
        QCOMPARE(sheet.cell(1, 3).number, 5.0);
        QCOMPARE(
            workbook->remarks(),
            QStringList{QStringLiteral("Súbor %1: poškodený formát čísla (164, 165); jeho bunky sa čítajú "
                                       "ako čísla, nie ako dátumy.")
                            .arg(path)});
        QCOMPARE(FileWorkbookReader()
                     .open(saveWorkbook(m_dir, QStringLiteral("intact.xls"), xlsBytes(book)))
                     ->remarks(),
                 QStringList());
    }

    // A sheet entry that leads nowhere is refused when that sheet is read,
    // and so is every sheet after it, whose number hangs on what it was.
    void brokenSheetEntry_data()
    {
        QTest::addColumn<QByteArray>("secondId");
        QTest::addColumn<QByteArray>("firstId");
        QTest::addColumn<QString>("readable");
        QTest::newRow("second with r:id=\"\"")
            << QByteArray("r:id=\"\"") << QByteArray("r:id=\"rId1\"") << QStringLiteral("yes no no");
        QTest::newRow("second without r:id")
            << QByteArray() << QByteArray("r:id=\"rId1\"") << QStringLiteral("yes no no");
        QTest::newRow("second to a missing relationship")
            << QByteArray("r:id=\"rId9\"") << QByteArray("r:id=\"rId1\"") << QStringLiteral("yes no no");
        QTest::newRow("first with r:id=\"\"")
            << QByteArray("r:id=\"rId1\"") << QByteArray("r:id=\"\"") << QStringLiteral("no no no");
    }
    void brokenSheetEntry()
    {
        QFETCH(QByteArray, secondId);
        QFETCH(QByteArray, firstId);
        QFETCH(QString, readable);
        const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        const QByteArray workbook = "<workbook xmlns:r=\"" + type.chopped(1) +
                                    "\"><sheets><sheet name=\"A\" " + firstId + "/><sheet name=\"B\" " +
                                    secondId + "/><sheet name=\"C\" r:id=\"rId1\"/></sheets></workbook>";
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("entries.xlsx"),
                         zipBytes({{QStringLiteral("_rels/.rels"),
                                    "<Relationships><Relationship Id=\"rId1\" Type=\"" + type +
                                        "officeDocument\" Target=\"xl/workbook.xml\"/>"
                                        "</Relationships>"},
                                   {QStringLiteral("xl/workbook.xml"), workbook},
                                   {QStringLiteral("xl/_rels/workbook.xml.rels"),
                                    "<Relationships><Relationship Id=\"rId1\" Type=\"" + type +
                                        "worksheet\" Target=\"sheet1.xml\"/></Relationships>"},
                                   {QStringLiteral("xl/sheet1.xml"), sheetXml("<c r=\"A1\"><v>7</v></c>")}}));
        const auto book = FileWorkbookReader().open(path);
        QCOMPARE(book->worksheets().size(), 3);
        QStringList read;
        for (int i = 1; i <= 3; ++i) {
            try {
                read << (book->readWorksheet(i).cell(1, 1).number == 7 ? QStringLiteral("yes")
                                                                       : QStringLiteral("wrong"));
            } catch (const FileError &error) {
                QCOMPARE(error.message(), kDamaged.arg(path));
                read << QStringLiteral("no");
            }
        }
        QCOMPARE(read.join(u' '), readable);
    }

    // A sheet with values in A1 and XFD1048576 holds two cells, not 17 billion.
    void farCellsCostNothing()
    {
        const QString path = saveWorkbook(
            m_dir, QStringLiteral("far.xlsx"),
            xlsxWithSheet("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                          "</row><row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row></sheetData>"
                          "</worksheet>"));
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(
            FileWorkbookReader(), path, RegionalFormat::fromName(QStringLiteral("sk_SK")));
        QCOMPARE(cells.rowCount(), kMaxSheetRows);
        QCOMPARE(cells.columnCount(), kMaxSheetColumns);
        QStringList visited;
        cells.forEachValue([&](int row, int column) {
            visited << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(cells.text(row, column));
        });
        QCOMPARE(visited, (QStringList{QStringLiteral("1,1:1"), QStringLiteral("1048576,16384:2")}));
        QCOMPARE(cells.rowsWithValues(), (QList<int>{1, kMaxSheetRows}));
    }

    // A cell given again and again (the same reference millions of times)
    // stops at the limit instead of taking the memory.
    void cellsBeyondTheLimit()
    {
        WorksheetBuilder builder(QStringLiteral("Hárok1"), false, {});
        for (qint64 i = 0; i < workbook::kMaxSheetCells; ++i)
            builder.addNumber(1, 1, double(i));
        try {
            builder.addNumber(1, 1, 0);
            QFAIL("a cell past the limit was kept");
        } catch (const workbook::Fault &fault) {
            QVERIFY(fault.problem == workbook::Problem::TooLarge);
            QCOMPARE(fault.detail, QStringLiteral("hárok Hárok1 má viac ako 8388608 buniek"));
        }
    }

    void missingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("nie je.xls"));
        try {
            readEverything(path);
            QFAIL("a missing file was read");
        } catch (const FileError &error) {
            QVERIFY(error.message().startsWith(QStringLiteral("Súbor %1 sa nedá otvoriť: ").arg(path)));
        }
    }

    // An .xlsx named .xls is read all the same: the content decides.
    void formatByContent()
    {
        const QString path = saveWorkbook(m_dir, QStringLiteral("naozaj-xlsx.xls"), xlsxBytes(goods(2)));
        QCOMPARE(FileWorkbookReader().open(path)->readWorksheet(1).cell(2, 2).text,
                 QStringLiteral("Tovar č. 2"));
    }

    // Files cut anywhere or with bytes flipped give values or an error, never
    // a crash, a hang or another exception.
    void cutOrFlippedNeverCrash_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("xls in the mini stream") << xlsBytes(goods(4));
        QTest::newRow("xls in regular sectors") << xlsBytes(goods(60));
        XlsOptions split;
        split.maxRecordData = 48;
        split.richText = true;
        split.sharedFormulas = true;
        split.container.sectorSize = 4096;
        QTest::newRow("xls split strings, 4096-byte sectors") << xlsBytes(goods(20), split);
        QTest::newRow("xlsx") << xlsxBytes(goods(20));
        XlsxOptions stored;
        stored.stored = true;
        stored.cellReferences = false;
        stored.richText = true;
        QTest::newRow("xlsx stored") << xlsxBytes(goods(6), stored);
    }
    void cutOrFlippedNeverCrash()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(QStringLiteral("fuzz.xls"));
        QRandomGenerator random(17);
        int errors = 0;
        const auto attempt = [&](const QByteArray &variant) {
            writeWorkbookFile(path, variant);
            try {
                readEverything(path);
            } catch (const Error &) {
                ++errors;
            }
        };
        for (int i = 1; i <= 60; ++i)
            attempt(bytes.left(bytes.size() * i / 61));
        for (int i = 0; i < 400; ++i) {
            QByteArray variant = bytes;
            const int flips = 1 + int(random.bounded(3));
            for (int f = 0; f < flips; ++f)
                variant[qsizetype(random.bounded(quint32(variant.size())))] ^= char(1 + random.bounded(255));
            attempt(variant);
        }
        QVERIFY(errors > 0);
    }
};

QTEST_GUILESS_MAIN(TestWorkbookBadInput)
#include "tst_workbookbadinput.moc"
