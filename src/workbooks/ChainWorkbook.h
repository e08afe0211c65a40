#pragma once

// What the flyer and the season import share: choosing the file, reading
// its first worksheet, the progress text, the barcode test, and refusing a
// cell whose value is an error.

#include "workbooks/WorkbookCells.h"

#include <QString>

namespace zef {

class Dialogs;

// The file dialog's filter: both workbook formats, told apart by content.
QString chainWorkbookFilter();

// Asks for the workbook; "" when the person cancels.
QString askChainWorkbook(Dialogs &dialogs, const QString &title);

// "Záznam 5 z 120": the status line under the progress bar.
QString recordStatus(int row, int rowCount);

// A barcode the chain prints: 8, 12 or 13 characters, as typed (no check digit test).
bool isChainBarcode(const QString &barcode);

// The first count characters (code points, so a character outside the basic
// plane is never cut in half).
QString firstCharacters(const QString &text, int count);

// A promotion price the imports store: not below 0 and below a million. A
// price beyond (-5, 1e300) is a typing or formula slip in the workbook.
constexpr double kMaxChainPrice = 1000000;
bool isPriceInRange(double price);

// A row whose price is out of that range stops the import before changing
// anything, with a message that names the file, the sheet, the row and the cell.
[[noreturn]] void refusePriceOutOfRange(const WorkbookCells &cells, int row, int column);

// An error value (#N/A, #DIV/0!) where a row's value is read means a formula
// of the workbook failed: the import stops before changing anything, with a
// message that names the file, the sheet and the cell as the sheet shows it.
// A number cell holding NaN or an infinity (another program's writer) is
// refused the same way.
void refuseErrorValue(const WorkbookCells &cells, int row, int column);

} // namespace zef
