/*
 * Gathers a sheet's cells in any order and hands out a finished Worksheet. touch() and every add
 * call widen the used range. add() appends a packed entry and notes when the order breaks. build()
 * sorts only when the order broke, keeps the last value of a cell given twice, and then resets the
 * builder. Texts and errors are appended after the shared strings, so their indexes start at the
 * shared count.
 */
#include "platform/workbook/WorksheetBuilder.h"

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/ReadLimits.h"
#include "platform/workbook/WorkbookProblem.h"

#include <algorithm>

namespace zef {

WorksheetBuilder::WorksheetBuilder(const QString &name, bool hidden, const QStringList &sharedStrings)
    : m_sharedCount(int(sharedStrings.size()))
{
    m_sheet.m_name = name;
    m_sheet.m_hidden = hidden;
    m_sheet.m_strings = sharedStrings;
    // This starts as an inverted range, first past the sheet's edge and last at 0, so the first
    // touch sets all four bounds.
    m_sheet.m_usedRange = CellRange{kMaxSheetRows + 1, kMaxSheetColumns + 1, 0, 0};
}

void WorksheetBuilder::touch(int row, int column)
{
    CellRange &used = m_sheet.m_usedRange;
    used.firstRow = std::min(used.firstRow, row);
    used.lastRow = std::max(used.lastRow, row);
    used.firstColumn = std::min(used.firstColumn, column);
    used.lastColumn = std::max(used.lastColumn, column);
}

void WorksheetBuilder::add(int row, int column, CellType type, double number, quint32 stringIndex)
{
    // The limit is checked before the entry is appended, so a sheet can hold exactly
    // kMaxSheetCells entries and the next one throws.
    if (m_sheet.m_entries.size() >= workbook::kMaxSheetCells)
        workbook::tooLarge(QStringLiteral("hárok %1 má viac ako %2 buniek")
                               .arg(m_sheet.m_name)
                               .arg(workbook::kMaxSheetCells));
    touch(row, column);
    Worksheet::Entry entry;
    if (type == CellType::Text || type == CellType::Error)
        entry.stringIndex = stringIndex;
    else
        entry.number = number;
    entry.row = quint32(row);
    entry.column = quint16(column);
    entry.type = type;
    entry.reserved = 0;
    if (!m_sheet.m_entries.isEmpty()) {
        const Worksheet::Entry &last = m_sheet.m_entries.constLast();
        // The test uses >= so that a repeated cell also marks the list as unsorted, and build()
        // then removes the earlier value.
        if (last.row > entry.row || (last.row == entry.row && last.column >= entry.column))
            m_sorted = false;
    }
    m_sheet.m_entries.append(entry);
}

void WorksheetBuilder::addNumber(int row, int column, double value)
{
    add(row, column, CellType::Number, value, 0);
}

void WorksheetBuilder::addDate(int row, int column, double days)
{
    // A date below 0, or at or past kLastDateSerial, is stored as a Number so that valueOf() never
    // converts it to a date.
    if (days >= 0 && days < workbook::kLastDateSerial)
        add(row, column, CellType::Date, days, 0);
    else
        add(row, column, CellType::Number, days, 0);
}

void WorksheetBuilder::addBoolean(int row, int column, bool value)
{
    add(row, column, CellType::Boolean, value ? 1 : 0, 0);
}

void WorksheetBuilder::addText(int row, int column, const QString &text)
{
    m_sheet.m_strings.append(text);
    // The new string is the last one in the list, so its index is size − 1, which always lies
    // after the shared strings.
    add(row, column, CellType::Text, 0, quint32(m_sheet.m_strings.size() - 1));
}

void WorksheetBuilder::addSharedText(int row, int column, int index)
{
    add(row, column, CellType::Text, 0, quint32(index));
}

void WorksheetBuilder::addError(int row, int column, const QString &text)
{
    m_sheet.m_strings.append(text);
    add(row, column, CellType::Error, 0, quint32(m_sheet.m_strings.size() - 1));
}

Worksheet WorksheetBuilder::build()
{
    auto &entries = m_sheet.m_entries;
    if (!m_sorted) {
        const auto before = [](const Worksheet::Entry &a, const Worksheet::Entry &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        };
        // A stable sort keeps equal cells in the order they were given. Example: (1,2)=a, (1,1)=b,
        // (1,2)=c sorts to b, a, c, and the compaction below keeps b and c.
        std::stable_sort(entries.begin(), entries.end(), before);
        // Of a cell given twice the later value stands: keep the last of each run.
        qsizetype kept = 0;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const bool nextIsSame = i + 1 < entries.size() && entries[i + 1].row == entries[i].row &&
                                    entries[i + 1].column == entries[i].column;
            if (!nextIsSame)
                entries[kept++] = entries[i];
        }
        // The compaction worked in place, with kept never ahead of i, so cutting the list to kept
        // drops the leftover tail.
        entries.resize(kept);
    }
    entries.squeeze();
    // If nothing was touched, lastRow is still 0, and the inverted start range becomes the
    // ordinary empty range {1,1,0,0}.
    if (m_sheet.m_usedRange.lastRow == 0)
        m_sheet.m_usedRange = CellRange{1, 1, 0, 0};
    Worksheet sheet = m_sheet;
    // After the reset the builder holds an empty Worksheet, with no name or strings, so a second
    // build() would return an empty sheet.
    m_sheet = Worksheet();
    return sheet;
}

} // namespace zef
