#pragma once

#include <QXmlStreamReader>

#include <vector>

namespace zef {
class WorksheetBuilder;
}

namespace zef::workbook {

// What a cell's style index says about its number: a date or not.
struct XlsxCellStyles {
    const std::vector<bool> &dateXf;
    bool date1904;
};

// Reads a worksheet part's cells into the builder. Empty cells are not in
// the file, so a cell's column comes from its reference; a cell without one
// follows the previous cell, a row without a number the previous row.
// Shared string indexes and references are checked (Problem::Damaged).
void readSheetCells(QXmlStreamReader &xml, const XlsxCellStyles &styles, WorksheetBuilder &cells);

} // namespace zef::workbook
