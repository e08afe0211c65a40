/*
 * Checks how single cell values turn into display text under Slovak regional settings, and how
 * WorkbookCells exposes the first worksheet of a saved workbook through 1-based row and column
 * numbers. The helpers at the top build CellValue structs directly for the table-driven cellText
 * test. The other tests write workbooks into the temporary directory m_dir with saveWorkbook, then
 * read them back with WorkbookCells::readFirstWorksheet, a FileWorkbookReader and kSlovak. Row and
 * column counts run from row 1 and column A to the end of the used range, so empty leading rows
 * and columns still count, and the out-of-range reads shown give an empty string.
 */
#include "WorkbookFixtures.h"
#include "platform/Error.h"
#include "workbooks/CellText.h"
#include "workbooks/WorkbookCells.h"

#include <QTest>

using namespace zef;
using namespace zef::test;

// QTest::addColumn<CellValue> and QFETCH need CellValue registered as a metatype to carry it
// through the data table.
Q_DECLARE_METATYPE(zef::CellValue)

namespace {

// Sets only the type and the number; every other field keeps CellValue's default.
CellValue number(double value)
{
    CellValue cell;
    cell.type = CellType::Number;
    cell.number = value;
    return cell;
}

CellValue text(CellType type, const QString &value)
{
    CellValue cell;
    cell.type = type;
    cell.text = value;
    return cell;
}

// hasTime is set only when the time is not midnight. So date(QDate(2024, 3, 1)) prints as
// "01.03.2024", while a 07:05:09 time adds " 07:05:09"; an explicit 00:00:00 cannot be told apart
// from a date alone.
CellValue date(QDate day, QTime time = QTime(0, 0))
{
    CellValue cell;
    cell.type = CellType::Date;
    cell.date = day;
    cell.time = time;
    cell.hasTime = time != QTime(0, 0);
    return cell;
}

const RegionalFormat kSlovak{QLocale(QLocale::Slovak, QLocale::Slovakia)};

} // namespace

