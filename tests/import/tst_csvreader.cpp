/*
 * Exercises TCSVReader, which splits semicolon-separated order lines into fields, through Qt Test
 * slots. Each test takes a reader from orderReader, loads text with LoadFromString or a file with
 * LoadFromFilename, then checks the parsed table through Linescount, Fields, GetValue and the
 * error list. Blank lines never enter the table: they are listed as "Line n" by zero-based source
 * line, and SourceLineIndex maps a table row back to its source line. When Grid is set, or
 * CopytoGrid is called, the table is copied into a StringGrid sized by the first line's field
 * count.
 */
#include "import/CSVReader.h"
#include "import/StringTable.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

class TestCsvReader : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void trimBlanksOffKeepsBlanks();
    void blankLinesGoToTheErrorList();
    void valuesByNumberAndByName();
    void copiesIntoGridWithFirstLineFieldCount();
    void copiesWithNumbersColumn();
    void allBlankTextGivesNoTable();
    void readsFileEncodings_data();
    void readsFileEncodings();
    void missingFileRaisesFileError();

private:
    // Semicolon separator with blank trimming, as the order files need; tests wanting other
    // settings change the returned reader.
    static TCSVReader orderReader()
    {
        TCSVReader reader;
        reader.CommaSeparator = u';';
        reader.TrimBlanks = true;
        return reader;
    }
    // The QFile closes when it leaves scope, so the bytes are on disk before the reader opens the
    // path.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// The splitting rules of the order files, written with Q for the quote.
void TestCsvReader::splitsLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("blank");

    // The lambda takes its text by value, so replacing in place leaves the row literal alone; e.g.
    // "QaQQbQ" becomes a quoted field with a doubled quote, read as a"b.
    const auto q = [](QString text) { return text.replace(u'Q', u'"'); };
    QTest::newRow("plain") << "a;b;c" << QStringList{"a", "b", "c"} << false;
    QTest::newRow("empty middle") << "a;;c" << QStringList{"a", "", "c"} << false;
    QTest::newRow("empty first") << ";a" << QStringList{"", "a"} << false;
    // A trailing separator adds no empty field, unlike an empty field at the start or in the
    // middle.
    QTest::newRow("separator at end") << "a;b;" << QStringList{"a", "b"} << false;
    // Trimming drops leading blanks of each field but keeps the trailing space of "a ".
    QTest::newRow("blanks") << "  a ; b" << QStringList{"a ", "b"} << false;
    // A blanks-only line is not added to the table and is reported as an error instead.
    QTest::newRow("only blanks") << "   " << QStringList{} << true;
    QTest::newRow("quoted") << q("QaQ;b") << QStringList{"a", "b"} << false;
    QTest::newRow("empty quoted first") << q("QQ;x") << QStringList{"", "x"} << false;
    QTest::newRow("empty quoted last") << q("x;QQ") << QStringList{"x", ""} << false;
    QTest::newRow("separator inside quotes") << q("Qa;bQ;c") << QStringList{"a;b", "c"} << false;
    QTest::newRow("doubled quote") << q("QaQQbQ") << QStringList{q("aQb")} << false;
    QTest::newRow("run of four quotes") << q("QaQQQQbQ") << QStringList{q("aQb")} << false;
    // The quote before the separator pairs with the one before it, so the field never closes and
    // takes the rest of the line, separator included.
    QTest::newRow("doubled quote before separator") << q("QaQQQ;x") << QStringList{q("aQ;x")} << false;
    // A quote inside a quoted field not followed by the separator stays as text, and the field
    // runs to the end of the line.
    QTest::newRow("quote not before separator") << q("QabQc;d") << QStringList{q("abQc;d")} << false;
    // An unclosed quote ends the field at the end of the line, with no error.
    QTest::newRow("no closing quote") << q("Qabc") << QStringList{"abc"} << false;
    QTest::newRow("quote in plain field") << q("aQb;c") << QStringList{q("aQb"), "c"} << false;
    // Order lines as the chains write them.
    QTest::newRow("order line") << q("100;2;1a2b3c4d5e;Qdodať ráno; pri bráneQ")
                                << QStringList{"100", "2", "1a2b3c4d5e", "dodať ráno; pri bráne"} << false;
    // Tabs go only at the line's two ends, while spaces go at the start of every field, as the
    // blanks row shows.
    QTest::newRow("tab is trimmed at the ends only") << "\ta;\tb\t" << QStringList{"a", "\tb"} << false;
}

