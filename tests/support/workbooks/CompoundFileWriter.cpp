/*
 * Builds a whole compound file in memory from a flat list of named streams. Small non-empty
 * streams are packed into the mini stream with their own 64-byte chain table. The big streams, the
 * mini stream, its table and the directory then get consecutive sector chains in one allocation
 * table, which is sized to also cover its own sectors and any DIFAT sectors. Header and sectors
 * are written in that same order, so each chain start from allocate is also the sector's place in
 * the file, one header-sized sector in.
 */
#include "support/workbooks/CompoundFileWriter.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace zef::test {

namespace {

// Marks used in the allocation tables: an unused sector, the end of a chain, a sector of the table
// itself, and a sector of its extra list.
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEnd = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
// Marks that a directory entry has no sibling or child.
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr int kMiniSector = 64;
constexpr int kCutoff = 4096;
// The header lists at most this many sectors of the allocation table.
constexpr qsizetype kHeaderFatEntries = 109;

void putU16(QByteArray &bytes, qsizetype at, quint16 v)
{
    qToLittleEndian(v, bytes.data() + at);
}
void putU32(QByteArray &bytes, qsizetype at, quint32 v)
{
    qToLittleEndian(v, bytes.data() + at);
}

qsizetype sectorsFor(qsizetype bytes, qsizetype sectorSize)
{
    // Whole sectors, rounded up: 100 bytes with 64-byte sectors need 2, and 0 bytes need 0.
    return (bytes + sectorSize - 1) / sectorSize;
}

} // namespace

