// Writes the seeds of the .xls and .xlsx fuzz targets (corpus/xls,
// corpus/xlsx) with the tests' own workbook writers: the layouts the reader
// tests cover, and the inputs of faults found and mended, so that the replay
// keeps them mended. Built with -DZEF_FUZZ_SEEDS=ON; run with the fuzz folder:
//   build/bin/fuzz_make_workbook_seeds fuzz

#include "support/workbooks/SheetRows.h"
#include "support/workbooks/XlsWriter.h"
#include "support/workbooks/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <limits>

using namespace zef::test;

namespace {

// Set once in main from the folder argument, before any save; each path save builds starts from
// it.
QString g_folder;

// Writes the bytes to FOLDER/corpus/FORMAT/NAME; main creates the two corpus folders first, so the
// format given must be "xls" or "xlsx".
void save(const char *format, const char *name, const QByteArray &bytes)
{
    const QString path =
        QStringLiteral("%1/corpus/%2/%3").arg(g_folder, QLatin1String(format), QLatin1String(name));
    writeWorkbookFile(path, bytes);
}

// Builds a three-sheet workbook whose first sheet gives every row r one cell of each kind the
// writers offer. Take r = 7: the number 7, a text, 7.7, a text formula "0000000000007", 2024-01-08
// at 10:30 (odd rows get a time, even rows none), true, #N/A and the formula value -7.
TestWorkbook goods(int rows)
{
    TestWorkbook book;
    TestSheet &sheet = book.addSheet(QStringLiteral("Leták"));
    for (int r = 1; r <= rows; ++r) {
        sheet.number(r, 1, r)
            .text(r, 2, QStringLiteral("Tovar č. %1").arg(r))
            .number(r, 3, r * 1.1)
            .textFormula(r, 4, QStringLiteral("%1").arg(r, 13, 10, QLatin1Char('0')))
            .date(r, 5, QDate(2024, 1, 1).addDays(r), r % 2 ? QTime(10, 30) : QTime())
            .boolean(r, 6, r % 2)
            .error(r, 7, QStringLiteral("#N/A"))
            .numberFormula(r, 8, -r);
    }
    // A blank cell three rows past the last article stretches the used range beyond the values;
    // goods(4) puts it at row 7, column 9.
    sheet.blank(rows + 3, 9);
    book.addSheet(QStringLiteral("Druhý")).text(1, 1, QStringLiteral("x"));
    TestSheet &hidden = book.addSheet(QStringLiteral("Skrytý"));
    hidden.hidden = true;
    hidden.number(1, 1, 3);
    return book;
}

// Walks the stream record by record, each with a 4-byte header holding its type at +0 and its data
// length at +2, so the next record starts at at + 4 + length. Gives the header offsets of every
// record of the given type. The walk stops once fewer than 4 bytes remain, or when a length
// carries it past the end.
QList<qsizetype> recordsAt(const QByteArray &stream, quint16 type)
{
    QList<qsizetype> found;
    for (qsizetype at = 0; at + 4 <= stream.size();
         at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2))
        if (qFromLittleEndian<quint16>(stream.constData() + at) == type)
            found.append(at);
    return found;
}

// Wraps a bare workbook stream in a compound file under the stream name "Workbook", so damaged
// streams can be fed in whole.
QByteArray xlsWithStream(const QByteArray &stream)
{
    return compoundFileBytes({{QStringLiteral("Workbook"), stream}});
}

// Inserts the record's bytes 20 bytes past the start of the second 0x0809 record of a two-sheet
// workbook. The workbook must yield at least two such records, or at(1) has no entry.
QByteArray xlsWithSheetRecord(const QByteArray &record)
{
    QByteArray stream = xlsWorkbookStream(workbookOfRows(
        {{QStringLiteral("a"), QStringLiteral("n:1")}, {QStringLiteral("b"), QStringLiteral("n:2")}}));
    stream.insert(recordsAt(stream, 0x0809).at(1) + 20, record);
    return xlsWithStream(stream);
}

