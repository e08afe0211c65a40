#pragma once

#include <QString>
#include <QStringView>

namespace zef {

// A cell's name as the spreadsheet shows it: column letters, then the row
// ("F12", "AA3"). Rows and columns count from 1.
QString cellName(int row, int column);
QString columnLetters(int column);

// Reads "F12" (letters, then digits, nothing else) into row and column.
// False for anything else, or beyond the largest sheet.
bool parseCellName(QStringView name, int *row, int *column);

} // namespace zef
