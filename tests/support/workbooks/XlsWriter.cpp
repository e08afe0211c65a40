/*
 * Serializes a TestWorkbook into a BIFF8 workbook stream and wraps it in a compound file.
 * StreamWriter first builds a substream for each sheet, plus an optional leading chart substream,
 * from the sorted cells, collecting shared strings as it goes. It then writes the globals and
 * patches each sheet's stream offset once the substream sizes are known. Bytes appends
 * little-endian fields, RecordWriter spreads long data over continuation records, and rkOf decides
 * whether a number takes the compact RK form.
 */
#include "support/workbooks/XlsWriter.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <tuple>

namespace zef::test {

namespace {

// Cell formats written into every workbook.
constexpr quint16 kGeneralXf = 15;
constexpr quint16 kDateXf = 16;     // built-in format 14
constexpr quint16 kDateTimeXf = 17; // custom format 164
constexpr quint16 kDateTimeFormat = 164;
constexpr quint16 kEuroFormat = 165; // a custom format that is no date

// Appends fixed-width little-endian fields to data, and each method returns *this so a record body
// can be built in one chained expression. Values wider than the field are truncated by the casts,
// so u16(0x12345) writes 45 23.
class Bytes {
public:
    Bytes &u8(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &u16(int v)
    {
        char b[2];
        qToLittleEndian(quint16(v), b);
        data.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
        return *this;
    }
    Bytes &raw(const QByteArray &bytes)
    {
        data.append(bytes);
        return *this;
    }
    QByteArray data;
};

// True when every UTF-16 unit is at most 0xFF, and true for empty text; characters() writes only
// the low byte in 8-bit mode, so this test must pass before that mode is chosen.
bool fitsLatin1(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray characters(QStringView text, bool sixteenBit)
{
    Bytes out;
    for (const QChar c : text) {
        if (sixteenBit)
            out.u16(c.unicode());
        else
            out.u8(c.unicode());
    }
    return out.data;
}

// A record, split into CONTINUE records where its data exceed the limit.
class RecordWriter {
public:
    RecordWriter(quint16 type, int limit) : m_type(type), m_limit(limit) {}

    int room() const { return m_limit - int(m_current.size()); }
    void append(const QByteArray &bytes) { m_current += bytes; }
    // Raw bytes that may run into the next record (formatting runs, phonetic data).
    void appendSplit(QByteArray bytes)
    {
        while (!bytes.isEmpty()) {
            // A new chunk starts only when the current one is exactly full. Example: with limit
            // 10, 7 bytes used and an 8-byte trailer, 3 bytes finish this chunk and 5 start the
            // next.
            if (room() == 0)
                breakRecord();
            const int n = std::min<int>(room(), int(bytes.size()));
            m_current += bytes.left(n);
            bytes.remove(0, n);
        }
    }
    void breakRecord()
    {
        m_done.append(m_current);
        m_current.clear();
    }
    // A string's header stays in one record, its characters may not: each
    // further part starts with a flags byte that picks 8 or 16 bits for it.
    void appendString(const QByteArray &header, int flagsAt, QStringView text, const QByteArray &trailer)
    {
        // The header plus two more bytes must fit, so at least one character fits even in 16-bit
        // form; otherwise the whole string starts in a fresh chunk.
        if (room() < header.size() + 2)
            breakRecord();
        QByteArray head = header;
        qsizetype done = 0;
        bool first = true;
        // The loop runs at least once, so an empty string still gets its header; each later pass
        // starts a new chunk, because the previous part filled all the room it could.
        while (first || done < text.size()) {
            if (!first) {
                breakRecord();
            }
            // A continuation part spends one byte on its own flags byte in place of the header.
            // Example: limit 20, an empty chunk, a 3-byte header and 26 Latin-1 characters put 17
            // characters in the first chunk, and the second chunk's 19 bytes of room take the
            // remaining 9.
            const int space = room() - (first ? int(head.size()) : 1);
            const qsizetype rest = text.size() - done;
            qsizetype n = std::min<qsizetype>(rest, space);
            // The Latin-1 test covers the slice that would fit at one byte per character. If that
            // slice fails, the count is halved for two bytes per character, and the shorter slice
            // is still written 16-bit.
            bool sixteen = !fitsLatin1(text.sliced(done, n));
            if (sixteen)
                n = std::min<qsizetype>(rest, space / 2);
            if (first) {
                // Only the first part carries the header, so the 16-bit choice is OR-ed into its
                // flags byte at flagsAt, keeping any flags the caller set there.
                head[flagsAt] = char(head[flagsAt] | (sixteen ? 1 : 0));
                m_current += head;
            } else {
                m_current += char(sixteen ? 1 : 0);
            }
            m_current += characters(text.sliced(done, n), sixteen);
            done += n;
            first = false;
        }
        appendSplit(trailer);
    }
    QByteArray finish()
    {
        m_done.append(m_current);
        Bytes out;
        for (qsizetype i = 0; i < m_done.size(); ++i) {
            // The first chunk gets the record's own type and each later chunk gets type 0x003C;
            // every chunk is preceded by its type and length.
            out.u16(i == 0 ? m_type : 0x003C).u16(int(m_done[i].size())).raw(m_done[i]);
        }
        return out.data;
    }

private:
    quint16 m_type;
    int m_limit;
    QByteArray m_current;
    QList<QByteArray> m_done;
};

QByteArray record(quint16 type, const QByteArray &data)
{
    return Bytes().u16(type).u16(int(data.size())).raw(data).data;
}

QByteArray unicodeString(QStringView text, bool shortCount = false)
{
    // The count is the UTF-16 length, in one or two bytes, and one flags byte selects 8 or 16 bits
    // for the whole string. Example: "Hárok1" with shortCount writes 06 00 and then six single
    // bytes, since á is 0xE1.
    const bool sixteen = !fitsLatin1(text);
    Bytes out;
    if (shortCount)
        out.u8(int(text.size()));
    else
        out.u16(int(text.size()));
    out.u8(sixteen ? 1 : 0).raw(characters(text, sixteen));
    return out.data;
}

// A number as RK (30 bits), when it fits exactly: a whole number, or the
// high half of a double, either possibly times 100.
bool rkOf(double value, quint32 *rk)
{
    // The 30-bit value sits above two flag bits, bit 1 for an integer and bit 0 for a value stored
    // times 100, so integers must lie strictly within ±2^29. For the double cases the raw bits are
    // copied with memcpy, and the low 34 bits must be zero, so that dropping the low word loses
    // nothing and the flag bits are free.
    const double limit = double(1 << 29);
    const double hundred = value * 100;
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    quint64 hundredBits = 0;
    std::memcpy(&hundredBits, &hundred, sizeof hundredBits);
    // The cases are tried in order. For example, 3 gives (3<<2)|2 = 14, and 1.25 gives (125<<2)|3
    // = 503 through 125. 2^30 is whole but too large, yet its bits 0x41D0000000000000 give
    // 0x41D00000, while 1/3 matches no case. The hundred / 100 == value test rejects products that
    // were rounded.
    if (value == std::floor(value) && std::fabs(value) < limit) {
        *rk = (quint32(qint32(value)) << 2) | 0x02;
    } else if (hundred == std::floor(hundred) && std::fabs(hundred) < limit && hundred / 100 == value) {
        *rk = (quint32(qint32(hundred)) << 2) | 0x03;
    } else if ((bits & 0x3FFFFFFFFull) == 0) {
        *rk = quint32(bits >> 32);
    } else if ((hundredBits & 0x3FFFFFFFFull) == 0 && hundred / 100 == value) {
        *rk = quint32(hundredBits >> 32) | 0x01;
    } else {
        return false;
    }
    return true;
}

class StreamWriter {
public:
    StreamWriter(const TestWorkbook &workbook, const XlsOptions &options)
        : m_book(workbook), m_options(options)
    {
    }

    QByteArray write()
    {
        // Strings are registered in the order the cells were added, before sheetSubstream visits
        // them sorted, so shared-string indexes follow that order; with labels, texts stay out of
        // the table.
        for (const TestSheet &sheet : m_book.sheets) {
            for (const TestCell &cell : sheet.cells) {
                if (cell.kind == TestCell::Kind::Text && !m_options.labels)
                    stringIndex(cell.text);
            }
        }
        QList<QByteArray> substreams;
        if (m_book.chartSheetFirst)
            substreams.append(chartSubstream());
        for (const TestSheet &sheet : m_book.sheets)
            substreams.append(sheetSubstream(sheet));

        // The globals, with each sheet's offset patched in once the sizes are known.
        QList<qsizetype> offsetFields;
        QByteArray globals = globalsHead();
        QList<std::tuple<QString, int, int>> bound; // name, hidden state, kind
        if (m_book.chartSheetFirst)
            bound.append({QStringLiteral("Graf1"), 0, 2});
        for (const TestSheet &sheet : m_book.sheets)
            bound.append({sheet.name, sheet.hidden ? 1 : 0, 0});
        for (const auto &[name, state, kind] : bound) {
            // Each sheet record's offset field sits right after its 4-byte record header; it is
            // written as 0 and patched below.
            offsetFields.append(globals.size() + 4);
            globals += record(0x0085, Bytes().u32(0).u8(state).u8(kind).raw(unicodeString(name, true)).data);
        }
        globals += sharedStringTable();
        globals += record(0x000A, {});

        // The substreams follow the globals in the same order as the sheet records, chart first,
        // so offsetFields[i] belongs to substream i. Example: 500 bytes of globals and substreams
        // of 60 and 900 bytes give offsets 500 and 560.
        qsizetype offset = globals.size();
        for (qsizetype i = 0; i < substreams.size(); ++i) {
            qToLittleEndian(quint32(offset), globals.data() + offsetFields[i]);
            offset += substreams[i].size();
        }
        QByteArray stream = globals;
        for (const QByteArray &substream : substreams)
            stream += substream;
        return stream;
    }

private:
    int stringIndex(const QString &text)
    {
        const auto it = m_stringIndex.constFind(text);
        if (it != m_stringIndex.cend())
            return *it;
        m_strings.append(text);
        m_stringIndex.insert(text, int(m_strings.size() - 1));
        return int(m_strings.size() - 1);
    }

    static QByteArray bof(int kind)
    {
        // Every substream opens with this record, and kind is 0x0005 for the globals, 0x0010 for
        // worksheets and 0x0020 for the chart.
        return record(0x0809, Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6).data);
    }

    QByteArray globalsHead() const
    {
        QByteArray out = bof(0x0005);
        // The protection record comes directly after the opening record, before the code page and
        // date mode.
        if (m_options.encrypted)
            out += record(0x002F, Bytes().u16(1).u16(1).u16(1).raw(QByteArray(48, '\x5A')).data);
        out += record(0x0042, Bytes().u16(1200).data);            // CODEPAGE: UTF-16
        out += record(0x0022, Bytes().u16(m_book.date1904).data); // DATEMODE
        out +=
            record(0x041E, Bytes().u16(kDateTimeFormat).raw(unicodeString(u"dd\\.mm\\.yyyy hh:mm:ss")).data);
        out += record(0x041E,
                      Bytes().u16(kEuroFormat).raw(unicodeString(u"#,##0.00\\ \"€\";[Red]\\-#,##0.00")).data);
        // Fifteen style formats take indexes 0 to 14, so the cell formats land at 15 to 18, the
        // values kGeneralXf, kDateXf and kDateTimeXf name.
        for (int i = 0; i < 15; ++i) // the style formats
            out += xf(0, true);
        out += xf(0, false);               // 15 general
        out += xf(14, false);              // 16 date
        out += xf(kDateTimeFormat, false); // 17 date and time
        out += xf(kEuroFormat, false);     // 18 money: a number
        return out;
    }

    static QByteArray xf(int format, bool style)
    {
        return record(0x00E0,
                      Bytes().u16(0).u16(format).u16(style ? 0xFFF5 : 0x0001).raw(QByteArray(14, '\0')).data);
    }

    QByteArray sharedStringTable() const
    {
        if (m_strings.isEmpty())
            return {};
        RecordWriter sst(0x00FC, m_options.maxRecordData);
        sst.append(Bytes().u32(quint32(m_strings.size())).u32(quint32(m_strings.size())).data);
        for (qsizetype i = 0; i < m_strings.size(); ++i) {
            const QString &text = m_strings[i];
            // Rich strings alternate by table index, starting with the first, whatever their
            // content.
            const bool rich = m_options.richText && i % 2 == 0;
            Bytes header;
            header.u16(int(text.size())).u8(rich ? 0x0C : 0x00);
            Bytes trailer;
            if (rich) {
                // The header declares two runs and 10 bytes of phonetic data, and the trailer
                // supplies exactly that: two 4-byte runs, then five 2-byte fields.
                header.u16(2).u32(10);                         // two runs, ten bytes of phonetic data
                trailer.u16(0).u16(5).u16(1).u16(6);           // the runs: character, font
                trailer.u16(1).u16(6).u16(0).u16(0).u16(0x11); // phonetic data
            }
            sst.appendString(header.data, 2, text, trailer.data);
        }
        return sst.finish();
    }

    static QByteArray chartSubstream() { return bof(0x0020) + record(0x000A, {}); }

    static QByteArray cellHead(const TestCell &cell, int xf)
    {
        return Bytes().u16(cell.row - 1).u16(cell.column - 1).u16(xf).data;
    }

    QByteArray sheetSubstream(const TestSheet &sheet)
    {
        const QList<TestCell> cells = TestWorkbook::sorted(sheet);
        QByteArray out = bof(0x0010);
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        for (const TestCell &cell : cells) {
            firstRow = firstRow ? std::min(firstRow, cell.row) : cell.row;
            lastRow = std::max(lastRow, cell.row);
            firstColumn = firstColumn ? std::min(firstColumn, cell.column) : cell.column;
            lastColumn = std::max(lastColumn, cell.column);
        }
        // The range is written zero-based, with the last row and last column one past the end.
        // Example: cells in rows 2 to 5 and columns B to D give 1, 5, 1, 4.
        if (!cells.isEmpty())
            out += record(
                0x0200,
                Bytes().u32(firstRow - 1).u32(lastRow).u16(firstColumn - 1).u16(lastColumn).u16(0).data);
        // The 12-byte body is cut to colInfoSize bytes, so a size of 11 drops its final byte.
        if (m_options.colInfoSize > 0) // columns A to C 12 characters wide
            out += record(0x007D, Bytes()
                                      .u16(0)
                                      .u16(2)
                                      .u16(12 * 256)
                                      .u16(kGeneralXf)
                                      .u16(0)
                                      .u16(0)
                                      .data.left(m_options.colInfoSize));
        bool sharedWritten = false;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const TestCell &cell = cells[i];
            // Since the cells are sorted, this runs before the first cell of each row.
            if (m_options.emptyUnknownRecords && (i == 0 || cells[i - 1].row != cell.row))
                out += record(0x0000, {});
            switch (cell.kind) {
            case TestCell::Kind::Number:
            case TestCell::Kind::Date: {
                // Numbers that fit RK in neighbouring cells of a row go as one MULRK.
                qsizetype end = i;
                while (end + 1 < cells.size() && isRkNumber(cells[end + 1]) &&
                       cells[end + 1].row == cell.row && cells[end + 1].column == cells[end].column + 1)
                    ++end;
                // A run counts only if its first cell can take the RK form too; otherwise that
                // cell is written as a full double and its neighbours are handled in their own
                // turns. Example: B1=1, C1=2 and D1=1/3 give one MULRK for B1:C1 and an 8-byte
                // number for D1.
                if (isRkNumber(cell) && end > i) {
                    Bytes data;
                    data.u16(cell.row - 1).u16(cell.column - 1);
                    for (qsizetype k = i; k <= end; ++k)
                        data.u16(xfOf(cells[k])).u32(rkBits(cells[k]));
                    // The record ends with the run's last column, and i jumps to the run's end so
                    // those cells are not written twice.
                    data.u16(cells[end].column - 1);
                    out += record(0x00BD, data.data);
                    i = end;
                } else if (isRkNumber(cell)) {
                    out += record(0x027E, cellHead(cell, xfOf(cell)) + Bytes().u32(rkBits(cell)).data);
                } else {
                    out += record(0x0203, cellHead(cell, xfOf(cell)) + Bytes().f64(valueOf(cell)).data);
                }
                break;
            }
            case TestCell::Kind::Text:
                if (m_options.labels)
                    out += record(0x0204, cellHead(cell, kGeneralXf) + unicodeString(cell.text));
                else
                    out +=
                        record(0x00FD, cellHead(cell, kGeneralXf) + Bytes().u32(stringIndex(cell.text)).data);
                break;
            case TestCell::Kind::Boolean:
                // Booleans and errors share one record type, and the final byte is 0 for a boolean
                // and 1 for an error code.
                out += record(0x0205, cellHead(cell, kGeneralXf) + Bytes().u8(cell.number != 0).u8(0).data);
                break;
            case TestCell::Kind::Error:
                out +=
                    record(0x0205, cellHead(cell, kGeneralXf) + Bytes().u8(errorCode(cell.text)).u8(1).data);
                break;
            case TestCell::Kind::Blank: {
                // Adjacent blanks in one row are merged the same way as RK numbers, each with the
                // general format.
                qsizetype end = i;
                while (end + 1 < cells.size() && cells[end + 1].kind == TestCell::Kind::Blank &&
                       cells[end + 1].row == cell.row && cells[end + 1].column == cells[end].column + 1)
                    ++end;
                if (end > i) {
                    Bytes data;
                    data.u16(cell.row - 1).u16(cell.column - 1);
                    for (qsizetype k = i; k <= end; ++k)
                        data.u16(kGeneralXf);
                    data.u16(cells[end].column - 1);
                    out += record(0x00BE, data.data);
                    i = end;
                } else {
                    out += record(0x0201, cellHead(cell, kGeneralXf));
                }
                break;
            }
            case TestCell::Kind::NumberFormula: {
                const QByteArray formula = Bytes().u8(0x1F).f64(cell.number).data; // a constant
                out += record(
                    m_options.formulaRecord,
                    cellHead(cell, kGeneralXf) +
                        Bytes().f64(cell.number).u16(0).u32(0).u16(int(formula.size())).raw(formula).data);
                break;
            }
            case TestCell::Kind::TextFormula: {
                QByteArray formula;
                // In shared mode the token points at the cell's own position; otherwise the
                // formula is one token followed by the cell text as a short-count string.
                if (m_options.sharedFormulas)
                    formula = Bytes().u8(0x01).u16(cell.row - 1).u16(cell.column - 1).data; // the shared one
                else
                    formula = Bytes().u8(0x17).raw(unicodeString(cell.text, true)).data;
                // The 8-byte result field holds no number: its first byte is 0 and its last two
                // bytes are 0xFFFF, and the text itself goes in the record written after the
                // formula.
                const QByteArray result = Bytes().u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u16(0xFFFF).data;
                out += record(m_options.formulaRecord,
                              cellHead(cell, kGeneralXf) + Bytes()
                                                               .raw(result)
                                                               .u16(m_options.sharedFormulas ? 0x08 : 0)
                                                               .u32(0)
                                                               .u16(int(formula.size()))
                                                               .raw(formula)
                                                               .data);
                // The shared formula is written once, after the first text formula, and spans that
                // column from the cell's row to the sheet's last row.
                if (m_options.sharedFormulas && !sharedWritten) {
                    const QByteArray shared = Bytes().u8(0x17).raw(unicodeString(u"x", true)).data;
                    out += record(0x04BC, Bytes()
                                              .u16(cell.row - 1)
                                              .u16(lastRow - 1)
                                              .u8(cell.column - 1)
                                              .u8(cell.column - 1)
                                              .u8(0)
                                              .u8(1)
                                              .u16(int(shared.size()))
                                              .raw(shared)
                                              .data);
                    sharedWritten = true;
                }
                // The text result goes through RecordWriter, so a long result is split into
                // continuation parts like the string table.
                RecordWriter text(0x0207, m_options.maxRecordData);
                text.appendString(Bytes().u16(int(cell.text.size())).u8(0).data, 2, cell.text, {});
                out += text.finish();
                break;
            }
            }
        }
        out += record(0x000A, {});
        return out;
    }

