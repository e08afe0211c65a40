#pragma once

#include "support/workbooks/CompoundFileWriter.h"
#include "support/workbooks/TestWorkbook.h"

#include <QByteArray>

namespace zef::test {

// Writes an Excel 97-2003 workbook (BIFF8 in its container) as Excel lays
// it out: shared strings, RK and MULRK numbers, formulas with the result
// kept beside them (a text result in the STRING record that follows),
// dates through a date format, error and boolean values, blanks.
struct XlsOptions {
    CompoundOptions container;
    // Records longer than this go on in CONTINUE records (Excel: 8224). A
    // small value splits the string table and long formula texts, also in
    // the middle of a string, where each part picks 8 or 16 bits anew.
    int maxRecordData = 8224;
    // Text formulas share one formula (SHRFMLA between FORMULA and STRING).
    bool sharedFormulas = false;
    // Shared strings carry formatting runs and phonetic data.
    bool richText = false;
    // Texts as LABEL records instead of shared strings.
    bool labels = false;
    // The workbook is password-protected (FILEPASS).
    bool encrypted = false;
    // Writers of other programs: the container's stream named as Excel 95
    // named it ("Book"); COLINFO records of 11 bytes (without the padding
    // byte; 0 writes none); FORMULA under its Excel 4.0 number 0x0406; a
    // record of a type no reader knows, with no data, before every row.
    QString streamName = QStringLiteral("Workbook");
    int colInfoSize = 0;
    quint16 formulaRecord = 0x0006;
    bool emptyUnknownRecords = false;
};

QByteArray xlsBytes(const TestWorkbook &workbook, const XlsOptions &options = {});
// Only the workbook stream, for writing into another container.
QByteArray xlsWorkbookStream(const TestWorkbook &workbook, const XlsOptions &options = {});

// An Excel 95 file: its "Book" stream begins as BIFF5 does.
QByteArray excel95Bytes();
// A password-protected .xlsx: a container with the encrypted package.
QByteArray encryptedXlsxBytes();

} // namespace zef::test
