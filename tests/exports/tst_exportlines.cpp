/*
 * Checks the pieces an export line is built from, with no database and no harness. These are field
 * text and the two line formats: central, with fields joined bare, and shop, joined by ';' with
 * quoting. Stored date text, exact decimal text, file-name and folder checks, and the ANSI encoder
 * measured against CodePage's own conversion are covered too. Each data-driven pair fills QTest
 * rows in a _data slot and checks them in the slot of the same name. Tests that switch CodePage's
 * ANSI name restore the previous one before any check, so a failing comparison never leaves the
 * page changed for later tests.
 */
#include "exports/AnsiEncoder.h"
#include "exports/ExportFieldText.h"
#include "exports/ExportTarget.h"
#include "platform/CodePage.h"

#include <QTest>

using namespace zef;
using namespace zef::exports;

class TestExportLines : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void storedDates_data();
    void storedDates();
    void encoderWritesWhatTheCodePageWrites_data();
    void encoderWritesWhatTheCodePageWrites();
    void doubleBytePageHasNoEncoder();
    void deviceNames_data();
    void deviceNames();
    void folderPath_data();
    void folderPath();
    void windowsFolders_data();
    void windowsFolders();
    void exactDecimals_data();
    void exactDecimals();
};

// Decimal text is rewritten with the given separator: trailing fractional zeros are dropped, a
// bare trailing point too, and negative zero becomes 0. Exponents, inf, "5.", a lone minus or
// empty text give no value.
void TestExportLines::exactDecimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // "<none>": not a plain decimal
    // All 38 digits come through exactly, more than a double can hold.
    QTest::newRow("38 digits") << "9999999999999999999999999999.9999999999"
                               << "9999999999999999999999999999,9999999999";
    QTest::newRow("trailing zeros") << "12.5000"
                                    << "12,5";
    QTest::newRow("whole") << "5.000"
                           << "5";
    QTest::newRow("negative") << "-0.50"
                              << "-0,5";
    QTest::newRow("negative zero") << "-0.000"
                                   << "0";
    QTest::newRow("integer") << "120"
                             << "120";
    // Zeros are trimmed only after a decimal point, so 100 stays 100.
    QTest::newRow("zeros of an integer stay") << "100"
                                              << "100";
    QTest::newRow("exponent") << "1e+28"
                              << "<none>";
    QTest::newRow("infinite") << "inf"
                              << "<none>";
    QTest::newRow("lone point") << "5."
                                << "<none>";
    QTest::newRow("lone minus") << "-"
                                << "<none>";
    QTest::newRow("empty") << ""
                           << "<none>";
}

void TestExportLines::exactDecimals()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const std::optional<QString> exact = exactDecimalText(text, u',');
    QCOMPARE(exact.value_or(QStringLiteral("<none>")), written);
}

// Windows' device names are refused as file names on every system, with any
// extension; names that only begin like one are files.
void TestExportLines::deviceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    // Each device name is tried bare and with a .csv extension.
    for (const char *device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9"}) {
        QTest::addRow("%s", device) << QString::fromLatin1(device) << false;
        QTest::addRow("%s.csv", device) << QString::fromLatin1(device) + QStringLiteral(".csv") << false;
    }
    QTest::newRow("lower case") << "con.txt" << false;
    // A space before the extension still counts as the device.
    QTest::newRow("space before the extension") << "aux .csv" << false;
    // Only a single digit 1 to 9 makes COM or LPT a device, so COM0 and COM10 are ordinary files.
    QTest::newRow("COM0") << "COM0.csv" << true;
    QTest::newRow("COM10") << "COM10.csv" << true;
    QTest::newRow("CONTO") << "CONTO.csv" << true;
    QTest::newRow("extension only") << "a.con" << true;
    QTest::newRow("console log") << "console.log" << true;
}

void TestExportLines::deviceNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    // An empty problem text means the name is usable.
    QCOMPARE(fileNameProblem(name).isEmpty(), usable);
}

// exportFolderPath adds '/' when cesta lacks a closing separator and turns a closing backslash
// into '/', keeping inner backslashes. Empty cesta stays empty.
void TestExportLines::folderPath_data()
{
    QTest::addColumn<QString>("cesta");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("closing slash") << "/data/exporty/"
                                   << "/data/exporty/";
    QTest::newRow("no closing separator") << "/data/exporty"
                                          << "/data/exporty/";
    // "C:\exporty\" becomes "C:\exporty/": only the last separator changes.
    QTest::newRow("closing backslash") << "C:\\exporty\\"
                                       << "C:\\exporty/";
    QTest::newRow("drive folder without separator") << "C:\\exporty"
                                                    << "C:\\exporty/";
    QTest::newRow("empty: the program's folder") << ""
                                                 << "";
}

