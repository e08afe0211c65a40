#pragma once

// The workbooks the reader tests share: one fixture with every kind of cell,
// written by our own writers in either format.

#include "support/workbooks/XlsWriter.h"
#include "support/workbooks/XlsxWriter.h"

#include <QTemporaryDir>

namespace zef::test {

// A flyer-like sheet: data from B3 (a heading row, then goods), an empty
// row in the middle, a formatted empty cell at H40 that widens the used
// range, a second sheet and a hidden third one.
inline TestWorkbook fixtureWorkbook()
{
    TestWorkbook book;
    TestSheet &sheet = book.addSheet(QStringLiteral("Leták"));
    sheet.text(3, 2, QStringLiteral("Kód"))
        .text(3, 3, QStringLiteral("Názov tovaru"))
        .text(3, 4, QStringLiteral("Cena"))
        .text(3, 5, QStringLiteral("EAN"));
    sheet.number(4, 2, 1234)
        .text(4, 3, QStringLiteral("Žltý melón ľadový"))
        .number(4, 4, 1.99)
        .number(4, 5, 8586000123456.0)
        .date(4, 6, QDate(2024, 3, 1))
        .date(4, 7, QDate(2024, 3, 31), QTime(10, 30, 15));
    sheet.number(5, 2, -7)
        .text(5, 3, QStringLiteral("  0012345 "))
        .numberFormula(5, 4, 1234567.891)
        .textFormula(5, 5, QStringLiteral("8586000123457"))
        .boolean(5, 6, true)
        .error(5, 7, QStringLiteral("#N/A"));
    // Row 6 stays empty.
    sheet.number(7, 2, 0.5)
        .text(7, 3, QStringLiteral("Riadok\nďalší"))
        .error(7, 4, QStringLiteral("#DIV/0!"))
        .number(7, 5, 12345678.9)
        .textFormula(7, 6, QString())
        .number(7, 7, 0.1);
    sheet.blank(40, 8);
    book.addSheet(QStringLiteral("Druhý")).text(1, 1, QStringLiteral("na druhom hárku")).number(2, 1, 2);
    TestSheet &hidden = book.addSheet(QStringLiteral("Skrytý"));
    hidden.hidden = true;
    hidden.number(1, 1, 3);
    return book;
}

inline QByteArray workbookBytes(const QString &format, const TestWorkbook &book)
{
    return format == QLatin1String("xls") ? xlsBytes(book) : xlsxBytes(book);
}

// Writes the bytes into the folder under the name; returns the path.
inline QString saveWorkbook(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    writeWorkbookFile(path, bytes);
    return path;
}

} // namespace zef::test
