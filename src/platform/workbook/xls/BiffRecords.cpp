/*
 * Reads the BIFF record stream. BiffRecords walks the 4-byte headers (type, then size, both
 * little-endian) and checks each size against the bytes left. ContinuedData joins a record with
 * the CONTINUE records after it into a list of segments. It reads integers and strings across
 * segment boundaries and throws Problem::Damaged where the data ends too soon. ContinuedData takes
 * its follow-up records from the same BiffRecords, so the outer walk resumes after them.
 */
#include "platform/workbook/xls/BiffRecords.h"

#include "platform/workbook/WorkbookProblem.h"

#include <QtEndian>

#include <algorithm>

namespace zef::workbook {

BiffRecords::BiffRecords(const QByteArray &stream, qsizetype position)
    : m_stream(stream), m_position(position)
{
    if (position < 0 || position > stream.size())
        damaged();
}

bool BiffRecords::next(BiffRecord *record)
{
    const qsizetype left = m_stream.size() - m_position;
    if (left == 0)
        return false;
    // Between 1 and 3 bytes left cannot hold a header, so the stream is damaged; exactly 0 bytes
    // left is a normal end.
    if (left < 4)
        damaged();
    const char *header = m_stream.constData() + m_position;
    record->type = qFromLittleEndian<quint16>(header);
    record->size = qFromLittleEndian<quint16>(header + 2);
    record->offset = m_position + 4;
    if (record->size > left - 4)
        damaged();
    m_position = record->offset + record->size;
    return true;
}

quint16 BiffRecords::peekType() const
{
    // This returns 0 where next() would throw, so the CONTINUE loop ends quietly on a short tail,
    // and the next call to next() then reports the damage.
    if (m_stream.size() - m_position < 4)
        return 0;
    return qFromLittleEndian<quint16>(m_stream.constData() + m_position);
}

ContinuedData::ContinuedData(const QByteArray &stream, const BiffRecord &first, BiffRecords *records)
    : m_stream(stream)
{
    m_segments.push_back({first.offset, first.size});
    BiffRecord record;
    // Only consecutive CONTINUE records are taken. Any other type stays unread for the caller's
    // next() call.
    while (records->peekType() == biff::kContinue && records->next(&record))
        m_segments.push_back({record.offset, record.size});
}

ContinuedData::ContinuedData(const QByteArray &stream, const BiffRecord &record) : m_stream(stream)
{
    m_segments.push_back({record.offset, record.size});
}

const char *ContinuedData::here() const
{
    return m_stream.constData() + m_segments[m_segment].offset + m_position;
}

void ContinuedData::nextSegment()
{
    if (m_segment + 1 >= m_segments.size())
        damaged();
    ++m_segment;
    m_position = 0;
}

bool ContinuedData::atEnd() const
{
    for (size_t s = m_segment; s < m_segments.size(); ++s) {
        // Empty segments in between are skipped over, so this is true only when no unread byte
        // remains in this segment or any later one.
        if (m_segments[s].size > (s == m_segment ? m_position : 0))
            return false;
    }
    return true;
}

quint8 ContinuedData::u8()
{
    // This is a loop and not a single step, because a CONTINUE record may have size 0.
    while (left() == 0)
        nextSegment();
    const quint8 value = quint8(*here());
    ++m_position;
    return value;
}

quint16 ContinuedData::u16()
{
    if (left() >= 2) {
        const quint16 value = qFromLittleEndian<quint16>(here());
        m_position += 2;
        return value;
    }
    // The value is split across a segment boundary, or the segment is used up, so it is put
    // together byte by byte, low byte first.
    const quint16 low = u8();
    return quint16(low | (u8() << 8));
}

quint32 ContinuedData::u32()
{
    if (left() >= 4) {
        const quint32 value = qFromLittleEndian<quint32>(here());
        m_position += 4;
        return value;
    }
    // The two halves go through u16(), which itself handles a boundary falling inside either half.
    const quint32 low = u16();
    return low | (quint32(u16()) << 16);
}

void ContinuedData::skip(qint64 count)
{
    if (count < 0)
        damaged();
    while (count > 0) {
        while (left() == 0)
            nextSegment();
        const qint64 step = std::min<qint64>(count, left());
        m_position += step;
        count -= step;
    }
}

QString ContinuedData::characters(quint32 count, bool sixteenBit)
{
    QString text;
    text.reserve(qsizetype(std::min<quint32>(count, 8224)));
    while (count > 0) {
        if (left() == 0) {
            nextSegment();
            if (left() == 0)
                damaged();
            // In each following segment the first byte is a flags byte whose bit 0 chooses the
            // width. Example: 5 characters with 3 left in an 8-bit segment, then a segment flagged
            // 0x01, gives 3 Latin-1 characters and then 2 UTF-16 characters.
            sixteenBit = (u8() & 0x01) != 0;
        }
        if (sixteenBit) {
            const quint32 n = std::min<quint32>(count, quint32(left() / 2));
            if (n == 0)
                damaged(); // a character cut in half between records
            const char *p = here();
            for (quint32 i = 0; i < n; ++i)
                text.append(QChar(qFromLittleEndian<quint16>(p + 2 * i)));
            m_position += 2 * qsizetype(n);
            count -= n;
        } else {
            const quint32 n = std::min<quint32>(count, quint32(left()));
            // An 8-bit string holds the low bytes of UTF-16: Latin-1, whatever the code page.
            text.append(QLatin1StringView(here(), qsizetype(n)));
            m_position += qsizetype(n);
            count -= n;
        }
    }
    return text;
}

QString ContinuedData::stringOf(quint32 count)
{
    const quint8 flags = u8();
    const bool sixteenBit = flags & 0x01;
    const bool phonetic = flags & 0x04;
    const bool rich = flags & 0x08;
    // The run count comes before the phonetic size, and both come before the characters. The skips
    // after the text remove 4 bytes per run, for example 3 runs give 12 bytes, and then the
    // phonetic block.
    const quint32 runs = rich ? u16() : 0;
    const quint32 phoneticSize = phonetic ? u32() : 0;
    const QString text = characters(count, sixteenBit);
    skip(qint64(runs) * 4);
    skip(qint64(phoneticSize));
    return text;
}

QString ContinuedData::unicodeString()
{
    return stringOf(u16());
}

QString ContinuedData::shortUnicodeString()
{
    return stringOf(u8());
}

} // namespace zef::workbook
