#pragma once

#include <vector>

namespace zef {
class WorksheetBuilder;
}

namespace zef::workbook {

class XmlPart;

// What a cell's style index says about its number: a date or not.
struct XlsxCellStyles {
    const std::vector<bool> &dateXf;
    bool date1904;
};

// Reads a worksheet part's cells into the builder. Empty cells are not in
// the file, so a cell's column comes from its reference; a cell without one
// follows the previous cell, a row without a number the previous row.
// Shared string indexes and references are checked, and the part must be
// a worksheet (Problem::Damaged).
void readSheetCells(XmlPart &xml, const XlsxCellStyles &styles, WorksheetBuilder &cells);

} // namespace zef::workbook
