// The workbook readers on a file, through the entry the imports use
// (FileWorkbookReader tells .xls from .xlsx by the content): every sheet's
// cells, then the first sheet as the flyer and season imports see it. Built
// twice, as the .xls and the .xlsx target, with their own corpus and
// dictionary. Beyond "no crash": a damaged file throws FileError and nothing
// else, and reading the same file twice gives the same cells or the same error.

#include "FuzzCheck.h"
#include "platform/Error.h"
#include "platform/RegionalFormat.h"
#include "platform/workbook/Workbook.h"
#include "workbooks/CellText.h"
#include "workbooks/WorkbookCells.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <unistd.h>

namespace {

// The file the input is written to: in memory where the system offers it.
QString inputPath()
{
    const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QStringLiteral("%1/zef-fuzz-workbook-%2.xls").arg(folder).arg(qint64(getpid()));
}

// Every cell of every sheet and the imports' view of the first, as text.
QStringList readAll(const QString &path)
{
    QStringList seen;
    try {
        const std::unique_ptr<zef::Workbook> workbook = zef::FileWorkbookReader().open(path);
        const QList<zef::WorksheetInfo> sheets = workbook->worksheets();
        for (int i = 1; i <= sheets.size(); ++i) {
            const zef::Worksheet sheet = workbook->readWorksheet(i);
            const zef::CellRange &range = sheet.usedRange();
            seen << QStringLiteral("sheet %1 %2 %3:%4-%5:%6 %7")
                        .arg(sheet.name())
                        .arg(sheet.isHidden())
                        .arg(range.firstRow)
                        .arg(range.firstColumn)
                        .arg(range.lastRow)
                        .arg(range.lastColumn)
                        .arg(sheet.valueCount());
            sheet.forEachValue([&](int row, int column, const zef::CellValue &value) {
                zef::fuzz::check(row >= range.firstRow && row <= range.lastRow &&
                                     column >= range.firstColumn && column <= range.lastColumn,
                                 "a cell with a value lies in the used range");
                const zef::CellValue again = sheet.cell(row, column);
                zef::fuzz::check(again.type == value.type && again.text == value.text,
                                 "a cell looked up is the cell visited");
                seen << QStringLiteral("%1:%2 %3 %4 %5")
                            .arg(row)
                            .arg(column)
                            .arg(zef::cellTypeName(value.type), value.text)
                            .arg(value.number, 0, 'g', 17);
            });
        }
        if (sheets.isEmpty())
            return seen;
        const zef::RegionalFormat format = zef::RegionalFormat::fromName(QStringLiteral("sk_SK"));
        const zef::WorkbookCells cells =
            zef::WorkbookCells::readFirstWorksheet(zef::FileWorkbookReader(), path, format);
        const QList<int> rows = cells.rowsWithValues();
        for (const int row : rows) {
            zef::fuzz::check(row >= 1 && row <= cells.rowCount(), "a row with values lies in the range");
            for (int column = 1; column <= 14; ++column)
                seen << cells.text(row, column);
        }
        cells.forEachValue([&](int row, int column) {
            zef::fuzz::check(cells.type(row, column) != zef::CellType::Empty, "a visited cell holds a value");
        });
    } catch (const zef::FileError &error) {
        seen << QStringLiteral("error ") + error.message();
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = inputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            zef::fuzz::fault("the input cannot be written to", qPrintable(path));
    }
    const QStringList first = readAll(path);
    const QStringList second = readAll(path);
    zef::fuzz::check(first == second, "a workbook read twice gives the same cells");
    QFile::remove(path);
    return 0;
}
