/*
 * Wraps one worksheet so the imports address cells by 1-based row and column from A1 and read each
 * one as text in the regional format. readFirstWorksheet opens the file and builds the wrapper.
 * Every text, type and NaN query goes through value(), the one bounds check.
 */
#include "workbooks/WorkbookCells.h"

#include "platform/Error.h"
#include "platform/workbook/CellReference.h"
#include "workbooks/CellText.h"

#include <cmath>

namespace zef {

WorkbookCells::WorkbookCells(const Worksheet &sheet, const RegionalFormat &format, const QString &filePath)
    : m_sheet(sheet), m_format(format), m_filePath(filePath)
{
    // From A1, whatever the used range's first cell: an empty column A or
    // row 1 (or formatted cells beyond them) never moves the columns.
    const CellRange &used = sheet.usedRange();
    // A used range of rows 3–10 and columns C–F gives rows 1–10 and columns 1–6 here.
    m_range = used.isEmpty() ? CellRange{1, 1, 1, 1} : CellRange{1, 1, used.lastRow, used.lastColumn};
}

WorkbookCells WorkbookCells::readFirstWorksheet(const WorkbookReader &reader, const QString &path,
                                                const RegionalFormat &format)
{
    const std::unique_ptr<Workbook> workbook = reader.open(path);
    // Checked before readWorksheet(1), which counts worksheets from 1.
    if (workbook->worksheets().isEmpty())
        throw FileError(QStringLiteral("Súbor %1 neobsahuje žiadny hárok.").arg(path));
    WorkbookCells cells(workbook->readWorksheet(1), format, path);
    cells.m_remarks = workbook->remarks();
    return cells;
}

CellValue WorkbookCells::value(int row, int column) const
{
    // Zero, negative or out-of-range coordinates give a default CellValue instead of reaching the
    // sheet.
    if (row < 1 || column < 1 || row > rowCount() || column > columnCount())
        return {};
    return m_sheet.cell(m_range.firstRow + row - 1, m_range.firstColumn + column - 1);
}

void WorkbookCells::forEachValue(const std::function<void(int row, int column)> &visit) const
{
    m_sheet.forEachValue([&](int row, int column, const CellValue &) {
        visit(row - m_range.firstRow + 1, column - m_range.firstColumn + 1);
    });
}

QList<int> WorkbookCells::rowsWithValues() const
{
    QList<int> rows;
    forEachValue([&rows](int row, int) {
        // Values arrive row by row, so comparing with the last entry alone is enough to keep each
        // row once.
        if (rows.isEmpty() || rows.constLast() != row)
            rows.append(row);
    });
    return rows;
}

QString WorkbookCells::text(int row, int column) const
{
    return cellText(value(row, column), m_format);
}

CellType WorkbookCells::type(int row, int column) const
{
    return value(row, column).type;
}

bool WorkbookCells::isNotANumber(int row, int column) const
{
    const CellValue cell = value(row, column);
    return cell.type == CellType::Number && !std::isfinite(cell.number);
}

QString WorkbookCells::cellName(int row, int column) const
{
    return zef::cellName(m_range.firstRow + row - 1, m_range.firstColumn + column - 1);
}

} // namespace zef
