#pragma once

#include "platform/RegionalFormat.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/Worksheet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zef {

// A worksheet as the chain workbook imports read it: columns by their
// letters (A is column 1), rows by their numbers, from A1 to the used range's
// last row and column (formatted empty cells widen it), every cell as text
// (see cellText), empty outside. An empty sheet is the single cell A1.
class WorkbookCells {
public:
    WorkbookCells(const Worksheet &sheet, const RegionalFormat &format, const QString &filePath = {});

    // Opens the file and reads its first worksheet (hidden or not; chart
    // sheets do not count). Throws FileError naming the file, also when the
    // workbook holds no worksheet.
    static WorkbookCells readFirstWorksheet(const WorkbookReader &reader, const QString &path,
                                            const RegionalFormat &format);

    const QString &filePath() const { return m_filePath; }
    // The reader's remarks on the file (Workbook::remarks), for the log.
    const QStringList &remarks() const { return m_remarks; }
    const QString &sheetName() const { return m_sheet.name(); }
    int rowCount() const { return m_range.rowCount(); }
    int columnCount() const { return m_range.columnCount(); }

    // The cells holding a value, row by row, left to right (rows and columns
    // as above). Empty cells cost nothing, however far the range reaches.
    void forEachValue(const std::function<void(int row, int column)> &visit) const;
    // The rows holding at least one value, in ascending order.
    QList<int> rowsWithValues() const;

    QString text(int row, int column) const;
    CellType type(int row, int column) const;
    // An error value (#N/A, #DIV/0!, ...): its text is no value to import.
    bool isError(int row, int column) const { return type(row, column) == CellType::Error; }
    // A number cell holding NaN or an infinity, which no sheet shows as a number.
    bool isNotANumber(int row, int column) const;
    // The cell's name as the sheet shows it ("F12"), for messages.
    QString cellName(int row, int column) const;

private:
    CellValue value(int row, int column) const;

    Worksheet m_sheet;
    RegionalFormat m_format;
    QString m_filePath;
    CellRange m_range;
    QStringList m_remarks;
};

} // namespace zef
