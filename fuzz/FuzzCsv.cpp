// The CSV reader on a file's bytes, as the order import reads an order file
// (";" between fields, '"' around them, blanks trimmed) and with the reader's
// defaults. Beyond "no crash": a source line is either parsed or counted as
// an error, and reading the same text again gives the same table.

#include "FuzzCheck.h"
#include "import/CSVReader.h"
#include "import/StringTable.h"
#include "platform/CodePage.h"

#include <QByteArray>

namespace {

void readAs(const QString &text, QChar separator, bool trim, bool numbers)
{
    zef::StringGrid grid;
    zef::TCSVReader reader;
    reader.CommaSeparator = separator;
    reader.TrimBlanks = trim;
    reader.AddNumbersColumn = numbers;
    reader.Grid = &grid;
    reader.LoadFromString(text);
    const int lines = reader.Linescount();
    zef::fuzz::check(lines + reader.Errorcount() == int(zef::splitLines(text).size()),
                     "every source line is parsed or an error");
    for (int i = 0; i < lines; ++i) {
        const QStringList fields = reader.Fields(i);
        zef::fuzz::check(!fields.isEmpty(), "a parsed line has a field");
        for (int f = 0; f < fields.size(); ++f)
            zef::fuzz::check(reader.GetValue(f, i) == fields.at(f), "GetValue gives the line's field");
    }
    zef::fuzz::check(grid.rowCount() == std::max(1, lines), "the grid has a row per parsed line");

    zef::TCSVReader again;
    again.CommaSeparator = separator;
    again.TrimBlanks = trim;
    again.LoadFromString(text);
    zef::fuzz::check(again.Linescount() == lines, "a second reading parses as many lines");
    for (int i = 0; i < lines; ++i)
        zef::fuzz::check(again.Fields(i) == reader.Fields(i), "a second reading gives the same fields");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = zef::decodeTextBytes(bytes);
    readAs(text, u';', true, false);
    readAs(text, u',', false, true);
    return 0;
}