void TestExportLines::folderPath()
{
    QFETCH(QString, cesta);
    QFETCH(QString, prefix);
    QCOMPARE(exportFolderPath(cesta), prefix);
}

// CESTA as the shops' operators write it on Windows: a drive letter, a
// network share, backslashes; the same rule on every system.
void TestExportLines::windowsFolders_data()
{
    QTest::addColumn<QString>("cesta");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("drive and backslashes") << "D:\\ZEF\\exporty" << true << "D:\\ZEF\\exporty/";
    QTest::newRow("drive with forward slashes") << "D:/ZEF/exporty/" << true << "D:/ZEF/exporty/";
    QTest::newRow("network share") << "\\\\server\\zdiel\\exporty\\" << true << "\\\\server\\zdiel\\exporty/";
    QTest::newRow("relative with backslash") << "exporty\\mesiac" << true << "exporty\\mesiac/";
    // Any .. step, with either separator, makes folderProblem non-empty.
    QTest::newRow("step out with backslashes") << "C:\\ZEF\\..\\Windows" << false << "";
    QTest::newRow("step out mixed") << "exporty/..\\..\\" << false << "";
}

void TestExportLines::windowsFolders()
{
    QFETCH(QString, cesta);
    QFETCH(bool, usable);
    QFETCH(QString, prefix);
    QCOMPARE(folderProblem(cesta).isEmpty(), usable);
    // exportFolderPath is checked only for folders folderProblem accepts.
    if (usable)
        QCOMPARE(exportFolderPath(cesta), prefix);
}

// Each row gives the central line, fields with no separator, and the shop line, fields joined by
// ';'.
void TestExportLines::lines_data()
{
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QString>("central");
    QTest::addColumn<QString>("shop");
    // A null QVariant of QString type is written as an empty field.
    const QVariant null(QMetaType(QMetaType::QString));
    QTest::newRow("number, NULL, text") << QVariantList{12, null, QStringLiteral("ab")} << "12ab"
                                        << "12;;ab";
    // Doubles take the sk_SK decimal comma with no trailing zeros: 2.0 is written 2 and 0.1 + 0.2
    // is written 0,3.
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
    // Only the shop line quotes, and only fields holding ';' or a line break.
    QTest::newRow("semicolon is quoted on the shop side")
        << QVariantList{QStringLiteral("a;b"), QStringLiteral("plain")} << "a;bplain"
        << "\"a;b\";plain";
    // The shops' readers take the values bare: a double quote alone is no reason to quote.
    QTest::newRow("double quote stays bare")
        << QVariantList{QStringLiteral("TV 32\""), QStringLiteral("say \"hi\"")} << "TV 32\"say \"hi\""
        << "TV 32\";say \"hi\"";
    // Inside quotes each double quote is doubled: a;"b" becomes "a;""b""".
    QTest::newRow("quote beside a semicolon doubled inside the quotes")
        << QVariantList{QStringLiteral("a;\"b\"")} << "a;\"b\""
        << "\"a;\"\"b\"\"\"";
    QTest::newRow("line breaks are quoted")
        << QVariantList{QStringLiteral("x\ny"), QStringLiteral("r\rs")} << "x\nyr\rs"
        << "\"x\ny\";\"r\rs\"";
    // qlonglong values are written in full, including the maximum 9223372036854775807, with no
    // grouping or exponent.
    QTest::newRow("whole numbers as the database gives them")
        << QVariantList{qlonglong(-5), qlonglong(0), std::numeric_limits<qlonglong>::max()}
        << "-509223372036854775807"
        << "-5;0;9223372036854775807";
    QTest::newRow("no columns") << QVariantList{} << ""
                                << "";
}

void TestExportLines::lines()
{
    QFETCH(QVariantList, row);
    QFETCH(QString, central);
    QFETCH(QString, shop);
    // The sk_SK locale supplies the decimal comma both line formats use.
    const RegionalFormat regional(QLocale(QStringLiteral("sk_SK")));
    QCOMPARE(centralExportLine(row, regional), central);
    QCOMPARE(shopExportLine(row, regional), shop);
}

