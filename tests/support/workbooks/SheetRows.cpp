/*
 * Turns tables of cell descriptions into cells of a TestSheet: addRows walks the rows and their
 * cells, and addCell picks the kind of each cell from its prefix.
 */
#include "support/workbooks/SheetRows.h"

namespace zef::test {

namespace {

void addCell(TestSheet &sheet, int row, int column, const QString &cell)
{
    auto after = [&](qsizetype prefix) { return cell.mid(prefix); };
    // An empty description leaves the position without a cell.
    if (cell.isEmpty())
        return;
    if (cell.startsWith(QLatin1StringView("n:")))
        sheet.number(row, column, after(2).toDouble());
    else if (cell.startsWith(QLatin1StringView("f:")))
        sheet.numberFormula(row, column, after(2).toDouble());
    else if (cell.startsWith(QLatin1StringView("ft:")))
        sheet.textFormula(row, column, after(3));
    else if (cell.startsWith(QLatin1StringView("d:")))
        sheet.date(row, column, QDate::fromString(after(2), Qt::ISODate));
    else if (cell.startsWith(QLatin1StringView("e:")))
        sheet.error(row, column, after(2));
    else
        sheet.text(row, column, cell);
}

} // namespace

void addRows(TestSheet &sheet, const QList<QStringList> &rows, int firstRow, int firstColumn)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Positions count from firstRow and firstColumn: with the defaults, rows[1][2] lands in
        // row 2, column 3.
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            addCell(sheet, firstRow + int(r), firstColumn + int(c), rows[r][c]);
    }
}

TestWorkbook workbookOfRows(const QList<QStringList> &rows, const QString &sheetName)
{
    TestWorkbook book;
    addRows(book.addSheet(sheetName), rows);
    return book;
}

} // namespace zef::test
