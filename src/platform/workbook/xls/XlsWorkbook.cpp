/*
 * Reads a BIFF8 workbook stream in two passes. The constructor walks the globals substream once
 * and keeps the sheet list with each sheet's stream offset, the shared string table, the 1904 date
 * flag and, for each XF index, whether its number format shows dates. Each later readWorksheet
 * call reads one sheet's substream from its offset into a WorksheetBuilder. The builder resolves
 * shared-string indexes against the table, and numbers under a date XF become dates. Older
 * versions, encryption and records too short for their layout end the read through fail or
 * damaged, while an unreadable FORMAT record only adds a remark.
 */
#include "platform/workbook/xls/XlsWorkbook.h"

#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/ReadLimits.h"
#include "platform/workbook/SheetList.h"
#include "platform/workbook/WorkbookProblem.h"
#include "platform/workbook/WorksheetBuilder.h"
#include "platform/workbook/xls/BiffRecords.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace zef::workbook {

namespace {

// These are compared with the first two 16-bit fields of a BOF record: the version, then the kind
// of substream.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kBiff5 = 0x0500;
constexpr quint16 kGlobalsSubstream = 0x0005;
constexpr quint16 kWorksheetSubstream = 0x0010;

// These read at an offset with no bounds check, so every caller first makes sure the record is
// long enough.
quint16 u16At(const QByteArray &stream, qsizetype offset)
{
    return qFromLittleEndian<quint16>(stream.constData() + offset);
}
quint32 u32At(const QByteArray &stream, qsizetype offset)
{
    return qFromLittleEndian<quint32>(stream.constData() + offset);
}
double f64At(const QByteArray &stream, qsizetype offset)
{
    return qFromLittleEndian<double>(stream.constData() + offset);
}

// A number packed into 30 bits: a whole number or the high bits of a
// double, either possibly to be divided by 100.
double rkValue(quint32 rk)
{
    double value;
    // With bit 1 set, the upper 30 bits are a signed integer, and shifting a qint32 keeps its
    // sign. For example, rk 0x1EE gives 123, and 0x1EF, which also has bit 0 set, gives 1.23.
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        // Otherwise the upper 30 bits become the top of a double whose low 34 bits are zero. For
        // example, rk 0x3FF00000 gives the bits 0x3FF0000000000000, that is 1.0.
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

QString errorText(quint8 code)
{
    // Any code not listed here reads as "#N/A".
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2B:
        return QStringLiteral("#GETTING_DATA");
    default:
        return QStringLiteral("#N/A");
    }
}

// A cell's 1-based row and column, plus the XF index that isDateXf looks up to choose between a
// number and a date.
struct CellPosition {
    int row;
    int column;
    int xf;
};

// The row, column and format every cell record starts with.
CellPosition cellPosition(const QByteArray &stream, const BiffRecord &record, qsizetype minimumSize)
{
    // minimumSize also covers the fields the caller reads after these six bytes, and this is the
    // only check guarding those reads. For example, LABELSST asks for 10: the 6 header bytes and a
    // 4-byte index.
    if (record.size < minimumSize)
        damaged();
    // The file stores 0-based values, so a stored 0 becomes column 1. A 16-bit column can go past
    // kMaxSheetColumns, hence the check.
    const int column = u16At(stream, record.offset + 2) + 1;
    if (column > kMaxSheetColumns)
        damaged();
    return {u16At(stream, record.offset) + 1, column, u16At(stream, record.offset + 4)};
}

// A record with a fixed layout that is too short: the length of a record
// before it was damaged, and the records since are read out of step (cells
// lost, others made up from the bytes). Records of a type the reader does not
// know are skipped by their length, an empty one too; COLINFO's last two
// bytes are padding that older writers leave out.
bool isOutOfStep(const BiffRecord &record)
{
    // Only these three fixed-size types are checked here; cell records check their size in
    // cellPosition or in their own case.
    switch (record.type) {
    case biff::kColInfo:
        return record.size < 10;
    case biff::kRow:
        return record.size < 16;
    case biff::kDimensions:
        return record.size < 14;
    default:
        return false;
    }
}

// Said once per file, whatever the number of damaged formats.
QString damagedFormatsRemark(const QString &path, const QStringList &ids)
{
    return QStringLiteral("Súbor %1: poškodený formát čísla (%2); jeho bunky sa čítajú ako čísla, "
                          "nie ako dátumy.")
        .arg(path, ids.join(QLatin1StringView(", ")));
}

} // namespace

