/*
 * Keeps a grid of strings as rows of equal length: every resize pads or cuts each row to the
 * column count, and reads or writes outside the grid are ignored.
 */
#include "import/StringTable.h"

#include <algorithm>

namespace zef {

void StringGrid::setColumnCount(int columns)
{
    // There is never less than one column, just as there is never less than one row below.
    m_columns = std::max(1, columns);
    for (QStringList &row : m_rows)
        row.resize(m_columns);
}

void StringGrid::setRowCount(int rows)
{
    m_rows.resize(std::max(1, rows));
    for (QStringList &row : m_rows)
        row.resize(m_columns);
}

void StringGrid::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= rowCount())
        return;
    m_rows[row][column] = text;
}

QString StringGrid::cell(int column, int row) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= rowCount())
        return {};
    return m_rows.at(row).at(column);
}

} // namespace zef