    bool isRkNumber(const TestCell &cell) const
    {
        quint32 rk;
        return (cell.kind == TestCell::Kind::Number || cell.kind == TestCell::Kind::Date) &&
               rkOf(valueOf(cell), &rk);
    }
    quint32 rkBits(const TestCell &cell) const
    {
        quint32 rk = 0;
        rkOf(valueOf(cell), &rk);
        return rk;
    }
    double valueOf(const TestCell &cell) const
    {
        return cell.kind == TestCell::Kind::Date ? m_book.serial(cell) : cell.number;
    }
    static int xfOf(const TestCell &cell)
    {
        if (cell.kind != TestCell::Kind::Date)
            return kGeneralXf;
        return cell.time.isValid() ? kDateTimeXf : kDateXf;
    }
    static int errorCode(const QString &text)
    {
        static const QHash<QString, int> codes{
            {QStringLiteral("#NULL!"), 0x00},  {QStringLiteral("#DIV/0!"), 0x07},
            {QStringLiteral("#VALUE!"), 0x0F}, {QStringLiteral("#REF!"), 0x17},
            {QStringLiteral("#NAME?"), 0x1D},  {QStringLiteral("#NUM!"), 0x24},
            {QStringLiteral("#N/A"), 0x2A}};
        return codes.value(text, 0x2A);
    }

