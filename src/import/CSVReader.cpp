/*
 * Splits delimited text into a table of fields. Each load replaces the source lines and runs
 * parse, which sends every line through SplitLine. Blank lines produce an error entry instead of a
 * row, so a parsed row's index can differ from its source index, and SourceLineIndex maps one to
 * the other. The first parsed row serves as the header for lookups by name and sets the grid's
 * column count.
 */
#include "import/CSVReader.h"

#include "import/StringTable.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace zef {

namespace {

bool isBlankOrControl(QChar c)
{
    // Every code unit up to and including the space counts, so tab, CR and LF are trimmed as well.
    return c.unicode() <= 0x20;
}

QString trimBlanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Every run of two or more quote characters becomes one.
QString collapseDoubledQuotes(const QString &text, QChar quote)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Drops each quote that directly follows a quote, so the content a""b becomes a"b and
        // a"""b also becomes a"b.
        if (c == quote && i > 0 && text.at(i - 1) == quote)
            continue;
        result.append(c);
    }
    return result;
}

} // namespace

void TCSVReader::LoadFromFilename(const QString &fileName)
{
    m_source = readTextFileLines(fileName);
    parse();
}

void TCSVReader::LoadFromString(const QString &text)
{
    m_source = splitLines(text);
    parse();
}

void TCSVReader::Clear()
{
    m_errors.clear();
    m_parsed.clear();
    m_sourceIndex.clear();
    m_source.clear();
}

// Earlier results are cleared but the source lines are kept, so every call parses the current
// m_source from scratch.
void TCSVReader::parse()
{
    m_parsed.clear();
    m_sourceIndex.clear();
    m_errors.clear();
    for (int i = 0; i < m_source.size(); ++i) {
        QStringList fields;
        if (SplitLine(m_source.at(i), &fields)) {
            m_parsed.append(fields);
            m_sourceIndex.append(i);
        } else {
            // The error names the source index counted from 0, not the parsed row number.
            m_errors.append(QStringLiteral("Line ") + QString::number(i));
        }
    }
    if (Grid)
        CopytoGrid(*Grid);
}

bool TCSVReader::SplitLine(const QString &source, QStringList *fields) const
{
    fields->clear();
    const QString trimmed = trimBlanksAndControls(source);
    if (trimmed.isEmpty())
        return false;
    // With TrimBlanks off, the untrimmed text is split, including any leading or trailing control
    // characters.
    const QString line = TrimBlanks ? trimmed : source;
    const QChar Q = QuoteDelimiter;
    const QChar S = CommaSeparator;
    const qsizetype n = line.size();

    qsizetype p = 0;
    while (p < n) {
        if (TrimBlanks)
            while (p < n && line.at(p) == u' ')
                ++p;
        if (p >= n)
            break;
        const bool quoted = line.at(p) == Q;
        if (quoted)
            ++p;

        // The field's length in the rest of the line, from p on.
        const qsizetype rest = n - p;
        qsizetype length = rest;
        // An unquoted field runs to the next separator or to the end of the line, and quotes
        // inside it are kept as they are.
        if (!quoted) {
            const qsizetype separator = line.indexOf(S, p);
            if (separator >= 0)
                length = separator - p;
        } else {
            for (qsizetype k = 0; k < rest; ++k) {
                if (line.at(p + k) != Q)
                    continue;
                // A quote closes the field when a separator follows it and no quote precedes it,
                // or when it is the line's last character. For "a,b","c", the first field's scan
                // stops at the quote after b and yields a,b. Without a closing quote, the rest of
                // the line is the field.
                const bool closesBeforeSeparator =
                    k + 1 < rest && line.at(p + k + 1) == S && !(k > 0 && line.at(p + k - 1) == Q);
                const bool closesAtEnd = k == rest - 1;
                if (closesBeforeSeparator || closesAtEnd) {
                    length = k;
                    break;
                }
            }
        }

        QString field = line.mid(p, length);
        if (quoted)
            field = collapseDoubledQuotes(field, Q);
        fields->append(field);

        // Steps over the field and one more character: the separator after an unquoted field, or
        // the closing quote after a quoted one, whose separator is then skipped below. A trailing
        // separator adds no empty field, so "a," yields just a, while ",a" yields an empty field
        // and a.
        p += length + 1;
        if (quoted && p < n && line.at(p) == S)
            ++p;
    }
    return true;
}

QString TCSVReader::GetValue(int field, int line) const
{
    if (line < 0 || line >= m_parsed.size())
        return {};
    const QStringList &fields = m_parsed.at(line);
    if (field < 0 || field >= fields.size())
        return {};
    return fields.at(field);
}

QString TCSVReader::GetValue(const QString &fieldName, int line) const
{
    if (m_parsed.isEmpty())
        return {};
    const QStringList &names = m_parsed.first();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return GetValue(i, line);
    return {};
}

QStringList TCSVReader::Fields(int line) const
{
    return line >= 0 && line < m_parsed.size() ? m_parsed.at(line) : QStringList();
}

int TCSVReader::SourceLineIndex(int line) const
{
    return line >= 0 && line < m_sourceIndex.size() ? m_sourceIndex.at(line) : -1;
}

void TCSVReader::CopytoGrid(StringTable &grid) const
{
    try {
        // The first parsed line sets the column count. Fields beyond it in longer lines are not
        // copied, and shorter lines fill their missing cells with empty texts.
        const int fields = Fieldscount();
        int columns = std::max(1, fields);
        // At least one row and one column, even with nothing parsed.
        grid.setRowCount(std::max(1, Linescount()));
        if (AddNumbersColumn) {
            ++columns;
            grid.setColumnCount(columns);
            grid.setFixedColumnCount(1);
        } else {
            grid.setColumnCount(columns);
            grid.setFixedColumnCount(0);
        }
        const int offset = AddNumbersColumn ? 1 : 0;
        for (int i = 0; i < Linescount(); ++i) {
            // setCell takes the column first. The number column numbers the data rows from 1 and
            // leaves the header row's cell unset.
            if (AddNumbersColumn && i >= 1)
                grid.setCell(0, i, QString::number(i));
            for (int j = 0; j < fields; ++j)
                grid.setCell(j + offset, i, GetValue(j, i));
        }
    } catch (...) {
        // A grid that refuses a size or a cell ends the copying; the table stays.
    }
}

} // namespace zef