class TestWorkbookCells : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void cellText_data()
    {
        QTest::addColumn<CellValue>("value");
        QTest::addColumn<QString>("expected");
        // The expectation carries no digit grouping: 1234567.891 prints as "1234567,891", not
        // split into thousands.
        QTest::newRow("number with decimals") << number(1234567.891) << QStringLiteral("1234567,891");
        // A 13-digit whole number must come out in full, with no exponent and no trailing
        // decimals.
        QTest::newRow("barcode typed as a number")
            << number(8586000123456.0) << QStringLiteral("8586000123456");
        QTest::newRow("price") << number(1.99) << QStringLiteral("1,99");
        QTest::newRow("negative") << number(-0.5) << QStringLiteral("-0,5");
        QTest::newRow("whole") << number(20) << QStringLiteral("20");
        // Text cells are passed through unchanged: leading zeros and both blanks stay.
        QTest::newRow("text keeps zeros and blanks")
            << text(CellType::Text, QStringLiteral(" 0012345 ")) << QStringLiteral(" 0012345 ");
        // A comma inside text is not reread as a decimal separator.
        QTest::newRow("text with a comma")
            << text(CellType::Text, QStringLiteral("1,99 €")) << QStringLiteral("1,99 €");
        QTest::newRow("date") << date(QDate(2024, 3, 1)) << QStringLiteral("01.03.2024");
        QTest::newRow("date and time")
            << date(QDate(2024, 3, 31), QTime(7, 5, 9)) << QStringLiteral("31.03.2024 07:05:09");
        QTest::newRow("error keeps its text")
            << text(CellType::Error, QStringLiteral("#N/A")) << QStringLiteral("#N/A");
        // A default CellValue gives a null QString.
        QTest::newRow("empty") << CellValue() << QString();
    }
    void cellText()
    {
        QFETCH(CellValue, value);
        QFETCH(QString, expected);
        QCOMPARE(zef::cellText(value, kSlovak), expected);
    }

    // Columns by their letters, rows by their numbers: the used range starting
    // at B3 moves nothing; it reaches to H40, a formatted empty cell.
    void lettersAndRowNumbers_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << QStringLiteral("xls");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }
    void lettersAndRowNumbers()
    {
        QFETCH(QString, format);
        // The same fixture content is saved once per format, so both readers must agree on every
        // check below.
        const QString path =
            saveWorkbook(m_dir, QStringLiteral("cells.") + format, workbookBytes(format, fixtureWorkbook()));
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(FileWorkbookReader(), path, kSlovak);
        QCOMPARE(cells.sheetName(), QStringLiteral("Leták"));
        // The used range starts at B3, yet the count starts at row 1: 40 rows and 8 columns (A to
        // H).
        QCOMPARE(cells.rowCount(), 40);   // 1 to 40
        QCOMPARE(cells.columnCount(), 8); // A to H
        // A1 lies before the used range and still reads as empty text.
        QCOMPARE(cells.text(1, 1), QString());
        QCOMPARE(cells.text(3, 2), QStringLiteral("Kód"));
        QCOMPARE(cells.cellName(3, 2), QStringLiteral("B3"));
        QCOMPARE(cells.text(4, 3), QStringLiteral("Žltý melón ľadový"));
        QCOMPARE(cells.text(4, 4), QStringLiteral("1,99"));
        QCOMPARE(cells.text(4, 5), QStringLiteral("8586000123456"));
        QCOMPARE(cells.text(4, 6), QStringLiteral("01.03.2024"));
        QCOMPARE(cells.text(4, 7), QStringLiteral("31.03.2024 10:30:15"));
        QCOMPARE(cells.text(5, 4), QStringLiteral("1234567,891"));
        QCOMPARE(cells.text(5, 5), QStringLiteral("8586000123457"));
        // isError separates an error cell from a text cell that merely reads "#N/A".
        QVERIFY(cells.isError(5, 7));
        QCOMPARE(cells.text(5, 7), QStringLiteral("#N/A"));
        QCOMPARE(cells.cellName(5, 7), QStringLiteral("G5"));
        QVERIFY(cells.isError(7, 4));
        QCOMPARE(cells.cellName(7, 4), QStringLiteral("D7"));
        QCOMPARE(cells.text(6, 2), QString()); // the empty row
        // H40 is inside the range only because it is formatted, so its text is empty.
        QCOMPARE(cells.text(40, 8), QString());
        QCOMPARE(cells.text(41, 2), QString()); // outside the range
        QCOMPARE(cells.text(3, 9), QString());
        QCOMPARE(cells.cellName(12, 6), QStringLiteral("F12"));
        // Only rows holding a stored value are listed: row 6 and rows 8 to 40 have none, and the
        // header row 3 counts.
        QCOMPARE(cells.rowsWithValues(), (QList<int>{3, 4, 5, 7}));
    }

    // The first worksheet even when hidden or behind a chart sheet; none at all is an error.
    void firstWorksheet()
    {
        TestWorkbook book;
        // A chart sheet comes before the worksheets, and the first worksheet is hidden; its text
        // is still the one read.
        book.chartSheetFirst = true;
        TestSheet &hidden = book.addSheet(QStringLiteral("Skrytý"));
        hidden.hidden = true;
        hidden.text(1, 1, QStringLiteral("skrytý obsah"));
        book.addSheet(QStringLiteral("Viditeľný")).text(1, 1, QStringLiteral("iný"));
        const QString path = saveWorkbook(m_dir, QStringLiteral("hidden.xlsx"), xlsxBytes(book));
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(FileWorkbookReader(), path, kSlovak);
        QCOMPARE(cells.text(1, 1), QStringLiteral("skrytý obsah"));

        TestWorkbook chartOnly;
        chartOnly.chartSheetFirst = true;
        // A workbook whose only sheet is a chart sheet must throw FileError with a Slovak message
        // naming the path, in both formats.
        for (const QString &format : {QStringLiteral("xls"), QStringLiteral("xlsx")}) {
            const QString chartPath =
                saveWorkbook(m_dir, QStringLiteral("chart.") + format, workbookBytes(format, chartOnly));
            try {
                WorkbookCells::readFirstWorksheet(FileWorkbookReader(), chartPath, kSlovak);
                // Reached only when readFirstWorksheet returned instead of throwing.
                QFAIL("a workbook without a worksheet was read");
            } catch (const FileError &error) {
                QCOMPARE(error.message(), QStringLiteral("Súbor %1 neobsahuje žiadny hárok.").arg(chartPath));
            }
        }
    }

    // Files LibreOffice made from data/flyer.fods (tools/make-test-workbooks.sh):
    // another writer's layout reads the same. Row 1 and column A are empty:
    // the used range starts at B2, the columns still count from A.
    void otherWritersFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << QFINDTESTDATA("data/flyer.xls");
        QTest::newRow("xlsx") << QFINDTESTDATA("data/flyer.xlsx");
    }
    void otherWritersFiles()
    {
        QFETCH(QString, file);
        // QFINDTESTDATA yields an empty string when the file is not found; this stops the test
        // before reading.
        QVERIFY(!file.isEmpty());
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(FileWorkbookReader(), file, kSlovak);
        QStringList listed;
        for (int row = 1; row <= cells.rowCount(); ++row) {
            for (int column = 1; column <= cells.columnCount(); ++column) {
                // Walks the whole range row by row and lists only non-empty cells with name, type
                // name and text, so one comparison covers position, type and formatting together.
                if (cells.type(row, column) != CellType::Empty)
                    listed.append(cells.cellName(row, column) + u' ' + cellTypeName(cells.type(row, column)) +
                                  u' ' + cells.text(row, column));
            }
        }
        // E4 keeps its leading zeros as text, G4 is a number, and nothing from row 5 or column F
        // of row 6 appears, so those cells read as empty.
        const QStringList expected{"B2 text Kód",         "C2 text Názov tovaru",
                                   "D2 text Cena",        "E2 text EAN",
                                   "F2 text Platí od",    "G2 text Platí do",
                                   "B3 number 1234",      "C3 text Žltý melón ľadový",
                                   "D3 number 1,99",      "E3 number 8586000123456",
                                   "F3 date 01.03.2024",  "G3 date 31.03.2024 10:30:15",
                                   "B4 number -7",        "C4 text  0012345 ",
                                   "D4 number 3,98",      "E4 text 0008586000124",
                                   "F4 date 02.03.2024",  "G4 number 1234567,891",
                                   "B6 number 0,5",       "C6 text Ďalší riadok s 'apostrofom'",
                                   "D6 number 5,97",      "E6 error #DIV/0!",
                                   "G6 number 12345678,9"};
        QCOMPARE(listed, expected);
        // Counted from A1: the range B2 to G6 gives 6 rows and 7 columns.
        QCOMPARE(cells.rowCount(), 6);
        QCOMPARE(cells.columnCount(), 7);
    }

    // An empty sheet is the single cell A1, as the spreadsheet reports it.
    void emptySheetIsOneCell()
    {
        TestWorkbook book;
        // A sheet with no cells at all.
        book.addSheet();
        const QString path = saveWorkbook(m_dir, QStringLiteral("empty.xls"), xlsBytes(book));
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(FileWorkbookReader(), path, kSlovak);
        // An empty sheet reports one row and one column, not zero.
        QCOMPARE(cells.rowCount(), 1);
        QCOMPARE(cells.columnCount(), 1);
        QCOMPARE(cells.text(1, 1), QString());
        QCOMPARE(cells.cellName(1, 1), QStringLiteral("A1"));
    }
};

QTEST_GUILESS_MAIN(TestWorkbookCells)
#include "tst_workbookcells.moc"