QByteArray compoundFileBytes(const QList<CompoundStream> &streams, const CompoundOptions &options)
{
    const qsizetype sectorSize = options.sectorSize;
    // Table entries are 4 bytes, so a 512-byte sector holds 128.
    const qsizetype perSector = sectorSize / 4;

    // The mini stream: every small stream padded to 64 bytes, chained in the mini table.
    QByteArray miniStream;
    std::vector<quint32> miniFat;
    std::vector<quint32> streamStart(size_t(streams.size()), kEnd);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QByteArray &data = streams[i].data;
        // Empty streams get no mini sectors and keep kEnd as their start; streams of 4096 bytes or
        // more go to regular sectors instead.
        if (data.isEmpty() || data.size() >= kCutoff)
            continue;
        const quint32 first = quint32(miniFat.size());
        const qsizetype count = sectorsFor(data.size(), kMiniSector);
        // A consecutive chain: a 100-byte stream starting at mini sector 5 gets 5 pointing to 6
        // and 6 marked kEnd, and is padded with 28 zero bytes.
        for (qsizetype s = 0; s < count; ++s)
            miniFat.push_back(s + 1 < count ? quint32(first + s + 1) : kEnd);
        streamStart[size_t(i)] = first;
        miniStream += data;
        miniStream.append(count * kMiniSector - data.size(), '\0');
    }

    // Regular sectors in this order: big streams, the mini stream, the mini
    // table, the directory; then the allocation table and its extra list.
    std::vector<QByteArray> regular; // contents, each padded on writing
    // Kept in stream order; regularStart follows the same order and is read back through the big
    // counter below.
    for (qsizetype i = 0; i < streams.size(); ++i) {
        if (streams[i].data.size() >= kCutoff)
            regular.push_back(streams[i].data);
    }
    QByteArray miniFatBytes(qsizetype(miniFat.size()) * 4, '\0');
    for (size_t i = 0; i < miniFat.size(); ++i)
        putU32(miniFatBytes, qsizetype(i) * 4, miniFat[i]);

    // One 128-byte entry per stream plus the root, rounded to whole sectors. With 512-byte
    // sectors, 4 streams need 640 bytes, so the directory is 1024 bytes with three unused entries.
    QByteArray directory(sectorsFor((streams.size() + 1) * 128, sectorSize) * sectorSize, '\0');
    // Writes up to 31 UTF-16 units of the name, and its byte length including the terminator (22
    // for "Root Entry"). The left sibling is always none, and the 64-bit size is split into two
    // 32-bit halves.
    const auto entry = [&](int index, const QString &name, quint8 type, quint32 right, quint32 child,
                           quint32 start, quint64 size) {
        const qsizetype at = qsizetype(index) * 128;
        for (qsizetype c = 0; c < name.size() && c < 31; ++c)
            putU16(directory, at + 2 * c, name.at(c).unicode());
        putU16(directory, at + 64, quint16((std::min<qsizetype>(name.size(), 31) + 1) * 2));
        directory[at + 66] = char(type);
        directory[at + 67] = 1; // black
        putU32(directory, at + 68, kNoEntry);
        putU32(directory, at + 72, right);
        putU32(directory, at + 76, child);
        putU32(directory, at + 116, start);
        putU32(directory, at + 120, quint32(size));
        putU32(directory, at + 124, quint32(size >> 32));
    };
    // Unused entries past the last stream still get no-entry siblings and child; the rest of them
    // stays zero.
    for (qsizetype i = streams.size() + 1; i < directory.size() / 128; ++i) {
        putU32(directory, i * 128 + 68, kNoEntry);
        putU32(directory, i * 128 + 72, kNoEntry);
        putU32(directory, i * 128 + 76, kNoEntry);
    }

    std::vector<quint32> fat;
    // Takes a run of consecutive sectors at the end of the table, each pointing to the next and
    // the last to kEnd; nothing to store yields kEnd and no sectors.
    const auto allocate = [&](qsizetype bytes) -> quint32 {
        const qsizetype count = sectorsFor(bytes, sectorSize);
        if (count == 0)
            return kEnd;
        const quint32 first = quint32(fat.size());
        for (qsizetype s = 0; s < count; ++s)
            fat.push_back(s + 1 < count ? quint32(first + s + 1) : kEnd);
        return first;
    };
    std::vector<quint32> regularStart;
    // These allocations must follow the write order below, or the chain starts would point at the
    // wrong data.
    for (const QByteArray &data : regular)
        regularStart.push_back(allocate(data.size()));
    const quint32 miniStreamStart = allocate(miniStream.size());
    const quint32 miniFatStart = allocate(miniFatBytes.size());
    const quint32 directoryStart = allocate(directory.size());

    // The table must also cover its own sectors and the extra list's.
    const qsizetype dataSectors = qsizetype(fat.size());
    qsizetype fatSectors = 0;
    qsizetype difatSectors = 0;
    // Repeats until the sizes stop changing, since more table sectors can need more table. With
    // 128 entries per sector and 128 data sectors: first 1 table sector; then 129 entries need 2;
    // then 130 still need 2.
    for (;;) {
        const qsizetype needFat = sectorsFor(dataSectors + fatSectors + difatSectors, perSector);
        const qsizetype overflow = std::max<qsizetype>(0, needFat - kHeaderFatEntries);
        // A DIFAT sector holds perSector - 1 entries because its last slot points to the next
        // DIFAT sector.
        const qsizetype needDifat = sectorsFor(overflow, perSector - 1);
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    // The table's sectors follow the data sectors directly, and the DIFAT sectors follow them.
    const quint32 firstFatSector = quint32(dataSectors);
    const quint32 firstDifatSector = quint32(dataSectors + fatSectors);
    for (qsizetype i = 0; i < fatSectors; ++i)
        fat.push_back(kFatSector);
    for (qsizetype i = 0; i < difatSectors; ++i)
        fat.push_back(kDifatSector);
    // Pads the last table sector with free entries so that the table fills whole sectors.
    fat.resize(size_t(fatSectors * perSector), kFree);

    // The directory: the root, then the streams as a chain of right siblings.
    entry(0, QStringLiteral("Root Entry"), 5, kNoEntry, streams.isEmpty() ? kNoEntry : 1, miniStreamStart,
          quint64(miniStream.size()));
    // Counts the big streams met so far to find each one's start in regularStart.
    qsizetype big = 0;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const bool isBig = streams[i].data.size() >= kCutoff;
        const quint32 start = isBig ? regularStart[size_t(big++)] : streamStart[size_t(i)];
        // Each stream entry (type 2) points right to the next entry; the last points to none.
        entry(int(i + 1), streams[i].name, 2, i + 1 < streams.size() ? quint32(i + 2) : kNoEntry, kNoEntry,
              start, quint64(streams[i].data.size()));
    }

    // Header.
    QByteArray file(sectorSize, '\0');
    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    putU16(file, 0x18, 0x003E);
    // Version 4 for 4096-byte sectors, otherwise 3.
    putU16(file, 0x1A, sectorSize == 4096 ? 4 : 3);
    putU16(file, 0x1C, 0xFFFE);
    // 9 and 12 are the base-2 logarithms of 512 and 4096.
    putU16(file, 0x1E, sectorSize == 4096 ? 12 : 9);
    putU16(file, 0x20, 6);
    // The directory's sector count is written only for 4096-byte sectors and is left 0 otherwise.
    putU32(file, 0x28, sectorSize == 4096 ? quint32(directory.size() / sectorSize) : 0);
    putU32(file, 0x2C, quint32(fatSectors));
    putU32(file, 0x30, directoryStart);
    putU32(file, 0x38, kCutoff);
    putU32(file, 0x3C, miniFat.empty() ? kEnd : miniFatStart);
    putU32(file, 0x40, quint32(sectorsFor(miniFatBytes.size(), sectorSize)));
    putU32(file, 0x44, difatSectors ? firstDifatSector : kEnd);
    putU32(file, 0x48, quint32(difatSectors));
    // The header's slots take the first table sectors in order; slots past fatSectors are marked
    // free.
    for (int i = 0; i < 109; ++i) {
        const bool listed = i < kHeaderFatEntries && i < fatSectors;
        putU32(file, 0x4C + 4 * i, listed ? firstFatSector + quint32(i) : kFree);
    }

    // Pads each block to whole sectors, so each block starts at the sector allocate gave it.
    const auto appendPadded = [&](const QByteArray &data) {
        file += data;
        file.append(sectorsFor(data.size(), sectorSize) * sectorSize - data.size(), '\0');
    };
    for (const QByteArray &data : regular)
        appendPadded(data);
    appendPadded(miniStream);
    appendPadded(miniFatBytes);
    appendPadded(directory);
    QByteArray fatBytes(qsizetype(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        putU32(fatBytes, qsizetype(i) * 4, fat[i]);
    // fat already fills whole sectors, so nothing is padded here.
    appendPadded(fatBytes);
    // The extra list: the table's sectors the header has no room for.
    const qsizetype listedInHeader = std::min<qsizetype>(fatSectors, kHeaderFatEntries);
    QByteArray difat(difatSectors * sectorSize, '\0');
    // DIFAT sector d continues the list after the header's 109. With 128 entries per sector and
    // 300 table sectors, the first lists table sectors 109 to 235, and the second lists 236 to 299
    // with its remaining slots free.
    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (qsizetype i = 0; i < perSector - 1; ++i) {
            const qsizetype fatIndex = listedInHeader + d * (perSector - 1) + i;
            putU32(difat, d * sectorSize + 4 * i,
                   fatIndex < fatSectors ? firstFatSector + quint32(fatIndex) : kFree);
        }
        // The last slot chains to the next DIFAT sector, or holds kEnd on the last one.
        putU32(difat, d * sectorSize + 4 * (perSector - 1),
               d + 1 < difatSectors ? firstDifatSector + d + 1 : kEnd);
    }
    // Already whole sectors, so it is appended as it is.
    file += difat;
    return file;
}

} // namespace zef::test
