// Which number formats make a cell's number a date: the built-in formats by
// their number, a workbook's own formats by their code.

#include "platform/workbook/NumberFormat.h"

#include <QTest>

using namespace zef::workbook;

// Each `_data` slot fills a table, and the test slot of the same name then runs once per row,
// reading each value by its column's name through `QFETCH`.
class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void builtInFormats_data()
    {
        // The column names "id" and "date" must match the `QFETCH` names in `builtInFormats`, or
        // the row's values cannot be fetched.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("date");
        QTest::newRow("0 general") << 0 << false;
        QTest::newRow("4 #,##0.00") << 4 << false;
        // The rows sit on both sides of each border between date and non-date ids: 13 against 14,
        // 22 against 23, 36 against 37, 49 against 50 and 58 against 59.
        QTest::newRow("13 fraction") << 13 << false;
        QTest::newRow("14 short date") << 14 << true;
        QTest::newRow("18 h:mm AM/PM") << 18 << true;
        QTest::newRow("22 date and time") << 22 << true;
        QTest::newRow("23 (East-Asian reserved)") << 23 << false;
        QTest::newRow("27 East-Asian date") << 27 << true;
        QTest::newRow("36 East-Asian date") << 36 << true;
        QTest::newRow("37 accounting") << 37 << false;
        QTest::newRow("45 mm:ss") << 45 << true;
        // 46 shows a time, yet it counts as a duration and not a date. Its neighbours 45 and 47
        // are dates, so it checks a single id left out of a range.
        QTest::newRow("46 [h]:mm:ss, a duration") << 46 << false;
        QTest::newRow("47 mmss.0") << 47 << true;
        QTest::newRow("49 text") << 49 << false;
        QTest::newRow("50 East-Asian date") << 50 << true;
        QTest::newRow("58 East-Asian date") << 58 << true;
        QTest::newRow("59 Thai number") << 59 << false;
        // 164 is expected to be no date, so the check by number gives false here and does not
        // treat an id of 164 or more as a date.
        QTest::newRow("164 first custom") << 164 << false;
    }
    void builtInFormats()
    {
        QFETCH(int, id);
        QFETCH(bool, date);
        QCOMPARE(isBuiltInDateFormat(id), date);
    }

    void formatCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        QTest::newRow("day.month.year") << QStringLiteral("dd.mm.yyyy") << true;
        QTest::newRow("escaped dots") << QStringLiteral("dd\\.mm\\.yyyy\\ hh:mm:ss") << true;
        QTest::newRow("with a locale") << QStringLiteral("[$-41B]d. mmmm yyyy") << true;
        QTest::newRow("time of day") << QStringLiteral("h:mm") << true;
        QTest::newRow("year alone") << QStringLiteral("yyyy") << true;
        // Two one-letter parts, day and month, are enough for a date, while a lone letter on its
        // own is not.
        QTest::newRow("day and month, one letter each") << QStringLiteral("D.M.") << true;
        // A part in square brackets measures elapsed time, so the three bracketed rows must not
        // count as dates, even with h, m or s inside.
        QTest::newRow("elapsed hours") << QStringLiteral("[h]:mm:ss") << false;
        QTest::newRow("elapsed minutes") << QStringLiteral("[mm]:ss") << false;
        QTest::newRow("elapsed seconds") << QStringLiteral("[ss].00") << false;
        QTest::newRow("lone D") << QStringLiteral("D") << false;
        QTest::newRow("lone H") << QStringLiteral("H") << false;
        QTest::newRow("lone s") << QStringLiteral("s") << false;
        // A d that follows a number is not taken as a day.
        QTest::newRow("lone d after a number") << QStringLiteral("0 d") << false;
        QTest::newRow("general") << QStringLiteral("General") << false;
        // Letters inside double quotes, such as the s in the quoted text, are text and do not make
        // the code a date.
        QTest::newRow("money with quoted text") << QStringLiteral("#,##0.00\\ \"€ s DPH\"") << false;
        QTest::newRow("colour in brackets") << QStringLiteral("[Red]#,##0.00") << false;
        // Letters escaped with a backslash are printed as they are and must not count as date
        // parts.
        QTest::newRow("escaped letters") << QStringLiteral("0\\ \\d\\a\\y") << false;
        // The date parts before an unclosed quote still decide, so the code counts as a date
        // whatever the quote runs into.
        QTest::newRow("unclosed quote after a date") << QStringLiteral("dd.mm.yyyy \"h") << true;
    }
    void formatCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(isDateFormatCode(code), date);
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
