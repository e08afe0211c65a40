#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace zef::workbook {

// Record types of the Excel 97-2003 workbook stream that the reader uses.
namespace biff {
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kMulBlank = 0x00BE;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kFormula = 0x0006;
// FORMULA as Excel 3.0 and 4.0 numbered it; some writers still use it. The
// cell, its format and its result lie as in kFormula.
constexpr quint16 kFormula3 = 0x0206;
constexpr quint16 kFormula4 = 0x0406;
constexpr quint16 kString = 0x0207;
constexpr quint16 kSharedFormula = 0x04BC;
constexpr quint16 kArray = 0x0221;
constexpr quint16 kTable = 0x0236;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kColInfo = 0x007D;
// Cell records of Excel 2.1 (BLANK, INTEGER, NUMBER, LABEL, BOOLERR, the
// formula's STRING) and an early RK: their layout differs from the records
// above, so a sheet holding them is refused rather than read without them.
constexpr quint16 kOldCellRecords[] = {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0007, 0x007E};
// The first record of Excel 2.1, 3.0 and 4.0 files.
constexpr quint16 kBof2 = 0x0009;
constexpr quint16 kBof3 = 0x0209;
constexpr quint16 kBof4 = 0x0409;
} // namespace biff

struct BiffRecord {
    quint16 type = 0;
    qsizetype offset = 0; // of the record's data in the stream
    qsizetype size = 0;
};

// Walks the records of a workbook stream from a position. A record whose
// header or data runs past the stream's end throws Problem::Damaged.
class BiffRecords {
public:
    BiffRecords(const QByteArray &stream, qsizetype position);

    // False at the stream's end.
    bool next(BiffRecord *record);
    // The type of the record that follows, 0 at the end.
    quint16 peekType() const;

private:
    const QByteArray &m_stream;
    qsizetype m_position;
};

// The data of one record and the CONTINUE records after it, read as one
// piece: a long string table or text is split across them. Reading past the
// last one throws Problem::Damaged.
class ContinuedData {
public:
    // Takes the record and every CONTINUE record that follows it from records.
    ContinuedData(const QByteArray &stream, const BiffRecord &first, BiffRecords *records);
    // Only the record itself.
    ContinuedData(const QByteArray &stream, const BiffRecord &record);

    quint8 u8();
    quint16 u16();
    quint32 u32();
    void skip(qint64 count);
    bool atEnd() const;

    // A string with a 16-bit count and a flags byte (the text of LABEL,
    // STRING, FORMAT); rich-text runs and phonetic data are skipped.
    QString unicodeString();
    // The same with an 8-bit count (sheet names).
    QString shortUnicodeString();

private:
    struct Segment {
        qsizetype offset;
        qsizetype size;
    };

    QString stringOf(quint32 count);
    // Characters of 8 bits (Latin-1) or 16 bits. Where they continue in the
    // next record, that record starts with a new flags byte that may switch.
    QString characters(quint32 count, bool sixteenBit);
    void nextSegment();
    qsizetype left() const { return m_segments[m_segment].size - m_position; }
    const char *here() const;

    const QByteArray &m_stream;
    std::vector<Segment> m_segments;
    size_t m_segment = 0;
    qsizetype m_position = 0; // within the current segment
};

} // namespace zef::workbook
