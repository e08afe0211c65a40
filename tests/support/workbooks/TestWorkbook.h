#pragma once

// Workbooks described in code, for the writers beside this file: the tests
// and benchmarks make their own .xls and .xlsx files, never borrowed ones.

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace zef::test {

struct TestCell {
    enum class Kind { Number, Text, Date, Boolean, Error, Blank, NumberFormula, TextFormula };
    int row = 1; // from 1, as on the sheet
    int column = 1;
    Kind kind = Kind::Number;
    double number = 0; // Number, NumberFormula's result, Boolean
    QString text;      // Text, TextFormula's result, Error ("#N/A", "#DIV/0!")
    QDate date;        // Date; shown with its time when time is valid
    QTime time;
};

class TestSheet {
public:
    explicit TestSheet(const QString &name = QStringLiteral("Hárok1")) : name(name) {}

    TestSheet &number(int row, int column, double value);
    TestSheet &text(int row, int column, const QString &value);
    TestSheet &date(int row, int column, QDate day, QTime time = {});
    TestSheet &boolean(int row, int column, bool value);
    TestSheet &error(int row, int column, const QString &text);
    // An empty cell with a format of its own: it widens the used range.
    TestSheet &blank(int row, int column);
    TestSheet &numberFormula(int row, int column, double result);
    TestSheet &textFormula(int row, int column, const QString &result);

    QString name;
    bool hidden = false;
    // In the order written; the writers sort them by row and column.
    QList<TestCell> cells;

private:
    TestSheet &add(TestCell cell);
};

struct TestWorkbook {
    QList<TestSheet> sheets;
    bool date1904 = false;
    // A chart sheet before the worksheets (in tab order).
    bool chartSheetFirst = false;

    TestSheet &addSheet(const QString &name = QStringLiteral("Hárok1"));
    // The cells sorted by row, then column.
    static QList<TestCell> sorted(const TestSheet &sheet);
    // The serial day number a date cell holds in this workbook's date system.
    double serial(const TestCell &cell) const;
};

} // namespace zef::test
