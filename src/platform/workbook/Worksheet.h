#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

namespace zef {

// What a workbook cell holds, as a spreadsheet program hands it out.
enum class CellType : quint8 { Empty, Text, Number, Date, Boolean, Error };

struct CellValue {
    CellType type = CellType::Empty;
    // Text: the text as typed; Error: the error as the sheet shows it ("#N/A").
    QString text;
    // Number: the value; Boolean: 1 or 0; Date: days since 30.12.1899 with the
    // time as the fraction, whatever date system the file uses.
    double number = 0;
    // Date only: the day and the time of day (to the second); hasTime is false at midnight.
    QDate date;
    QTime time;
    bool hasTime = false;

    bool isEmpty() const { return type == CellType::Empty; }
};

// Rows and columns count from 1 at A1, as in the sheet.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 0;
    int lastColumn = 0;

    bool isEmpty() const { return lastRow < firstRow || lastColumn < firstColumn; }
    int rowCount() const { return isEmpty() ? 0 : lastRow - firstRow + 1; }
    int columnCount() const { return isEmpty() ? 0 : lastColumn - firstColumn + 1; }
};

// The largest sheet either format holds.
constexpr int kMaxSheetRows = 1048576;
constexpr int kMaxSheetColumns = 16384;

// One worksheet as read from the file. Only cells with a value are stored
// (sorted by row, then column), so a far reference or a lying dimension costs
// nothing; formatted empty cells only widen the used range. Copies share data.
class Worksheet {
public:
    Worksheet() = default;

    const QString &name() const { return m_name; }
    bool isHidden() const { return m_hidden; }
    // From the first to the last cell in use, formatted empty cells included.
    const CellRange &usedRange() const { return m_usedRange; }

    // The cell at an absolute row and column; empty where nothing is stored.
    CellValue cell(int row, int column) const;
    // The cells holding a value.
    int valueCount() const { return int(m_entries.size()); }
    // Visits the cells holding a value, row by row, left to right.
    void forEachValue(const std::function<void(int row, int column, const CellValue &value)> &visit) const;

private:
    friend class WorksheetBuilder;

    // 16 bytes a cell: a 65,536-row flyer with 20 columns stays near 20 MB.
    struct Entry {
        union {
            double number;
            quint32 stringIndex;
        };
        quint32 row;
        quint16 column;
        CellType type;
        quint8 reserved;
    };
    static_assert(sizeof(Entry) == 16);

    CellValue valueOf(const Entry &entry) const;

    QString m_name;
    bool m_hidden = false;
    CellRange m_usedRange;
    QList<Entry> m_entries;
    // Texts the entries point to: the workbook's shared strings, then the sheet's own.
    QStringList m_strings;
};

} // namespace zef
