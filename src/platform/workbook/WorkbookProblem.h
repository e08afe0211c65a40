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
    Damaged      // cut short, flipped bytes, references past the end, looping chains
};

struct Fault {
    Problem problem;
};

[[noreturn]] inline void fail(Problem problem)
{
    throw Fault{problem};
}
[[noreturn]] inline void damaged()
{
    throw Fault{Problem::Damaged};
}

FileError problemError(Problem problem, const QString &path);

} // namespace zef::workbook
