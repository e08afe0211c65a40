#pragma once

// What the workbook readers unpack and keep of one file, at most. A full
// flyer (65,536 rows x 20 columns, every cell a different text) needs about
// 1.3 million cells and shared strings and worksheet parts near 100 MB; the
// limits stand far above that. A small file that unpacks past them (a zip
// bomb, a cell repeated millions of times, elements nested millions deep) is
// refused with Problem::TooLarge instead of taking the machine's memory.

#include <QtGlobal>

namespace zef::workbook {

// Cells stored for one sheet (16 bytes each), a cell given twice counting twice.
constexpr qint64 kMaxSheetCells = qint64(1) << 23;
// Entries of the shared string table.
constexpr qint64 kMaxSharedStrings = qint64(1) << 22;
// Bytes one part of an .xlsx package unpacks to.
constexpr qint64 kMaxPartBytes = qint64(256) << 20;
// Bytes of one text, attribute or run of blanks in an .xlsx part (a cell
// holds at most 32,767 characters; escaped, that is below 200 KB).
constexpr qint64 kMaxXmlText = qint64(4) << 20;
// Elements open at once in an .xlsx part (a cell's text lies about 7 deep).
constexpr int kMaxXmlDepth = 64;

} // namespace zef::workbook
