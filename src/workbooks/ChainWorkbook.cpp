/*
 * Helpers the flyer and season imports share: the file dialog and its filter, the progress line,
 * the barcode length test and price range test, and code-point-safe truncation. The two refusals
 * throw FileError with a message naming the file, the sheet and the cell, so the calling import
 * stops.
 */
#include "workbooks/ChainWorkbook.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QDir>

namespace zef {

QString chainWorkbookFilter()
{
    return QStringLiteral("XLS Súbor|*.xls;*.xlsx");
}

QString askChainWorkbook(Dialogs &dialogs, const QString &title)
{
    return dialogs.openFileName(title, chainWorkbookFilter());
}

QString recordStatus(int row, int rowCount)
{
    return QStringLiteral("Záznam ") + QString::number(row) + QStringLiteral(" z ") +
           QString::number(rowCount);
}

bool isChainBarcode(const QString &barcode)
{
    const qsizetype length = barcode.size();
    // Only the length is tested, so any 8-character text, digits or not, passes.
    return length == 13 || length == 8 || length == 12;
}

QString firstCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    // A surrogate pair counts as one character. With count 2, the text "a😀b" gives end 3 and
    // returns "a😀". A lone surrogate counts as one.
    for (int taken = 0; taken < count && end < text.size(); ++taken) {
        const bool pair =
            text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

void refuseErrorValue(const WorkbookCells &cells, int row, int column)
{
    // The NaN or infinity test comes first, so such a number gets the "instead of a number"
    // message rather than the error-value one.
    if (cells.isNotANumber(row, column))
        throw FileError(QStringLiteral("Súbor %1, hárok %2: bunka %3 obsahuje namiesto čísla hodnotu %4; "
                                       "opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")
                            .arg(QDir::toNativeSeparators(cells.filePath()), cells.sheetName(),
                                 cells.cellName(row, column), cells.text(row, column)));
    if (!cells.isError(row, column))
        return;
    throw FileError(QStringLiteral("Súbor %1, hárok %2: bunka %3 obsahuje chybovú hodnotu %4 namiesto údaja; "
                                   "opravte ju a súbor importujte znova. Údaje v databáze sa nezmenili.")
                        .arg(QDir::toNativeSeparators(cells.filePath()), cells.sheetName(),
                             cells.cellName(row, column), cells.text(row, column)));
}

bool isPriceInRange(double price)
{
    // 0 is accepted and 1000000 refused. NaN fails both comparisons and is refused.
    return price >= 0 && price < kMaxChainPrice;
}

void refusePriceOutOfRange(const WorkbookCells &cells, int row, int column)
{
    // The first arg fills %1 and %2. The integer row then takes the lowest remaining placeholder,
    // %3, and the last call fills %4 and %5.
    throw FileError(
        QStringLiteral("Súbor %1, hárok %2: riadok %3 má v bunke %4 cenu %5, ktorá nie je od 0 do "
                       "1 000 000; opravte ju a súbor importujte znova. Údaje v databáze sa "
                       "nezmenili.")
            .arg(QDir::toNativeSeparators(cells.filePath()), cells.sheetName())
            .arg(row)
            .arg(cells.cellName(row, column), cells.text(row, column)));
}

} // namespace zef