// moreSheets: further sheet entries; secondSheetPart: a second entry of the sheet's part name.
QByteArray xlsxWithSheet(const QByteArray &cells,
                         const QByteArray &sharedStrings = "<sst><si><t>a</t></si></sst>",
                         const QByteArray &sheetTarget = "worksheets/sheet1.xml",
                         const QByteArray &moreSheets = {}, const QByteArray &secondSheetPart = {})
{
    // The package has one sheet "A" with relationship rId1, pointing at sheetTarget, and shared
    // strings under rId2. The cells are placed inside row 1, so a cells string can close that row
    // and open others.
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QList<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("_rels/.rels"), "<Relationships><Relationship Id=\"rId1\" Type=\"" + relationships +
                                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"), "<workbook xmlns:r=\"" + relationships +
                                                "\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>" +
                                                moreSheets + "</sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + relationships + "/worksheet\" Target=\"" +
             sheetTarget + "\"/><Relationship Id=\"rId2\" Type=\"" + relationships +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet><sheetData><row r=\"1\">" + cells + "</row></sheetData></worksheet>"},
        {QStringLiteral("xl/sharedStrings.xml"), sharedStrings}};
    // Only when asked does the zip get a second entry under the worksheet's own part name.
    if (!secondSheetPart.isEmpty())
        parts.append({QStringLiteral("xl/worksheets/sheet1.xml"), secondSheetPart});
    return zipBytes(parts);
}

// A season: its head, the headings, two articles, a formatted cell on the last row.
TestWorkbook season(int lastRow)
{
    // Row 2 holds the head in column 4 and the date span in column 8; row 3 holds headings in
    // columns 1, 4, 9, 11 and 14. Rows 4 and 5 hold the two articles with one code; the second has
    // the price -5 and a text in column 8.
    const QString head = QStringLiteral("SEZONA AKCIA : ");
    TestWorkbook book =
        workbookOfRows({{QStringLiteral("Sorba")},
                        {{}, {}, {}, head, {}, {}, {}, QStringLiteral("01.03.2024 - 31.03.2024")},
                        {QStringLiteral("Kód"),
                         {},
                         {},
                         QStringLiteral("Názov"),
                         {},
                         {},
                         {},
                         {},
                         QStringLiteral("DPH"),
                         {},
                         QStringLiteral("Cena"),
                         {},
                         {},
                         QStringLiteral("EAN")},
                        {QStringLiteral("n:1234"),
                         {},
                         {},
                         QStringLiteral("Mlieko"),
                         {},
                         {},
                         {},
                         {},
                         QStringLiteral("n:20"),
                         {},
                         QStringLiteral("1,99"),
                         {},
                         {},
                         QStringLiteral("8586000123456")},
                        {QStringLiteral("n:1234"),
                         {},
                         {},
                         QStringLiteral("Rožok"),
                         {},
                         {},
                         {},
                         QStringLiteral("Jar"),
                         QStringLiteral("n:20"),
                         {},
                         QStringLiteral("n:-5"),
                         {},
                         {},
                         QStringLiteral("8586000123457")}});
    // Main passes 65536 for .xls and 1048576 for .xlsx, the last row of each format, so the used
    // range reaches the format's edge.
    book.sheets[0].blank(lastRow, 14);
    return book;
}

// A flyer whose prices no shop sells at.
TestWorkbook flyerPrices()
{
    // Five rows that are the same but for the price in column 6: a decimal-comma text, a negative
    // text, a huge number, zero and a word.
    QList<QStringList> rows;
    for (const char *price : {"0,99", "-5", "n:1e300", "n:0", "abc"})
        rows.append({QStringLiteral("n:1234"),
                     {},
                     QStringLiteral("Mlieko"),
                     QStringLiteral("n:6"),
                     QStringLiteral("n:20"),
                     QLatin1String(price),
                     QStringLiteral("8586000123456"),
                     QStringLiteral("d:2024-03-01"),
                     QStringLiteral("d:2024-03-31"),
                     QStringLiteral("Leták"),
                     QStringLiteral("áno"),
                     QStringLiteral("nie"),
                     QStringLiteral("x"),
                     QStringLiteral("A")});
    return workbookOfRows(rows);
}

} // namespace