XlsWorkbook::XlsWorkbook(const QString &path, QByteArray stream) : m_path(path), m_stream(std::move(stream))
{
    // The globals are read at once, so a stream that is not a usable BIFF8 workbook throws before
    // any sheet is listed.
    readGlobals();
}

void XlsWorkbook::readGlobals()
{
    // The globals substream starts at offset 0, and its first record must be a BIFF8 BOF of the
    // globals kind.
    BiffRecords records(m_stream, 0);
    BiffRecord record;
    if (!records.next(&record))
        damaged();
    // Older BOF versions are told apart by record type, and BIFF5 by the version field of the
    // current BOF type; each gets its own problem rather than plain damage.
    if (record.type == biff::kBof2 || record.type == biff::kBof3 || record.type == biff::kBof4)
        fail(Problem::OldExcel);
    if (record.type != biff::kBof || record.size < 4)
        damaged();
    const quint16 version = u16At(m_stream, record.offset);
    if (version == kBiff5)
        fail(Problem::Excel95);
    if (version != kBiff8 || u16At(m_stream, record.offset + 2) != kGlobalsSubstream)
        damaged();

    QHash<int, bool> dateFormats;
    std::vector<quint16> xfFormats;
    QStringList damagedFormats;
    // Reading ends at the globals' EOF, or at the end of the stream if that record is absent.
    while (records.next(&record) && record.type != biff::kEof) {
        switch (record.type) {
        case biff::kFilePass:
            fail(Problem::Encrypted);
        case biff::kDateMode:
            // A DATEMODE shorter than 2 bytes is ignored, which leaves m_date1904 false.
            if (record.size >= 2)
                m_date1904 = u16At(m_stream, record.offset) == 1;
            break;
        case biff::kBoundSheet: {
            ContinuedData data(m_stream, record);
            // The layout is a 4-byte offset of the sheet's BOF, a visibility byte, a kind byte,
            // then the name.
            const quint32 offset = data.u32();
            // If either of the low two bits of this byte is set, the sheet is marked hidden when
            // it is stored below.
            const quint8 state = data.u8();
            const quint8 kind = data.u8();
            const QString name = data.shortUnicodeString();
            // The offset only has to fall inside the stream here; readSheet checks that a
            // worksheet BOF stands there.
            if (offset >= quint32(m_stream.size()))
                damaged();
            // Kind 0 is a worksheet; charts (2), macro sheets (1) and modules (6) are not.
            if (kind == 0)
                m_sheets.push_back({WorksheetInfo{name, (state & 0x03) != 0}, qsizetype(offset)});
            break;
        }
        case biff::kSst: {
            ContinuedData data(m_stream, record, &records);
            data.u32(); // references in the workbook
            const quint32 unique = data.u32();
            if (unique > kMaxSharedStrings)
                tooLarge(QStringLiteral("tabuľka textov má viac ako %1 položiek").arg(kMaxSharedStrings));
            // The reservation is capped by the record's size, so a huge declared count in a small
            // record does not reserve that much. For example, unique 1,000,000 with record.size
            // 100 reserves 1,824.
            m_sharedStrings.reserve(qsizetype(std::min<quint64>(unique, quint64(record.size) * 8 + 1024)));
            // The loop stops at the data's end, so the table can hold fewer strings than declared;
            // readSheet checks LABELSST indexes against the count actually read.
            for (quint32 i = 0; i < unique && !data.atEnd(); ++i)
                m_sharedStrings.append(data.unicodeString());
            break;
        }
        case biff::kFormat: {
            if (record.size < 2)
                break; // not even its number: no cell can name it
            const int id = u16At(m_stream, record.offset);
            // A format string that cannot be read marks only its id as not a date, and the id is
            // collected for a single remark.
            try {
                ContinuedData data(m_stream, record);
                data.skip(2);
                dateFormats.insert(id, isDateFormatCode(data.unicodeString()));
            } catch (const Fault &) {
                // Only whether its cells show dates is lost: they read as numbers.
                dateFormats.insert(id, false);
                damagedFormats.append(QString::number(id));
            }
            break;
        }
        case biff::kXf:
            if (record.size < 4)
                damaged();
            // XF records come in index order, so the n-th push is XF n; only the format id at
            // offset 2 is kept.
            xfFormats.push_back(u16At(m_stream, record.offset + 2));
            break;
        default:
            break;
        }
    }
    // This is resolved after the loop, so a FORMAT record anywhere in the globals counts. An id
    // that no FORMAT record defined uses isBuiltInDateFormat, while an unreadable one stays false.
    // For example, an XF with format 14 and no FORMAT 14 record takes isBuiltInDateFormat(14).
    m_dateXf.reserve(xfFormats.size());
    for (const quint16 id : xfFormats)
        m_dateXf.push_back(dateFormats.value(id, isBuiltInDateFormat(id)));
    if (!damagedFormats.isEmpty())
        m_remarks.append(damagedFormatsRemark(m_path, damagedFormats));
}

