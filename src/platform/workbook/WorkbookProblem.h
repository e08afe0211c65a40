#pragma once

// Inside the readers a problem is thrown as a bare kind; the reader's entry
// turns it into the person's message, which names the file.

#include "platform/Error.h"

#include <QString>

namespace zef::workbook {

enum class Problem {
    NotWorkbook, // no spreadsheet at all (a CSV or web page named .xls, another document)
    Encrypted,   // opened only with a password
    Excel95,     // the Excel 5.0/95 format
    OldExcel,    // Excel 2.1 to 4.0
    Binary,      // the binary .xlsb format
    Damaged,     // cut short, flipped bytes, references past the end, looping chains
    OldCells,    // cells in records of an older format the reader does not read (detail: the type)
    TooLarge     // unpacks or holds more than any real workbook (see ReadLimits.h)
};

struct Fault {
    Problem problem;
    QString detail = {}; // TooLarge: what went past which limit
};

[[noreturn]] inline void fail(Problem problem)
{
    throw Fault{problem};
}
[[noreturn]] inline void damaged()
{
    throw Fault{Problem::Damaged};
}
// detail says what is too large ("hárok Leták má viac ako 8388608 buniek").
[[noreturn]] inline void tooLarge(const QString &detail)
{
    throw Fault{Problem::TooLarge, detail};
}

FileError problemError(const Fault &fault, const QString &path);
// Memory ran out while reading the file (a workbook within the limits on a
// machine short of memory): the person's message, naming the file.
FileError outOfMemoryError(const QString &path);

} // namespace zef::workbook