void TestCsvReader::splitsLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QFETCH(bool, blank);

    TCSVReader reader = orderReader();
    reader.LoadFromString(QStringLiteral("first\n") + line);
    if (blank) {
        QCOMPARE(reader.Linescount(), 1);
        QCOMPARE(reader.Errors(), QStringList{QStringLiteral("Line 1")});
    } else {
        QCOMPARE(reader.Linescount(), 2);
        QCOMPARE(reader.Errorcount(), 0);
        QCOMPARE(reader.Fields(1), fields);
    }
}

void TestCsvReader::trimBlanksOffKeepsBlanks()
{
    TCSVReader reader = orderReader();
    reader.TrimBlanks = false;
    reader.LoadFromString(QStringLiteral("  a ; b \n \n"));
    // With trimming off the blanks stay, yet the blanks-only line is still an error and the final
    // newline opens no further line.
    QCOMPARE(reader.Fields(0), (QStringList{"  a ", " b "}));
    QCOMPARE(reader.Errors(), QStringList{QStringLiteral("Line 1")});
}

void TestCsvReader::blankLinesGoToTheErrorList()
{
    TCSVReader reader = orderReader();
    // Lines split at \r\n, \n and a lone \r: 0 empty, 1 "a;1", 2 blanks, 3 empty, 4 "b;2", 5
    // "c;3".
    reader.LoadFromString(QStringLiteral("\r\na;1\r\n  \r\rb;2\nc;3\n"));
    QCOMPARE(reader.Linescount(), 3);
    QCOMPARE(reader.Errors(), (QStringList{"Line 0", "Line 2", "Line 3"}));
    // GetValue takes the field number first, then the table row.
    QCOMPARE(reader.GetValue(0, 1), QStringLiteral("b"));
    QCOMPARE(reader.SourceLineIndex(1), 4);
    // A row past the table maps to -1.
    QCOMPARE(reader.SourceLineIndex(3), -1);

    // A new load starts from scratch.
    reader.LoadFromString(QStringLiteral("x"));
    QCOMPARE(reader.Linescount(), 1);
    QCOMPARE(reader.Errorcount(), 0);
    reader.Clear();
    QCOMPARE(reader.Linescount(), 0);
    // With no table Fieldscount is -1, not 0.
    QCOMPARE(reader.Fieldscount(), -1);
}

void TestCsvReader::valuesByNumberAndByName()
{
    TCSVReader reader = orderReader();
    reader.LoadFromString(QStringLiteral("Kod;Pocet\n100;2\n200"));
    // Field count and names come from the first line.
    QCOMPARE(reader.Fieldscount(), 2);
    QCOMPARE(reader.Fieldnames(), (QStringList{"Kod", "Pocet"}));
    QCOMPARE(reader.GetValue(1, 1), QStringLiteral("2"));
    // Lookup by name ignores case; a short row, an unknown name or an out-of-range index gives an
    // empty string rather than an error.
    QCOMPARE(reader.GetValue(QStringLiteral("POCET"), 1), QStringLiteral("2"));
    QCOMPARE(reader.GetValue(QStringLiteral("pocet"), 2), QString());
    QCOMPARE(reader.GetValue(QStringLiteral("cena"), 1), QString());
    QCOMPARE(reader.GetValue(5, 1), QString());
    QCOMPARE(reader.GetValue(0, 7), QString());
    QCOMPARE(reader.GetValue(-1, -1), QString());
}

