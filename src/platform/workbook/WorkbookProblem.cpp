/*
 * Turns a reader's Fault into the FileError message shown to the person, always naming the file. A
 * file that is too large and an unreadable cell record also show the fault's detail. Running out
 * of memory has a message of its own.
 */
#include "platform/workbook/WorkbookProblem.h"

namespace zef::workbook {

FileError problemError(const Fault &fault, const QString &path)
{
    switch (fault.problem) {
    case Problem::NotWorkbook:
        return FileError(QStringLiteral("Súbor %1 nie je zošit Excelu.").arg(path));
    case Problem::Encrypted:
        return FileError(QStringLiteral("Súbor %1 je zašifrovaný; uložte ho bez hesla.").arg(path));
    case Problem::Excel95:
        return FileError(
            QStringLiteral("Súbor %1 je vo formáte Excel 95; uložte ho ako .xls 97–2003 alebo .xlsx.")
                .arg(path));
    case Problem::OldExcel:
        return FileError(
            QStringLiteral("Súbor %1 je vo formáte staršom ako Excel 95; uložte ho ako .xls 97–2003 "
                           "alebo .xlsx.")
                .arg(path));
    case Problem::Binary:
        return FileError(
            QStringLiteral("Súbor %1 je zošit vo formáte .xlsb; uložte ho ako .xlsx alebo .xls 97–2003.")
                .arg(path));
    case Problem::TooLarge:
        return FileError(QStringLiteral("Súbor %1 je príliš veľký: %2.").arg(path, fault.detail));
    case Problem::OldCells:
        return FileError(QStringLiteral("Súbor %1 má bunky v zázname typu %2, ktorý program nevie prečítať; "
                                        "uložte ho ako .xlsx alebo .xls 97–2003.")
                             .arg(path, fault.detail));
    // Damaged falls through to the damaged-file message below, and so does any problem value the
    // switch does not name.
    case Problem::Damaged:
        break;
    }
    return FileError(QStringLiteral("Súbor %1 je poškodený.").arg(path));
}

FileError outOfMemoryError(const QString &path)
{
    return FileError(QStringLiteral("Súbor %1 sa nezmestí do pamäte počítača.").arg(path));
}

} // namespace zef::workbook
