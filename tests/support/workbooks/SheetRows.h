#pragma once

// Sheets written as rows of short cell descriptions, so that a test table
// shows a workbook the way a person sees it.

#include "support/workbooks/TestWorkbook.h"

#include <QList>
#include <QStringList>

namespace zef::test {

// Each row is a list of cells from the first column on, each cell one of:
//   ""               no cell
//   "n:1.99"         a number (decimal point)
//   "f:1.99"         a formula with its number result
//   "ft:text"        a formula with its text result
//   "d:2024-03-01"   a date
//   "e:#N/A"         an error value
//   anything else    the text as it stands
// The rows start at firstRow, the cells at firstColumn.
void addRows(TestSheet &sheet, const QList<QStringList> &rows, int firstRow = 1, int firstColumn = 1);

// A one-sheet workbook of such rows.
TestWorkbook workbookOfRows(const QList<QStringList> &rows,
                            const QString &sheetName = QStringLiteral("Hárok1"));

} // namespace zef::test