QList<WorksheetInfo> XlsWorkbook::worksheets() const
{
    return sheetInfos(m_sheets);
}

Worksheet XlsWorkbook::readWorksheet(int index) const
{
    return readNumberedSheet(m_sheets, index, m_path,
                             [this](const Sheet &sheet) { return readSheet(sheet); });
}

Worksheet XlsWorkbook::readSheet(const Sheet &sheet) const
{
    // The builder gets the shared strings so that LABELSST cells can be stored by index.
    WorksheetBuilder cells(sheet.info.name, sheet.info.hidden, m_sharedStrings);
    // Every numeric value passes through here: NUMBER, RK, each MULRK item and numeric formula
    // results. A date serial of a 1904 workbook gets kDate1904Offset added.
    const auto addNumber = [&](const CellPosition &at, double value) {
        if (isDateXf(at.xf))
            cells.addDate(at.row, at.column, m_date1904 ? value + kDate1904Offset : value);
        else
            cells.addNumber(at.row, at.column, value);
    };

    BiffRecords records(m_stream, sheet.offset);
    BiffRecord record;
    // The sheet's offset must lead to a worksheet's own beginning, not into
    // the workbook's globals or the middle of a record.
    if (!records.next(&record) || record.type != biff::kBof || record.size < 4 ||
        u16At(m_stream, record.offset) != kBiff8 || u16At(m_stream, record.offset + 2) != kWorksheetSubstream)
        damaged();
    // A chart drawn on the sheet brings its own substream, BOF to EOF, inside the sheet's.
    int depth = 1;
    // A formula with a text result leaves the text to the STRING record after it.
    bool awaitingText = false;
    CellPosition textCell{};
    // depth counts nested BOF/EOF pairs. For example, the sheet's BOF gives 1, a chart's BOF 2,
    // its EOF 1, and the sheet's EOF 0, which ends the loop.
    while (depth > 0 && records.next(&record)) {
        // This check runs before BOF/EOF handling, so it applies inside embedded substreams too.
        if (isOutOfStep(record))
            damaged();
        if (record.type == biff::kBof) {
            ++depth;
            continue;
        }
        if (record.type == biff::kEof) {
            --depth;
            continue;
        }
        // Records of an embedded chart are skipped.
        if (depth > 1)
            continue;
        if (awaitingText) {
            // These may come between a FORMULA and its STRING, so skipping them keeps the wait
            // going.
            if (record.type == biff::kSharedFormula || record.type == biff::kArray ||
                record.type == biff::kTable || record.type == biff::kContinue)
                continue;
            // Any other record ends the wait. If it is not a STRING, the formula cell stays only
            // touched and the record is handled below like any other.
            awaitingText = false;
            if (record.type == biff::kString) {
                ContinuedData data(m_stream, record, &records);
                cells.addText(textCell.row, textCell.column, data.unicodeString());
                continue;
            }
        }
        switch (record.type) {
        case biff::kLabelSst: {
            const CellPosition at = cellPosition(m_stream, record, 10);
            const quint32 index = u32At(m_stream, record.offset + 6);
            // The index is checked against the strings actually read, which may be fewer than the
            // SST declared.
            if (index >= quint32(cells.sharedStringCount()))
                damaged();
            cells.addSharedText(at.row, at.column, int(index));
            break;
        }
        case biff::kLabel:
        case biff::kRString: {
            // The text starts right after the six header bytes; 9 bytes leave room for the
            // string's 2-byte length and its flags byte.
            const CellPosition at = cellPosition(m_stream, record, 9);
            ContinuedData data(m_stream, record);
            data.skip(6);
            cells.addText(at.row, at.column, data.unicodeString());
            break;
        }
        case biff::kNumber: {
            // A 6-byte header and an 8-byte double make 14 bytes.
            const CellPosition at = cellPosition(m_stream, record, 14);
            addNumber(at, f64At(m_stream, record.offset + 6));
            break;
        }
        case biff::kRk: {
            const CellPosition at = cellPosition(m_stream, record, 10);
            addNumber(at, rkValue(u32At(m_stream, record.offset + 6)));
            break;
        }
        case biff::kMulRk: {
            // At least one item: a record without any has lost its data.
            if (record.size < 12 || (record.size - 6) % 6 != 0)
                damaged();
            // The layout is row, first column, n items of 6 bytes (XF, then RK), then a 2-byte
            // last column, so size = 6 + 6n. The count comes from the size, and the stored last
            // column is not read. For example, size 18 gives 2 items, at columns first and
            // first+1.
            const int row = u16At(m_stream, record.offset) + 1;
            const int first = u16At(m_stream, record.offset + 2) + 1;
            const qsizetype count = (record.size - 6) / 6;
            if (first + count - 1 > kMaxSheetColumns)
                damaged();
            for (qsizetype i = 0; i < count; ++i) {
                // Item i starts at 4 + 6i: its XF, then the RK value 2 bytes further on.
                const qsizetype item = record.offset + 4 + 6 * i;
                addNumber(CellPosition{row, int(first + i), u16At(m_stream, item)},
                          rkValue(u32At(m_stream, item + 2)));
            }
            break;
        }
        case biff::kBlank: {
            const CellPosition at = cellPosition(m_stream, record, 6);
            cells.touch(at.row, at.column);
            break;
        }
        case biff::kMulBlank: {
            // At least one item; without any, the range would end before it begins.
            if (record.size < 8 || record.size % 2 != 0)
                damaged();
            // The layout is row, first column, n 2-byte XFs, then the last column, so size = 6 +
            // 2n.
            const int row = u16At(m_stream, record.offset) + 1;
            const int first = u16At(m_stream, record.offset + 2) + 1;
            const qsizetype count = (record.size - 6) / 2;
            if (first + count - 1 > kMaxSheetColumns)
                damaged();
            // Only the two end cells are touched, not each cell between them. For example, size 12
            // gives count 3, so with first 5 columns 5 and 7 are touched.
            cells.touch(row, first);
            cells.touch(row, int(first + count - 1));
            break;
        }
        case biff::kBoolErr: {
            // Byte 6 holds the value; a nonzero byte 7 makes it an error code rather than a
            // boolean.
            const CellPosition at = cellPosition(m_stream, record, 8);
            const quint8 value = quint8(m_stream.at(record.offset + 6));
            if (m_stream.at(record.offset + 7) != 0)
                cells.addError(at.row, at.column, errorText(value));
            else
                cells.addBoolean(at.row, at.column, value != 0);
            break;
        }
        case biff::kFormula:
        case biff::kFormula3:
        case biff::kFormula4: {
            const CellPosition at = cellPosition(m_stream, record, 14);
            // The formula's cached result is 8 bytes after the 6-byte header.
            const qsizetype result = record.offset + 6;
            // If the result's last two bytes are not 0xFFFF, the 8 bytes are a double. Otherwise
            // byte 0 names the kind and byte 2 carries a boolean or an error code.
            if (u16At(m_stream, result + 6) != 0xFFFF) {
                addNumber(at, f64At(m_stream, result));
                break;
            }
            const quint8 kind = quint8(m_stream.at(result));
            const quint8 value = quint8(m_stream.at(result + 2));
            if (kind == 0) {
                // The cell is touched now, so it exists even if no STRING record follows.
                cells.touch(at.row, at.column);
                awaitingText = true;
                textCell = at;
            } else if (kind == 1) {
                cells.addBoolean(at.row, at.column, value != 0);
            } else if (kind == 2) {
                cells.addError(at.row, at.column, errorText(value));
            } else {
                // Any other kind gives an empty text.
                cells.addText(at.row, at.column, QString());
            }
            break;
        }
        default:
            // A cell record of an older BIFF version throws OldCells with its type as four hex
            // digits, so type 2 reads "0x0002".
            if (std::ranges::find(biff::kOldCellRecords, record.type) != std::end(biff::kOldCellRecords))
                throw Fault{Problem::OldCells,
                            QStringLiteral("0x%1").arg(record.type, 4, 16, QLatin1Char('0'))};
            break;
        }
    }
    // A stream that ends before the sheet's EOF record has lost its last rows.
    if (depth > 0)
        damaged();
    return cells.build();
}

} // namespace zef::workbook