void TestCsvReader::copiesIntoGridWithFirstLineFieldCount()
{
    TCSVReader reader = orderReader();
    StringGrid grid;
    reader.Grid = &grid;
    reader.LoadFromString(QStringLiteral("100;2\n200;3;AB;poznamka\n300"));
    // Columns follow the first line, so row 1's extra fields are cut and row 2's missing field is
    // empty; cell takes column, then row.
    QCOMPARE(grid.columnCount(), 2);
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.fixedColumnCount(), 0);
    QCOMPARE(grid.cell(1, 1), QStringLiteral("3"));
    QCOMPARE(grid.cell(0, 2), QStringLiteral("300"));
    QCOMPARE(grid.cell(1, 2), QString());
    // The table itself keeps each line's own fields.
    QCOMPARE(reader.Fields(1).size(), 4);
}

void TestCsvReader::copiesWithNumbersColumn()
{
    TCSVReader reader = orderReader();
    reader.AddNumbersColumn = true;
    reader.LoadFromString(QStringLiteral("a;b\nc;d\ne;f"));
    StringGrid grid;
    reader.CopytoGrid(grid);
    // The fixed numbers column leaves the first line's cell empty and numbers the later lines from
    // 1.
    QCOMPARE(grid.columnCount(), 3);
    QCOMPARE(grid.fixedColumnCount(), 1);
    QCOMPARE(grid.cell(0, 0), QString());
    QCOMPARE(grid.cell(0, 1), QStringLiteral("1"));
    QCOMPARE(grid.cell(0, 2), QStringLiteral("2"));
    QCOMPARE(grid.cell(1, 0), QStringLiteral("a"));
    QCOMPARE(grid.cell(2, 2), QStringLiteral("f"));
}

void TestCsvReader::allBlankTextGivesNoTable()
{
    TCSVReader reader = orderReader();
    StringGrid grid;
    reader.Grid = &grid;
    reader.LoadFromString(QStringLiteral(" \n\t\n"));
    QCOMPARE(reader.Linescount(), 0);
    QCOMPARE(reader.Fieldscount(), -1);
    QCOMPARE(reader.Fieldnames(), QStringList());
    QCOMPARE(reader.Errorcount(), 2);
    // Even with no table the grid keeps one empty cell.
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.columnCount(), 1);
    QCOMPARE(grid.cell(0, 0), QString());
}

void TestCsvReader::readsFileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("100;2;;Čaj žltý\r\n200;1\r\n");
    // The same text in each encoding: the BOM rows check the mark is detected, the ANSI row that
    // text without one is read through the code page.
    QTest::newRow("ANSI") << CodePage::toAnsi(text);
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    auto le = QStringEncoder(QStringEncoder::Utf16LE);
    QTest::newRow("UTF-16 LE BOM") << QByteArray("\xFF\xFE") + QByteArray(le(text));
    auto be = QStringEncoder(QStringEncoder::Utf16BE);
    QTest::newRow("UTF-16 BE BOM") << QByteArray("\xFE\xFF") + QByteArray(be(text));
}

void TestCsvReader::readsFileEncodings()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("obj.csv"));
    writeFile(path, bytes);

    TCSVReader reader = orderReader();
    reader.LoadFromFilename(path);
    QCOMPARE(reader.Linescount(), 2);
    QCOMPARE(reader.Errorcount(), 0);
    // The empty third field stays between its neighbours.
    QCOMPARE(reader.Fields(0), (QStringList{"100", "2", "", QStringLiteral("Čaj žltý")}));
    QCOMPARE(reader.Fields(1), (QStringList{"200", "1"}));
}

void TestCsvReader::missingFileRaisesFileError()
{
    QTemporaryDir dir;
    TCSVReader reader = orderReader();
    reader.LoadFromString(QStringLiteral("stare;data"));
    // The failed load throws FileError.
    QVERIFY_THROWS_EXCEPTION(FileError, reader.LoadFromFilename(dir.filePath("nie.csv")));
}

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
