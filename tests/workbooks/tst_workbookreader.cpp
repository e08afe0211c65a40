/*
 * Checks the low-level reader behind FileWorkbookReader, which turns .xls files (a compound file
 * holding a record stream) and .xlsx files (a zip of XML parts) into Worksheets of typed
 * CellValues. initTestCase writes the shared fixture workbook in both formats into m_dir once;
 * most tests read it, or a workbook built for the test, through firstSheet and compare describe
 * strings, so one line states both type and content. Layout tests write the same content with
 * other XlsOptions or XlsxOptions and require the everything listing to match the plain file
 * exactly. The remaining tests build streams or XML by hand to reach record splitting, RK numbers,
 * container sizes, date systems and number formats.
 */
#include "WorkbookFixtures.h"
#include "platform/Error.h"
#include "platform/workbook/CellReference.h"
#include "platform/workbook/Workbook.h"

#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

// Both option structs travel through QTest data columns, so they must be registered metatypes.
Q_DECLARE_METATYPE(zef::test::XlsOptions)
Q_DECLARE_METATYPE(zef::test::XlsxOptions)

using namespace zef;
using namespace zef::test;

namespace {

// A value in one comparable line: its type and what it holds.
QString describe(const CellValue &value)
{
    // Numbers use the shortest form that reads back exactly, so 1.99 gives "number:1.99". Dates
    // add " HH:mm:ss" only when hasTime is set, and a boolean prints its number field, so true
    // gives "boolean:1".
    switch (value.type) {
    case CellType::Empty:
        return QStringLiteral("empty");
    case CellType::Text:
        return QStringLiteral("text:") + value.text;
    case CellType::Number:
        return QStringLiteral("number:") + QString::number(value.number, 'g', QLocale::FloatingPointShortest);
    case CellType::Date:
        return QStringLiteral("date:") + value.date.toString(QStringLiteral("yyyy-MM-dd")) +
               (value.hasTime ? value.time.toString(QStringLiteral(" HH:mm:ss")) : QString());
    case CellType::Boolean:
        return QStringLiteral("boolean:") + QString::number(value.number);
    case CellType::Error:
        return QStringLiteral("error:") + value.text;
    }
    // A type value outside the listed cases yields an empty string.
    return {};
}

// Every stored value of a sheet, with the used range, for comparing two readings.
QStringList everything(const Worksheet &sheet)
{
    // The first line names the sheet and its range corners, for example "Leták B3:H40", and then
    // comes one line per stored value in forEachValue's order. Two readings match only when range,
    // order and every value agree.
    const CellRange &used = sheet.usedRange();
    QStringList lines{QStringLiteral("%1 %2:%3")
                          .arg(sheet.name(), cellName(used.firstRow, used.firstColumn),
                               cellName(used.lastRow, used.lastColumn))};
    sheet.forEachValue([&](int row, int column, const CellValue &value) {
        lines.append(cellName(row, column) + u' ' + describe(value));
    });
    return lines;
}

Worksheet firstSheet(const QString &path)
{
    // Worksheets are numbered from 1; readWorksheet(4) on a three-sheet workbook throws.
    return FileWorkbookReader().open(path)->readWorksheet(1);
}

// The number of records of a type in a workbook stream.
int recordCount(const QByteArray &stream, quint16 type)
{
    // Each record is a 2-byte little-endian type and a 2-byte little-endian length, then the data,
    // so a record of length 8 at offset 0 puts the next one at 12. The loop stops once fewer than
    // 4 bytes remain.
    int count = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();
         at += 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2)) {
        if (qFromLittleEndian<quint16>(stream.constData() + at) == type)
            ++count;
    }
    return count;
}

} // namespace

class TestWorkbookReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Points to the file initTestCase saved for that format.
    QString fixturePath(const QString &format) const
    {
        return m_dir.filePath(QStringLiteral("fixture.") + format);
    }

    // A plain member rather than a slot, so QTest does not run it as a test; the *_data slots call
    // it to get one row per format.
    void formats()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << QStringLiteral("xls");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }

