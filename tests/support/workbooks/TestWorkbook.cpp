/*
 * Builds TestSheet cell lists through chained setters and gives both writers two shared helpers: a
 * row-then-column ordering of a sheet's cells and the serial day number of a date cell in the
 * workbook's date system.
 */
#include "support/workbooks/TestWorkbook.h"

#include <algorithm>

namespace zef::test {

TestSheet &TestSheet::add(TestCell cell)
{
    // Cells are kept in call order, and a second cell at the same row and column is appended like
    // any other.
    cells.append(cell);
    return *this;
}

TestSheet &TestSheet::number(int row, int column, double value)
{
    return add({row, column, TestCell::Kind::Number, value, {}, {}, {}});
}

TestSheet &TestSheet::text(int row, int column, const QString &value)
{
    return add({row, column, TestCell::Kind::Text, 0, value, {}, {}});
}

TestSheet &TestSheet::date(int row, int column, QDate day, QTime time)
{
    return add({row, column, TestCell::Kind::Date, 0, {}, day, time});
}

TestSheet &TestSheet::boolean(int row, int column, bool value)
{
    return add({row, column, TestCell::Kind::Boolean, value ? 1.0 : 0.0, {}, {}, {}});
}

TestSheet &TestSheet::error(int row, int column, const QString &text)
{
    return add({row, column, TestCell::Kind::Error, 0, text, {}, {}});
}

TestSheet &TestSheet::blank(int row, int column)
{
    return add({row, column, TestCell::Kind::Blank, 0, {}, {}, {}});
}

TestSheet &TestSheet::numberFormula(int row, int column, double result)
{
    return add({row, column, TestCell::Kind::NumberFormula, result, {}, {}, {}});
}

TestSheet &TestSheet::textFormula(int row, int column, const QString &result)
{
    return add({row, column, TestCell::Kind::TextFormula, 0, result, {}, {}});
}

TestSheet &TestWorkbook::addSheet(const QString &name)
{
    sheets.append(TestSheet(name));
    return sheets.last();
}

QList<TestCell> TestWorkbook::sorted(const TestSheet &sheet)
{
    QList<TestCell> cells = sheet.cells;
    // stable_sort keeps cells that share a row and column in the order they were added.
    std::stable_sort(cells.begin(), cells.end(), [](const TestCell &a, const TestCell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return cells;
}

double TestWorkbook::serial(const TestCell &cell) const
{
    // Example: 1900-01-01 lies 2 days after 1899-12-30, so it gives 2.0, and with time 12:00 it
    // gives 2.5; in the 1904 system 1904-01-01 gives 0, and an invalid time adds nothing.
    const QDate origin = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    double days = double(origin.daysTo(cell.date));
    if (cell.time.isValid())
        days += cell.time.msecsSinceStartOfDay() / 86400000.0;
    return days;
}

} // namespace zef::test
