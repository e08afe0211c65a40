#pragma once

// What both workbook formats do with their list of sheets: give it in tab
// order, and read one sheet by its number (1 = the first) with any fault
// reported as the file's problem.

#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookProblem.h"

#include <new>
#include <vector>

namespace zef::workbook {

template <typename Sheet> QList<WorksheetInfo> sheetInfos(const std::vector<Sheet> &sheets)
{
    QList<WorksheetInfo> list;
    for (const Sheet &sheet : sheets)
        list.append(sheet.info);
    return list;
}

template <typename Sheet, typename Read>
Worksheet readNumberedSheet(const std::vector<Sheet> &sheets, int index, const QString &path, Read read)
{
    if (index < 1 || size_t(index) > sheets.size())
        throw problemError(Fault{Problem::Damaged}, path);
    try {
        return read(sheets[size_t(index - 1)]);
    } catch (const Fault &fault) {
        throw problemError(fault, path);
    } catch (const std::bad_alloc &) {
        throw outOfMemoryError(path);
    }
}

} // namespace zef::workbook
