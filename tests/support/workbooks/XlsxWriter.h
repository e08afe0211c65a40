#pragma once

#include "support/workbooks/TestWorkbook.h"

#include <QByteArray>

namespace zef::test {

// Writes an Office Open XML workbook (.xlsx) as Excel lays it out: shared
// strings, a style sheet with date formats (and the style and differential
// formats a reader must not mistake for cell formats), formulas with their
// cached result, error and boolean values, formatted blanks.
struct XlsxOptions {
    // False: a cell right after the previous one, and a row right after the
    // previous row, are written without their reference, as some writers do.
    bool cellReferences = true;
    // Texts inline in the cells instead of shared strings.
    bool inlineStrings = false;
    // Texts as rich text (formatted runs) with a phonetic guide.
    bool richText = false;
    // Parts stored uncompressed, so that a flipped byte reaches the XML.
    bool stored = false;
    // The workbook's extension list holds an x15:workbookPr, as Excel 2013
    // and later write it.
    bool extensionWorkbookPr = false;
    // Blank cells written as shared-string cells with an empty <v/>.
    bool blanksAsEmptySharedStrings = false;
};

QByteArray xlsxBytes(const TestWorkbook &workbook, const XlsxOptions &options = {});

// A ZIP file of the named parts, for packages that are no workbook.
QByteArray zipBytes(const QList<std::pair<QString, QByteArray>> &parts, bool stored = false);

// Writes the bytes to a file; throws zef::FileError.
void writeWorkbookFile(const QString &path, const QByteArray &bytes);

} // namespace zef::test