int main(int argc, char **argv)
{
    // Any argument count but one folder ends with the usage line and exit code 2.
    if (argc != 2) {
        std::fputs("Usage: fuzz_make_workbook_seeds FUZZ_FOLDER\n", stderr);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder + QStringLiteral("/corpus/xls"));
    QDir().mkpath(g_folder + QStringLiteral("/corpus/xlsx"));

    // Layouts the readers know.
    save("xls", "goods-mini-stream", xlsBytes(goods(4)));
    save("xls", "goods-regular-sectors", xlsBytes(goods(40)));
    // Records limited to 48 data bytes, rich text, shared formulas and 4096-byte sectors in one
    // file.
    XlsOptions split;
    split.maxRecordData = 48;
    split.richText = true;
    split.sharedFormulas = true;
    split.container.sectorSize = 4096;
    save("xls", "split-rich-shared-4096", xlsBytes(goods(6), split));
    XlsOptions labels;
    labels.labels = true;
    save("xls", "labels", xlsBytes(goods(3), labels));
    // Kept for the .xlsx seed of the same name, so both formats cover the 1904 date base with a
    // chart sheet first.
    TestWorkbook dates = goods(2);
    dates.date1904 = true;
    dates.chartSheetFirst = true;
    save("xls", "date1904-chart-first", xlsBytes(dates));
    XlsOptions encrypted;
    encrypted.encrypted = true;
    save("xls", "encrypted", xlsBytes(goods(1), encrypted));
    save("xls", "excel95", excel95Bytes());
    save("xls", "flyer-prices", xlsBytes(flyerPrices()));
    save("xls", "season-far-row", xlsBytes(season(65536)));
    // Faults found and mended.
    QList<QStringList> rows;
    // Forty short rows give a stream long enough to cut well inside the sheet data.
    for (int r = 1; r <= 40; ++r)
        rows.append({QStringLiteral("n:%1").arg(r), QStringLiteral("Tovar %1").arg(r)});
    QByteArray stream = xlsWorkbookStream(workbookOfRows(rows));
    qsizetype cut = 0;
    // Advances whole records until two thirds of the stream is passed, so the cut lands on a
    // record boundary. For a 3000-byte stream, cut is the first boundary at or past byte 2000, and
    // the stream ends there.
    while (cut < stream.size() * 2 / 3)
        cut += 4 + qFromLittleEndian<quint16>(stream.constData() + cut + 2);
    save("xls", "fault-sheet-before-eof", xlsWithStream(stream.left(cut)));
    stream = xlsWorkbookStream(goods(3));
    // Writes zero over the four data bytes right after the header of the first 0x0085 record.
    qToLittleEndian<quint32>(0, stream.data() + recordsAt(stream, 0x0085).at(0) + 4);
    save("xls", "fault-sheet-offset-0", xlsWithStream(stream));
    // Each raw record below goes into the second sheet through xlsWithSheetRecord.
    save("xls", "fault-colinfo-length-0",
         xlsWithSheetRecord(QByteArray::fromHex("7d00000000000001150a0f0000000000")));
    save("xls", "fault-mulblank-no-items", xlsWithSheetRecord(QByteArray::fromHex("be000600000000000000")));
    save("xls", "fault-mulrk-no-items", xlsWithSheetRecord(QByteArray::fromHex("bd000600000000000000")));
    // Other programs' writers, read as Excel's own files.
    TestWorkbook others = goods(5);
    others.date1904 = true;
    XlsOptions oldExporter;
    oldExporter.streamName = QStringLiteral("Book");
    oldExporter.colInfoSize = 11;
    oldExporter.formulaRecord = 0x0406;
    oldExporter.emptyUnknownRecords = true;
    save("xls", "old-exporter-book-colinfo11-formula0406-empty-records", xlsBytes(others, oldExporter));
    stream = xlsWorkbookStream(goods(3));
    // Overwrites two bytes at data offset 2 of every 0x041E record with 0x7FFF.
    for (const qsizetype at : recordsAt(stream, 0x041E))
        qToLittleEndian<quint16>(0x7FFF, stream.data() + at + 4 + 2);
    save("xls", "damaged-format-text", xlsWithStream(stream));
    save("xls", "excel21-label-record",
         xlsWithSheetRecord(QByteArray::fromHex("04000c00020000000000000454657874")));
    TestWorkbook notANumber = flyerPrices();
    // Writes a NaN number into column 6, the column flyerPrices fills with prices, at row 7.
    notANumber.sheets[0].number(7, 6, std::numeric_limits<double>::quiet_NaN());
    save("xls", "flyer-nan-price", xlsBytes(notANumber));

    save("xlsx", "goods", xlsxBytes(goods(20)));
    XlsxOptions inlineNoReferences;
    inlineNoReferences.cellReferences = false;
    inlineNoReferences.inlineStrings = true;
    save("xlsx", "inline-no-references", xlsxBytes(goods(4), inlineNoReferences));
    XlsxOptions richStored;
    richStored.richText = true;
    richStored.stored = true;
    save("xlsx", "rich-stored", xlsxBytes(goods(3), richStored));
    save("xlsx", "date1904-chart-first", xlsxBytes(dates));
    save("xlsx", "encrypted", encryptedXlsxBytes());
    save("xlsx", "flyer-prices", xlsxBytes(flyerPrices()));
    save("xlsx", "season-far-row", xlsxBytes(season(1048576)));
    // The cells close row 1 and open row 1048576 with cell XFD1048576, the last cell of the grid.
    save("xlsx", "fault-far-cells",
         xlsxWithSheet("<c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c>"));
    // The worksheet relationship points at the shared-strings part, so one part is read both ways.
    save("xlsx", "fault-sheet-is-shared-strings",
         xlsxWithSheet("<c r=\"A1\"><v>1</v></c>", "<sst><si><t>a</t></si></sst>", "sharedStrings.xml"));
    save("xlsx", "fault-inline-string-in-v", xlsxWithSheet("<c r=\"A1\" t=\"inlineStr\"><v>7</v></c>"));
    save("xlsx", "fault-last-moment",
         xlsxWithSheet("<c r=\"A1\" t=\"d\"><v>9999-12-31T23:59:59.999</v></c>"));
    // 5 << 20 is 5,242,880 digits in a single value.
    save("xlsx", "fault-value-5mb", xlsxWithSheet("<c r=\"A1\"><v>" + QByteArray(5 << 20, '7') + "</v></c>"));
    save("xlsx", "fault-blanks-5mb", xlsxWithSheet(QByteArray(5 << 20, ' ')));
    // 100,000 nested, never closed elements, 300,000 bytes in all.
    save("xlsx", "fault-nested-100000", xlsxWithSheet(QByteArray("<x>").repeated(100000)));
    XlsxOptions newExcel;
    newExcel.extensionWorkbookPr = true;
    newExcel.blanksAsEmptySharedStrings = true;
    save("xlsx", "excel2013-x15-workbookpr-empty-shared-v", xlsxBytes(others, newExcel));
    save("xlsx", "flyer-nan-price", xlsxBytes(notANumber));
    // A second sheet entry whose r:id is empty, so no relationship resolves it.
    save("xlsx", "sheet-entry-without-relationship",
         xlsxWithSheet("<c r=\"A1\"><v>1</v></c>", "<sst><si><t>a</t></si></sst>", "worksheets/sheet1.xml",
                       "<sheet name=\"B\" sheetId=\"2\" r:id=\"\"/>"));
    // The zip carries two entries named xl/worksheets/sheet1.xml, the second one with no cells.
    save("xlsx", "part-twice",
         xlsxWithSheet("<c r=\"A1\"><v>1</v></c>", "<sst><si><t>a</t></si></sst>", "worksheets/sheet1.xml",
                       {}, "<worksheet><sheetData/></worksheet>"));
    return 0;
}