    // These members are references, not copies, so the workbook and options must outlive the
    // writer, as they do in xlsWorkbookStream.
    const TestWorkbook &m_book;
    const XlsOptions &m_options;
    QStringList m_strings;
    QHash<QString, int> m_stringIndex;
};

} // namespace

QByteArray xlsWorkbookStream(const TestWorkbook &workbook, const XlsOptions &options)
{
    return StreamWriter(workbook, options).write();
}

QByteArray xlsBytes(const TestWorkbook &workbook, const XlsOptions &options)
{
    // The stream is stored under options.streamName, so the name "Book" can carry a BIFF8 body.
    return compoundFileBytes({{options.streamName, xlsWorkbookStream(workbook, options)}}, options.container);
}

QByteArray excel95Bytes()
{
    // The stream holds only an opening record with the older version field and an end record, with
    // no globals or sheets.
    const QByteArray bof = record(0x0809, Bytes().u16(0x0500).u16(0x0005).u16(0x0DBB).u16(0x07CC).data);
    return compoundFileBytes({{QStringLiteral("Book"), bof + record(0x000A, {})}});
}

QByteArray encryptedXlsxBytes()
{
    QByteArray info =
        Bytes().u16(4).u16(4).u32(0x40).data + QByteArray("<?xml version=\"1.0\"?><encryption/>");
    // The package is an 8-byte size field giving 4096, followed by 4096 filler bytes, next to an
    // info stream holding a short fixed header and an XML body.
    QByteArray package = Bytes().u32(4096).u32(0).data + QByteArray(4096, '\x3C');
    return compoundFileBytes(
        {{QStringLiteral("EncryptionInfo"), info}, {QStringLiteral("EncryptedPackage"), package}});
}

} // namespace zef::test