private slots:
    void initTestCase()
    {
        // Without a usable temporary directory, every later test would read missing files.
        QVERIFY(m_dir.isValid());
        for (const QString &format : {QStringLiteral("xls"), QStringLiteral("xlsx")})
            saveWorkbook(m_dir, QStringLiteral("fixture.") + format,
                         workbookBytes(format, fixtureWorkbook()));
    }

    void cellValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        // A3 lies before the range and B6 sits in the empty row, both empty. E5 holds digits
        // stored as text while E4 is a number, F7 is an empty string stored as text rather than an
        // empty cell, and H40 is formatted but empty.
        const QList<std::pair<const char *, QString>> cells{
            {"B3", QStringLiteral("text:Kód")},
            {"C3", QStringLiteral("text:Názov tovaru")},
            {"A3", QStringLiteral("empty")},
            {"B4", QStringLiteral("number:1234")},
            {"C4", QStringLiteral("text:Žltý melón ľadový")},
            {"D4", QStringLiteral("number:1.99")},
            {"E4", QStringLiteral("number:8586000123456")},
            {"F4", QStringLiteral("date:2024-03-01")},
            {"G4", QStringLiteral("date:2024-03-31 10:30:15")},
            {"B5", QStringLiteral("number:-7")},
            {"C5", QStringLiteral("text:  0012345 ")},
            {"D5", QStringLiteral("number:1234567.891")},
            {"E5", QStringLiteral("text:8586000123457")},
            {"F5", QStringLiteral("boolean:1")},
            {"G5", QStringLiteral("error:#N/A")},
            {"B6", QStringLiteral("empty")},
            {"B7", QStringLiteral("number:0.5")},
            {"C7", QStringLiteral("text:Riadok\nďalší")},
            {"D7", QStringLiteral("error:#DIV/0!")},
            {"E7", QStringLiteral("number:12345678.9")},
            {"F7", QStringLiteral("text:")},
            {"G7", QStringLiteral("number:0.1")},
            {"H40", QStringLiteral("empty")},
        };
        // Rows are named by format and cell, for example "xls D4".
        for (const char *format : {"xls", "xlsx"}) {
            for (const auto &[cell, expected] : cells)
                QTest::addRow("%s %s", format, cell)
                    << QString::fromLatin1(format) << QString::fromLatin1(cell) << expected;
        }
    }
    void cellValues()
    {
        QFETCH(QString, format);
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        int row = 0;
        int column = 0;
        // Turns a name such as "G4" into row 4 and column 7; a name that fails to parse fails the
        // test.
        QVERIFY(parseCellName(cell, &row, &column));
        QCOMPARE(describe(firstSheet(fixturePath(format)).cell(row, column)), expected);
    }

    void sheetsAndUsedRange_data() { formats(); }
    void sheetsAndUsedRange()
    {
        QFETCH(QString, format);
        const auto workbook = FileWorkbookReader().open(fixturePath(format));
        const QList<WorksheetInfo> sheets = workbook->worksheets();
        // Sheets come in workbook order with their hidden flags, and the third is the only hidden
        // one.
        QCOMPARE(sheets.size(), 3);
        QCOMPARE(sheets[0].name, QStringLiteral("Leták"));
        QCOMPARE(sheets[1].name, QStringLiteral("Druhý"));
        QCOMPARE(sheets[2].name, QStringLiteral("Skrytý"));
        QVERIFY(!sheets[0].hidden && !sheets[1].hidden && sheets[2].hidden);

        const Worksheet first = workbook->readWorksheet(1);
        // From B3, the first value, to H40, a formatted empty cell.
        QCOMPARE(cellName(first.usedRange().firstRow, first.usedRange().firstColumn), QStringLiteral("B3"));
        QCOMPARE(cellName(first.usedRange().lastRow, first.usedRange().lastColumn), QStringLiteral("H40"));
        // Empty cells inside the range, like H40, are not counted as values.
        QCOMPARE(first.valueCount(), 22);

        const Worksheet second = workbook->readWorksheet(2);
        QCOMPARE(second.name(), QStringLiteral("Druhý"));
        QCOMPARE(describe(second.cell(1, 1)), QStringLiteral("text:na druhom hárku"));
        QCOMPARE(describe(second.cell(2, 1)), QStringLiteral("number:2"));
        // A hidden sheet can still be read by its index.
        QVERIFY(workbook->readWorksheet(3).isHidden());
        QCOMPARE(describe(workbook->readWorksheet(3).cell(1, 1)), QStringLiteral("number:3"));
        // An index past the last worksheet throws FileError.
        QVERIFY_THROWS_EXCEPTION(FileError, workbook->readWorksheet(4));
    }

    // The worksheet collection leaves chart sheets out: index 1 is the first worksheet.
    void chartSheetFirst_data() { formats(); }
    void chartSheetFirst()
    {
        QFETCH(QString, format);
        TestWorkbook book;
        book.chartSheetFirst = true;
        book.addSheet(QStringLiteral("Údaje")).text(1, 1, QStringLiteral("prvý hárok"));
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("chart.") + format, workbookBytes(format, book));
        const auto workbook = FileWorkbookReader().open(path);
        // The chart sheet is left out of the count, so only one worksheet is listed.
        QCOMPARE(workbook->worksheets().size(), 1);
        QCOMPARE(workbook->worksheets().first().name, QStringLiteral("Údaje"));
        QCOMPARE(describe(workbook->readWorksheet(1).cell(1, 1)), QStringLiteral("text:prvý hárok"));
    }

    // Only the workbook's own workbookPr decides: Excel 2013 and later write
    // another of the same local name into the extension list after it.
    void dateSystem1904_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("extension");
        QTest::newRow("xls") << QStringLiteral("xls") << false;
        QTest::newRow("xlsx") << QStringLiteral("xlsx") << false;
        QTest::newRow("xlsx with x15:workbookPr") << QStringLiteral("xlsx") << true;
    }
    void dateSystem1904()
    {
        QFETCH(QString, format);
        QFETCH(bool, extension);
        TestWorkbook book;
        // The dates are written in the 1904 system but must read back as the same calendar days,
        // so the reader has to honour the workbook's setting.
        book.date1904 = true;
        book.addSheet().date(1, 1, QDate(2024, 3, 1)).date(1, 2, QDate(1999, 12, 31), QTime(23, 59, 59));
        XlsxOptions options;
        // Adds a second element of the same local name inside the extension list, which must not
        // override the workbook's own setting.
        options.extensionWorkbookPr = extension;
        const QString path = saveWorkbook(m_dir, QStringLiteral("d1904.") + format,
                                          format == u"xls" ? xlsBytes(book) : xlsxBytes(book, options));
        const Worksheet sheet = firstSheet(path);
        QCOMPARE(describe(sheet.cell(1, 1)), QStringLiteral("date:2024-03-01"));
        QCOMPARE(describe(sheet.cell(1, 2)), QStringLiteral("date:1999-12-31 23:59:59"));
    }

    void emptySheet_data() { formats(); }
    void emptySheet()
    {
        QFETCH(QString, format);
        TestWorkbook book;
        book.addSheet();
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("empty.") + format, workbookBytes(format, book));
        const Worksheet sheet = firstSheet(path);
        // At this level an empty sheet has an empty used range, while WorkbookCells reports it as
        // the single cell A1.
        QVERIFY(sheet.usedRange().isEmpty());
        QCOMPARE(sheet.valueCount(), 0);
    }

    // Other layouts of the same content read the same as the plain file.
    void xlsLayouts_data()
    {
        QTest::addColumn<XlsOptions>("options");
        XlsOptions split;
        // A 40-byte record limit forces long strings across several records.
        split.maxRecordData = 40;
        split.richText = true;
        QTest::newRow("strings split over CONTINUE, rich text") << split;
        XlsOptions shared;
        shared.sharedFormulas = true;
        QTest::newRow("shared formulas") << shared;
        XlsOptions labels;
        labels.labels = true;
        QTest::newRow("LABEL records") << labels;
        XlsOptions big;
        big.container.sectorSize = 4096;
        QTest::newRow("4096-byte sectors") << big;
        // Other programs' writers.
        XlsOptions book;
        book.streamName = QStringLiteral("Book");
        QTest::newRow("Excel 97 records in a stream named Book") << book;
        XlsOptions colInfo;
        // COLINFO records of two different sizes must both be skipped over without breaking the
        // cell records that follow.
        colInfo.colInfoSize = 11;
        QTest::newRow("COLINFO of 11 bytes") << colInfo;
        XlsOptions fullColInfo;
        fullColInfo.colInfoSize = 12;
        QTest::newRow("COLINFO of 12 bytes") << fullColInfo;
        XlsOptions oldFormula;
        // The same formulas are written under other record numbers that the reader must also
        // accept.
        oldFormula.formulaRecord = 0x0406;
        QTest::newRow("FORMULA numbered 0x0406") << oldFormula;
        XlsOptions oldFormula3;
        oldFormula3.formulaRecord = 0x0206;
        QTest::newRow("FORMULA numbered 0x0206") << oldFormula3;
        XlsOptions unknown;
        unknown.emptyUnknownRecords = true;
        QTest::newRow("empty records of an unknown type") << unknown;
    }
    void xlsLayouts()
    {
        QFETCH(XlsOptions, options);
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("layout.xls"), xlsBytes(fixtureWorkbook(), options));
        // Each layout must give exactly the listing of the plain xls fixture.
        QCOMPARE(everything(firstSheet(path)), everything(firstSheet(fixturePath(QStringLiteral("xls")))));
    }

    void xlsxLayouts_data()
    {
        QTest::addColumn<XlsxOptions>("options");
        XlsxOptions noReferences;
        noReferences.cellReferences = false;
        QTest::newRow("cells and rows without references") << noReferences;
        XlsxOptions inlineStrings;
        inlineStrings.inlineStrings = true;
        QTest::newRow("inline strings") << inlineStrings;
        XlsxOptions rich;
        rich.richText = true;
        QTest::newRow("rich text with phonetic guides") << rich;
        XlsxOptions richInline;
        richInline.richText = true;
        richInline.inlineStrings = true;
        // Combines rich text with inline strings in one workbook.
        richInline.stored = true;
        QTest::newRow("rich inline strings, stored") << richInline;
        XlsxOptions emptyShared;
        emptyShared.blanksAsEmptySharedStrings = true;
        QTest::newRow("empty <v/> in shared-string cells") << emptyShared;
        XlsxOptions extension;
        extension.extensionWorkbookPr = true;
        QTest::newRow("x15:workbookPr in the extension list") << extension;
    }
    void xlsxLayouts()
    {
        QFETCH(XlsxOptions, options);
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("layout.xlsx"), xlsxBytes(fixtureWorkbook(), options));
        // Each xlsx layout must give exactly the listing of the plain xlsx fixture.
        QCOMPARE(everything(firstSheet(path)), everything(firstSheet(fixturePath(QStringLiteral("xlsx")))));
    }

    // A string split between records: each part picks 8 or 16 bits anew,
    // and formatting runs and phonetic data run on into the next record.
    void xlsSharedStringsSwitchWidth()
    {
        // The first string starts with ASCII and then needs 16-bit characters, the second starts
        // with them, and the third stays within Latin-1 throughout.
        const QString latinThenSlovak = QString(150, u'a') + QStringLiteral("čšťž") + QString(70, u'b');
        const QString slovakThenLatin = QStringLiteral("ďľň") + QString(150, u'c');
        const QString latin1Only = QStringLiteral("Ärger über Öl ") + QString(90, u'é');
        TestWorkbook book;
        book.addSheet().text(1, 1, latinThenSlovak).text(2, 1, slovakThenLatin).text(3, 1, latin1Only);
        XlsOptions options;
        // At 60 bytes per record, each of these strings is split over several records.
        options.maxRecordData = 60;
        options.richText = true;
        const QByteArray stream = xlsWorkbookStream(book, options);
        // Requires at least eight records of the counted type, so the split really happens.
        QVERIFY(recordCount(stream, 0x003C) >= 8);
        // The stream is wrapped by hand under the name Workbook, so exactly the counted stream is
        // read.
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("sst.xls"),
                         compoundFileBytes({{QStringLiteral("Workbook"), stream}}, options.container));
        const Worksheet sheet = firstSheet(path);
        QCOMPARE(sheet.cell(1, 1).text, latinThenSlovak);
        QCOMPARE(sheet.cell(2, 1).text, slovakThenLatin);
        QCOMPARE(sheet.cell(3, 1).text, latin1Only);
    }

    // Numbers packed as RK: whole, hundredths, the high half of a double.
    void xlsRkNumbers()
    {
        // Includes the largest and smallest values of a 30-bit signed integer, 536870911 and
        // -536870912, along with hundredths, fractions, a large and a tiny value, and a 13-digit
        // barcode.
        const QList<double> values{0,    1,     -1,        536870911, -536870912, 0.5,   1.25,
                                   0.01, -0.75, 123456.78, 12.34,     1e10,       -1e-3, 8586000123456.0};
        TestWorkbook book;
        TestSheet &sheet = book.addSheet();
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Row 1 holds all 14 values side by side, and from row 3 down column 1 holds one value
            // per row, so both record forms are written.
            sheet.number(1, int(i) + 1, values[i]); // one row: MULRK where they fit
            sheet.number(int(i) + 3, 1, values[i]); // one a row: RK or NUMBER
        }
        const QByteArray stream = xlsWorkbookStream(book);
        // Requires records of both counted types, so both packings are exercised.
        QVERIFY(recordCount(stream, 0x00BD) >= 1);
        QVERIFY(recordCount(stream, 0x027E) >= 8);
        const QString path = saveWorkbook(m_dir, QStringLiteral("rk.xls"), xlsBytes(book));
        const Worksheet read = firstSheet(path);
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The comparison is exact, so any packing that lost precision would fail.
            QCOMPARE(read.cell(1, int(i) + 1).number, values[i]);
            QCOMPARE(read.cell(int(i) + 3, 1).number, values[i]);
        }
    }

    // A text formula's result follows in a STRING record, after the shared
    // formula when it starts one, and goes on in CONTINUE when long.
    void xlsStringAfterSharedFormula()
    {
        // Long enough to span several 50-byte records.
        const QString longText = QStringLiteral("Dlhý názov ") + QString(120, u'x') + QStringLiteral(" ôäú");
        TestWorkbook book;
        book.addSheet()
            .textFormula(1, 1, QStringLiteral("prvý"))
            .textFormula(2, 1, longText)
            .textFormula(3, 1, QStringLiteral("0012"))
            .number(3, 2, 5);
        XlsOptions options;
        options.sharedFormulas = true;
        options.maxRecordData = 50;
        const QByteArray stream = xlsWorkbookStream(book, options);
        // Exactly one record of this type is required, so the formulas are actually written in
        // their shared form.
        QCOMPARE(recordCount(stream, 0x04BC), 1);
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("shrfmla.xls"),
                         compoundFileBytes({{QStringLiteral("Workbook"), stream}}, options.container));
        const Worksheet sheet = firstSheet(path);
        QCOMPARE(describe(sheet.cell(1, 1)), QStringLiteral("text:prvý"));
        QCOMPARE(describe(sheet.cell(2, 1)), QStringLiteral("text:") + longText);
        QCOMPARE(describe(sheet.cell(3, 1)), QStringLiteral("text:0012"));
        QCOMPARE(describe(sheet.cell(3, 2)), QStringLiteral("number:5"));
    }

    // A small workbook stream lives in the mini stream, a big one in regular sectors.
    void xlsStreamSizes_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("sectorSize");
        // 5 rows give a stream under 4096 bytes and 3000 rows one above, at both sector sizes.
        QTest::newRow("mini stream, 512") << 5 << 512;
        QTest::newRow("mini stream, 4096") << 5 << 4096;
        QTest::newRow("regular, 512") << 3000 << 512;
        QTest::newRow("regular, 4096") << 3000 << 4096;
    }
    void xlsStreamSizes()
    {
        QFETCH(int, rows);
        QFETCH(int, sectorSize);
        TestWorkbook book;
        TestSheet &sheet = book.addSheet();
        for (int r = 1; r <= rows; ++r)
            sheet.number(r, 1, r).text(r, 2, QStringLiteral("tovar %1").arg(r)).number(r, 3, r + 0.123);
        XlsOptions options;
        options.container.sectorSize = sectorSize;
        // Requires the small streams to stay under 4096 bytes and the large ones to reach it, so
        // both storage paths are taken.
        QCOMPARE(xlsWorkbookStream(book, options).size() < 4096, rows < 100);
        const QString path = saveWorkbook(m_dir, QStringLiteral("size.xls"), xlsBytes(book, options));
        const Worksheet read = firstSheet(path);
        // Three values per row, so 3000 rows give 9000.
        QCOMPARE(read.valueCount(), rows * 3);
        QCOMPARE(read.usedRange().lastRow, rows);
        QCOMPARE(describe(read.cell(rows, 2)), QStringLiteral("text:tovar %1").arg(rows));
        QCOMPARE(read.cell(rows, 3).number, rows + 0.123);
    }

    // Over 7 MB the header cannot list every allocation-table sector; the
    // rest are listed in DIFAT sectors.
    void xlsOverSevenMegabytes()
    {
        TestWorkbook book;
        TestSheet &sheet = book.addSheet();
        // 7700 rows of over 1000 characters each make a file above seven megabytes.
        const QString filler(1000, u'x');
        for (int r = 1; r <= 7700; ++r)
            sheet.text(r, 1, QString::number(r) + filler);
        XlsOptions options;
        options.labels = true;
        const QByteArray bytes = xlsBytes(book, options);
        // Offset 0x48 of the container header is read as a count and must be at least one, so the
        // DIFAT path is taken.
        QVERIFY(qFromLittleEndian<quint32>(bytes.constData() + 0x48) >= 1); // DIFAT sectors
        const Worksheet read = firstSheet(saveWorkbook(m_dir, QStringLiteral("big.xls"), bytes));
        QCOMPARE(read.valueCount(), 7700);
        QCOMPARE(read.cell(7700, 1).text, QStringLiteral("7700") + filler);
    }

    // A number cell holding NaN is read as it stands, a number; the imports refuse it.
    void notANumber_data() { formats(); }
    void notANumber()
    {
        QFETCH(QString, format);
        TestWorkbook book;
        // B1 holds 1.5 so the cell after the NaN is still checked.
        book.addSheet().number(1, 1, std::numeric_limits<double>::quiet_NaN()).number(1, 2, 1.5);
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("nan.") + format, workbookBytes(format, book));
        const Worksheet sheet = firstSheet(path);
        QCOMPARE(sheet.cell(1, 1).type, CellType::Number);
        QVERIFY(std::isnan(sheet.cell(1, 1).number));
        QCOMPARE(describe(sheet.cell(1, 2)), QStringLiteral("number:1.5"));
    }

    // Which cell formats make a number a date, in a workbook's own style sheet.
    void dateFormats()
    {
        const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        const QByteArray type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
        QByteArray cells;
        // Cell i uses style index i, whose xf carries formats[i], and every cell holds 45352.75.
        const QList<QByteArray> formats{"0", "164", "165", "166", "167", "30", "46", "57"};
        for (qsizetype i = 0; i < formats.size(); ++i)
            cells += "<c r=\"" + columnLetters(int(i) + 1).toLatin1() + "1\" s=\"" + QByteArray::number(i) +
                     "\"><v>45352.75</v></c>";
        QByteArray xfs;
        for (const QByteArray &id : formats)
            xfs += "<xf numFmtId=\"" + id + "\"/>";
        const QString path = saveWorkbook(
            m_dir, QStringLiteral("formats.xlsx"),
            zipBytes({{QStringLiteral("_rels/.rels"),
                       "<Relationships><Relationship Id=\"rId1\" Type=\"" + type +
                           "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
                      {QStringLiteral("xl/workbook.xml"),
                       "<workbook xmlns=\"" + ns + "\" xmlns:r=\"" + type.chopped(1) +
                           "\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                      {QStringLiteral("xl/_rels/workbook.xml.rels"),
                       "<Relationships><Relationship Id=\"rId1\" Type=\"" + type +
                           "worksheet\" Target=\"sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + type +
                           "styles\" Target=\"styles.xml\"/></Relationships>"},
                      {QStringLiteral("xl/styles.xml"),
                       "<styleSheet xmlns=\"" + ns +
                           "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/>"
                           "<numFmt numFmtId=\"165\" formatCode=\"D\"/><numFmt numFmtId=\"166\" "
                           "formatCode=\"yyyy\"/><numFmt numFmtId=\"167\" formatCode=\"H\"/></numFmts>"
                           "<cellXfs>" +
                           xfs + "</cellXfs></styleSheet>"},
                      {QStringLiteral("xl/sheet1.xml"), "<worksheet xmlns=\"" + ns +
                                                            "\"><sheetData><row r=\"1\">" + cells +
                                                            "</row></sheetData></worksheet>"}}));
        const Worksheet sheet = firstSheet(path);
        QStringList read;
        for (int column = 1; column <= formats.size(); ++column)
            read << describe(sheet.cell(1, column));
        const QString number = QStringLiteral("number:45352.75");
        // 45352.75 is day 45352 plus three quarters of a day, which is 2024-03-01 at 18:00:00.
        const QString date = QStringLiteral("date:2024-03-01 18:00:00");
        // general, [h]:mm, D, yyyy, H, East-Asian 30 and 57, built-in [h]:mm:ss (46)
        QCOMPARE(read, (QStringList{number, number, number, date, number, date, number, date}));
    }

    // Characters XML cannot carry are escaped; an escape-like text survives.
    void xlsxEscapedCharacters()
    {
        // Holds a control character that XML cannot carry and a literal "_x0041_" that must come
        // back as written, not turned into another character.
        const QString text = QStringLiteral("a\x01"
                                            "b_x0041_c_");
        TestWorkbook book;
        // Checked both as plain text and as a text formula result.
        book.addSheet().text(1, 1, text).textFormula(1, 2, text);
        const QString path = saveWorkbook(m_dir, QStringLiteral("escape.xlsx"), xlsxBytes(book));
        QCOMPARE(firstSheet(path).cell(1, 1).text, text);
        QCOMPARE(firstSheet(path).cell(1, 2).text, text);
    }
};

QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