// The embedded database's stored date text, written as the date Oracle would
// hand over is written; anything else as it stands.
void TestExportLines::storedDates_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("midnight") << "2024-03-05 00:00:00"
                              << "05.03.2024";
    QTest::newRow("with time") << "2024-03-05 07:08:09"
                               << "05.03.2024 07:08:09";
    QTest::newRow("one second past midnight") << "2024-12-31 00:00:01"
                                              << "31.12.2024 00:00:01";
    // A text that is no real day or hour is left as it stands.
    QTest::newRow("no such day") << "2023-02-29 00:00:00"
                                 << "2023-02-29 00:00:00";
    QTest::newRow("no such hour") << "2024-03-05 24:00:00"
                                  << "2024-03-05 24:00:00";
    QTest::newRow("another form") << "05.03.2024"
                                  << "05.03.2024";
    QTest::newRow("letters where digits go") << "2024-0x-05 00:00:00"
                                             << "2024-0x-05 00:00:00";
}

void TestExportLines::storedDates()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    QCOMPARE(storedDateExportText(stored), written);
    // Where the text is a date, it is the text a date value gets.
    const QDateTime moment = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const RegionalFormat regional(QLocale(QStringLiteral("sk_SK")));
    if (moment.isValid())
        QCOMPARE(written, exportFieldText(moment, regional));
    const QVariantList row{QStringLiteral("a"), stored, QVariant(QMetaType(QMetaType::QString))};
    // With the flags {false, true, true}, the second column's stored text is written as
    // storedDateExportText gives it, and the NULL third column adds nothing.
    QCOMPARE(centralExportLine(row, regional, {false, true, true}), QStringLiteral("a") + written);
}

// Each text is encoded both by the encoder and by CodePage::toAnsi under the same ANSI page. A
// standIns of -1 skips the fixed count, leaving only the comparison with the code page.
void TestExportLines::encoderWritesWhatTheCodePageWrites_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("standIns");
    const QByteArray w1250("WINDOWS-1250"), w1252("WINDOWS-1252");
    QTest::newRow("ascii") << w1250 << "Tovar 12;ab?" << 0;
    QTest::newRow("slovak") << w1250 << "Žltá paprika čerstvá, Mliekáreň Šaľa, ďalšie ô ŕ ĺ" << 0;
    QTest::newRow("typographic marks and euro") << w1250 << "„Akcia“ – 5 € … ‰" << 0;
    QTest::newRow("cyrillic") << w1250 << "Молоко 1 л" << 7;
    // A surrogate pair is encoded as a single '?'.
    QTest::newRow("surrogate pair is one stand-in") << w1250 << QStringLiteral("a😀b") << 1;
    QTest::newRow("lone surrogate") << w1250 << QString(QChar(0xD800)) + u'x' << 1;
    QTest::newRow("what 1250 lacks") << w1250 << "ñ ø å Ł ő ß" << -1;
    QTest::newRow("western page") << w1252 << "ñ ø å Ł ő ß čšž" << -1;
}

void TestExportLines::encoderWritesWhatTheCodePageWrites()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(int, standIns);
    const QByteArray before = CodePage::ansiName();
    CodePage::setAnsiName(codePage);
    const auto encoder = AnsiEncoder::forCurrentCodePage();
    // out starts as "x" so the check shows append adds after existing bytes instead of replacing
    // them.
    QByteArray out("x");
    // -2 only marks a missing encoder, which the QVERIFY after restoring the page rejects.
    const qsizetype counted = encoder ? encoder->append(out, text) : -2;
    const QByteArray expected = CodePage::toAnsi(text);
    CodePage::setAnsiName(before);
    QVERIFY(encoder);
    QCOMPARE(out, QByteArray("x") + expected);
    // The stand-ins counted are the "?" the code page wrote for characters that are none.
    QCOMPARE(counted, expected.count('?') - text.count(u'?'));
    if (standIns >= 0)
        QCOMPARE(counted, standIns);
}

// A double-byte page, here CP932, yields no encoder; the old page is restored before the check.
void TestExportLines::doubleBytePageHasNoEncoder()
{
    const QByteArray before = CodePage::ansiName();
    CodePage::setAnsiName("CP932");
    const bool none = !AnsiEncoder::forCurrentCodePage();
    CodePage::setAnsiName(before);
    QVERIFY(none);
}

QTEST_GUILESS_MAIN(TestExportLines)
#include "tst_exportlines.moc"
