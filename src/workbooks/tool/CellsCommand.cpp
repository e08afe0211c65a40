/*
 * Implements the cells command: reads the first worksheet of one file and prints one tab-separated
 * line per stored cell, giving its row, column, type name and escaped text. Returns 0, or 1 after
 * a usage or read error.
 */
#include "workbooks/tool/Commands.h"

#include "platform/Error.h"
#include "workbooks/CellText.h"
#include "workbooks/WorkbookCells.h"

namespace zef::workbooktool {

namespace {

// One line per cell: a line break or tab inside a cell would split it.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled first so escapes stay unambiguous: a real line break prints as
        // \n, while a cell holding a backslash and n prints as \\n.
        case u'\\':
            out += QLatin1StringView("\\\\");
            break;
        case u'\n':
            out += QLatin1StringView("\\n");
            break;
        case u'\r':
            out += QLatin1StringView("\\r");
            break;
        case u'\t':
            out += QLatin1StringView("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

int cellsCommand(const QStringList &arguments)
{
    QStringList files;
    QString locale;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // --locale takes the next argument; when none follows, it counts as a file, and any count
        // other than one file is a usage error.
        if (arguments[i] == QLatin1StringView("--locale") && i + 1 < arguments.size())
            locale = arguments[++i];
        else
            files.append(arguments[i]);
    }
    if (files.size() != 1) {
        writeError(QStringLiteral("Použitie: zef-workbook cells SÚBOR [--locale NÁZOV]"));
        return 1;
    }
    try {
        const WorkbookCells cells = WorkbookCells::readFirstWorksheet(FileWorkbookReader(), files.first(),
                                                                      RegionalFormat::fromName(locale));
        // The stored cells only: a range from A1 to XFD1048576 holds 17 billion empty ones.
        cells.forEachValue([&cells](int row, int column) {
            writeOut(QStringLiteral("%1\t%2\t%3\t%4")
                         .arg(row)
                         .arg(column)
                         .arg(cellTypeName(cells.type(row, column)), escaped(cells.text(row, column))));
        });
        return 0;
    } catch (const Error &error) {
        writeError(error.message());
        return 1;
    }
}

} // namespace zef::workbooktool
