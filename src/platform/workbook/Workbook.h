#pragma once

#include "platform/workbook/Worksheet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zef {

// A worksheet's tab: its name and whether it is hidden (hidden and very
// hidden sheets are listed too, as the workbook's worksheet collection does).
struct WorksheetInfo {
    QString name;
    bool hidden = false;
};

// An opened workbook file. Only worksheets are listed, in tab order; chart
// sheets and macro sheets are left out, so index 1 is the first worksheet
// exactly as in the spreadsheet's own worksheet collection.
class Workbook {
public:
    virtual ~Workbook() = default;

    virtual QString filePath() const = 0;
    virtual QList<WorksheetInfo> worksheets() const = 0;
    // Reads one worksheet, 1 = the first. Throws FileError (a damaged sheet;
    // an index out of range too).
    virtual Worksheet readWorksheet(int index) const = 0;
    // What the reader passed over that a person may want to know (a damaged
    // number format whose cells read as plain numbers), one line each,
    // naming the file: for the log.
    virtual QStringList remarks() const { return {}; }
};

// Opens workbook files. The program reads them without any spreadsheet
// program installed; a test may hand in prepared workbooks instead.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;
    // Throws FileError with a message naming the file: not a workbook,
    // encrypted, an Excel 95 file, damaged, unreadable.
    virtual std::unique_ptr<Workbook> open(const QString &path) const = 0;
};

// Reads .xlsx (Office Open XML) and .xls (Excel 97-2003) files, telling the
// format by the file's content, not by its name.
class FileWorkbookReader final : public WorkbookReader {
public:
    std::unique_ptr<Workbook> open(const QString &path) const override;
};

} // namespace zef
