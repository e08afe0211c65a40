#pragma once

#include "platform/workbook/Worksheet.h"

namespace zef {

// Collects a sheet's cells while a reader walks the file. Rows and columns
// count from 1 and must lie on the sheet (the reader checks). A cell given
// twice keeps its last value, as the spreadsheet would. More cells than
// kMaxSheetCells throw Problem::TooLarge.
class WorksheetBuilder {
public:
    // sharedStrings: the workbook's string table; addSharedText() points into it.
    WorksheetBuilder(const QString &name, bool hidden, const QStringList &sharedStrings);

    // A cell in use without a value (formatted, or a formula with no result):
    // it widens the used range only.
    void touch(int row, int column);
    void addNumber(int row, int column, double value);
    // days: from 30.12.1899 (the reader converts the 1904 system); a value no
    // date can hold stays a number.
    void addDate(int row, int column, double days);
    void addBoolean(int row, int column, bool value);
    void addText(int row, int column, const QString &text);
    // index must be below the shared strings' count (the reader checks).
    void addSharedText(int row, int column, int index);
    void addError(int row, int column, const QString &text);

    int sharedStringCount() const { return m_sharedCount; }

    Worksheet build();

private:
    void add(int row, int column, CellType type, double number, quint32 stringIndex);

    Worksheet m_sheet;
    int m_sharedCount;
    bool m_sorted = true;
};

} // namespace zef
