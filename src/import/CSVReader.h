#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace zef {

class StringTable;

// Reads delimiter-separated text line by line with its own, simple quoting
// rules (the ones the chains' order files were written for) and keeps the
// result as a table of texts. Lines may have different numbers of fields.
class TCSVReader {
public:
    TCSVReader() = default;

    QChar QuoteDelimiter = u'"';
    QChar CommaSeparator = u',';
    bool TrimBlanks = true;
    bool AddNumbersColumn = false;
    // When set, every load ends by copying the table into it. Not owned.
    StringTable *Grid = nullptr;

    // Reads the file's lines (byte-order mark, else the ANSI code page) and
    // parses them. Throws FileError when the file cannot be read.
    void LoadFromFilename(const QString &fileName);
    void LoadFromString(const QString &text);
    void Clear();

    int Linescount() const { return int(m_parsed.size()); }
    // Fields of the first parsed line; -1 without any.
    int Fieldscount() const { return m_parsed.isEmpty() ? -1 : int(m_parsed.first().size()); }
    int Errorcount() const { return int(m_errors.size()); }
    // The first parsed line, which serves as the header for lookups by name;
    // empty without any.
    QStringList Fieldnames() const { return m_parsed.isEmpty() ? QStringList() : m_parsed.first(); }
    // "Line <index>" for each blank source line.
    const QStringList &Errors() const { return m_errors; }

    // "" when the line or the field does not exist.
    QString GetValue(int field, int line) const;
    QString GetValue(const QString &fieldName, int line) const;
    // The fields of one parsed line (empty when it does not exist).
    QStringList Fields(int line) const;
    // Index (from 0) in the source text of a parsed line, -1 when it does not exist.
    int SourceLineIndex(int line) const;

    void CopytoGrid(StringTable &grid) const;

    // One line split by the rules above; false for a blank line.
    bool SplitLine(const QString &line, QStringList *fields) const;

private:
    void parse();

    QStringList m_source;
    QList<QStringList> m_parsed;
    QList<int> m_sourceIndex;
    QStringList m_errors;
};

} // namespace zef
