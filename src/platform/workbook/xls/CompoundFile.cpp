/*
 * Reads the compound file container from a borrowed byte view. The constructor checks the header
 * and then runs readTables(), readDirectory() and findRootStreams() in that order, because each
 * step needs the tables the one before it built. After that, readStream() finds a root-level
 * stream by name and puts its chain together from full sectors, or from 64-byte mini sectors for
 * streams below the cutoff. Each chain is checked for loops and for range against its table.
 */
#include "platform/workbook/xls/CompoundFile.h"

#include "platform/workbook/WorkbookProblem.h"

#include <QtEndian>

#include <algorithm>

namespace zef::workbook {

namespace {

// Markers in the allocation tables: they end a chain or mark an unused slot. kNoEntry marks a
// missing link in the directory tree.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr qint64 kHeaderSize = 512;
constexpr qint64 kMiniSectorSize = 64;
constexpr qint64 kEntrySize = 128;
constexpr int kHeaderDifatEntries = 109;

enum EntryType : quint8 { kStorage = 1, kStream = 2, kRoot = 5 };

const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// These helpers do no bounds checks, so each caller must keep offset plus the width inside bytes.
quint16 u16At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}
quint32 u32At(QByteArrayView bytes, qint64 offset)
{
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

} // namespace

bool CompoundFile::hasSignature(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kSignature, 8));
}

CompoundFile::CompoundFile(QByteArrayView bytes) : m_bytes(bytes)
{
    if (m_bytes.size() < kHeaderSize || !hasSignature(m_bytes))
        damaged();
    const quint16 major = u16At(m_bytes, 0x1A);
    m_sectorShift = u16At(m_bytes, 0x1E);
    // Only two header forms are accepted: version 3 with 512-byte sectors, or version 4 with
    // 4096-byte sectors.
    if (!((major == 3 && m_sectorShift == 9) || (major == 4 && m_sectorShift == 12)))
        damaged();
    if (u16At(m_bytes, 0x20) != 6)
        damaged();
    m_sectorSize = qint64(1) << m_sectorShift;
    // The header fills the first sector; a short last sector still counts.
    const qint64 body = m_bytes.size() - m_sectorSize;
    // Example: a 1512-byte file with 512-byte sectors has a body of 1000 bytes, so 2 sectors, and
    // the second one is 488 bytes long.
    m_sectorCount = body <= 0 ? 0 : quint32((body + m_sectorSize - 1) / m_sectorSize);
    m_miniCutoff = u32At(m_bytes, 0x38);
    if (m_miniCutoff != 4096)
        damaged();

    // The directory and the mini stream are read through m_fat, so readTables() has to come first.
    readTables();
    readDirectory();
    findRootStreams();
}

QByteArrayView CompoundFile::sector(quint32 index) const
{
    if (index >= m_sectorCount)
        damaged();
    // Sector 0 starts after the first sector-sized slot, which holds the header. Only the last
    // sector can be shorter than m_sectorSize.
    const qint64 offset = (qint64(index) + 1) * m_sectorSize;
    return m_bytes.sliced(offset, std::min(m_sectorSize, m_bytes.size() - offset));
}

std::vector<quint32> CompoundFile::chain(quint32 start, const std::vector<quint32> &table,
                                         quint64 tableLimit) const
{
    // The limit rejects every link at or past the usable table entries, including kFreeSector.
    // Example: start 3, table[3] = 7, table[7] = kEndOfChain gives {3, 7}. A start of kEndOfChain
    // gives an empty chain.
    const quint64 limit = std::min<quint64>(table.size(), tableLimit);
    std::vector<quint32> sectors;
    std::vector<bool> visited(limit, false);
    for (quint32 s = start; s != kEndOfChain; s = table[s]) {
        if (s >= limit || visited[s])
            damaged();
        // A sector reached a second time means the chain loops, and the check above throws before
        // it can cycle forever.
        visited[s] = true;
        sectors.push_back(s);
    }
    return sectors;
}

void CompoundFile::readTables()
{
    // The sectors of the allocation table: 109 named in the header, the rest
    // in a chain of further sectors, each ending with the next one's number.
    std::vector<quint32> fatSectors;
    const auto take = [&](quint32 s) {
        if (s == kFreeSector || s == kEndOfChain)
            return;
        if (s >= m_sectorCount)
            damaged();
        fatSectors.push_back(s);
    };
    for (int i = 0; i < kHeaderDifatEntries; ++i)
        take(u32At(m_bytes, 0x4C + 4 * i));
    const qint64 perSector = m_sectorSize / 4;
    std::vector<bool> visited(m_sectorCount, false);
    for (quint32 s = u32At(m_bytes, 0x44); s != kEndOfChain && s != kFreeSector;) {
        if (s >= m_sectorCount || visited[s])
            damaged();
        visited[s] = true;
        const QByteArrayView data = sector(s);
        // Every further list sector must be full, because its last slot holds the link to the next
        // one.
        if (data.size() < m_sectorSize)
            damaged();
        // Example: a 512-byte sector has 128 slots, read as 127 sector numbers plus the link.
        for (qint64 i = 0; i < perSector - 1; ++i)
            take(u32At(data, 4 * i));
        s = u32At(data, 4 * (perSector - 1));
    }
    const quint32 declared = u32At(m_bytes, 0x2C);
    // The count in the header can shorten the list but never lengthen it.
    if (declared < fatSectors.size())
        fatSectors.resize(declared);
    // This bounds the reserve below by the file's own size.
    if (fatSectors.size() > m_sectorCount)
        damaged();

    m_fat.reserve(fatSectors.size() * perSector);
    for (const quint32 s : fatSectors) {
        const QByteArrayView data = sector(s);
        for (qint64 i = 0; i < perSector; ++i)
            m_fat.push_back(4 * i + 4 <= data.size() ? u32At(data, 4 * i) : kFreeSector);
    }

    const quint32 miniFatStart = u32At(m_bytes, 0x3C);
    if (miniFatStart != kEndOfChain && miniFatStart != kFreeSector) {
        for (const quint32 s : chain(miniFatStart, m_fat, m_sectorCount)) {
            const QByteArrayView data = sector(s);
            for (qint64 i = 0; i < perSector; ++i)
                m_miniFat.push_back(4 * i + 4 <= data.size() ? u32At(data, 4 * i) : kFreeSector);
        }
    }
}

void CompoundFile::readDirectory()
{
    for (const quint32 s : chain(u32At(m_bytes, 0x30), m_fat, m_sectorCount)) {
        const QByteArrayView data = sector(s);
        // Entries are 128 bytes each, so a sector holds 4 of them at 512 bytes or 32 at 4096.
        for (qint64 offset = 0; offset + kEntrySize <= data.size(); offset += kEntrySize) {
            const QByteArrayView raw = data.sliced(offset, kEntrySize);
            Entry entry;
            const int nameBytes = std::min<int>(u16At(raw, 64), 64);
            // The stored byte count includes the terminating zero character, which the loop leaves
            // out. Example: "Book" is stored as 10 bytes, so i takes 0, 2, 4, 6 and gives 4
            // characters.
            for (int i = 0; i + 1 < nameBytes - 1; i += 2)
                entry.name.append(QChar(u16At(raw, i)));
            entry.type = quint8(raw[66]);
            entry.left = u32At(raw, 68);
            entry.right = u32At(raw, 72);
            entry.child = u32At(raw, 76);
            entry.start = u32At(raw, 116);
            entry.size = u32At(raw, 120);
            // Version 3 files leave the high half of the size undefined.
            if (m_sectorShift == 12)
                entry.size |= quint64(u32At(raw, 124)) << 32;
            m_entries.push_back(entry);
        }
    }
    // The first entry must be the root. Its chain and size give the mini stream.
    if (m_entries.empty() || m_entries.front().type != kRoot)
        damaged();
    const Entry &root = m_entries.front();
    if (root.size > 0) {
        // The padding below lets readMini() slice whole 64-byte mini sectors without checking each
        // length.
        m_miniStream = readRegular(root.start, root.size);
        // A last mini sector cut short is read as if padded.
        if (const qint64 rest = m_miniStream.size() % kMiniSectorSize)
            m_miniStream.append(kMiniSectorSize - rest, '\0');
    }
}

void CompoundFile::findRootStreams()
{
    // The root's children form a tree through their left and right links.
    std::vector<bool> visited(m_entries.size(), false);
    // Only left and right links are followed, never an entry's child, so entries inside
    // sub-storages are never reached.
    std::vector<quint32> pending{m_entries.front().child};
    while (!pending.empty()) {
        const quint32 id = pending.back();
        pending.pop_back();
        if (id == kNoEntry)
            continue;
        // The visited check rejects a tree whose links loop or that reaches one entry by two
        // paths.
        if (id >= m_entries.size() || visited[id])
            damaged();
        visited[id] = true;
        const Entry &entry = m_entries[id];
        pending.push_back(entry.left);
        pending.push_back(entry.right);
        if (entry.type == kStream)
            m_rootStreams.push_back(id);
    }
}

const CompoundFile::Entry *CompoundFile::rootStream(const QString &name) const
{
    // This is a linear search over the root's streams, and the first name that matches wins.
    for (const quint32 id : m_rootStreams) {
        if (m_entries[id].name.compare(name, Qt::CaseInsensitive) == 0)
            return &m_entries[id];
    }
    return nullptr;
}

bool CompoundFile::hasStream(const QString &name) const
{
    return rootStream(name) != nullptr;
}

QByteArray CompoundFile::readStream(const QString &name) const
{
    const Entry *entry = rootStream(name);
    // A missing stream counts as damage, so callers that treat the stream as optional first ask
    // hasStream().
    if (!entry)
        damaged();
    // Streams below the cutoff live in the mini stream. Example: 4095 bytes are read from mini
    // sectors and 4096 bytes from regular sectors.
    return entry->size < m_miniCutoff ? readMini(entry->start, entry->size)
                                      : readRegular(entry->start, entry->size);
}

QByteArray CompoundFile::readRegular(quint32 start, quint64 size) const
{
    if (size == 0)
        return {};
    // The size is checked against the file's capacity before the chain is followed, so an
    // impossible size fails at once.
    if (size > quint64(m_sectorCount) * quint64(m_sectorSize))
        damaged();
    const std::vector<quint32> sectors = chain(start, m_fat, m_sectorCount);
    // This rounds up to whole sectors. Example: 1000 bytes with 512-byte sectors need 2. A longer
    // chain is allowed, and only its first sectors are read.
    const quint64 needed = (size + quint64(m_sectorSize) - 1) / quint64(m_sectorSize);
    if (sectors.size() < needed)
        damaged();
    QByteArray data;
    data.reserve(qsizetype(needed * quint64(m_sectorSize)));
    for (quint64 i = 0; i < needed; ++i) {
        const QByteArrayView part = sector(sectors[i]);
        data.append(part);
        if (part.size() < m_sectorSize)
            data.append(m_sectorSize - part.size(), '\0');
    }
    data.truncate(qsizetype(size));
    return data;
}

QByteArray CompoundFile::readMini(quint32 start, quint64 size) const
{
    if (size == 0)
        return {};
    if (size > quint64(m_miniStream.size()))
        damaged();
    const quint64 miniSectors = quint64(m_miniStream.size()) / kMiniSectorSize;
    // The chain is limited to the mini sectors in the stream, so each index passed to sliced()
    // lies inside m_miniStream.
    const std::vector<quint32> sectors = chain(start, m_miniFat, miniSectors);
    const quint64 needed = (size + kMiniSectorSize - 1) / kMiniSectorSize;
    if (sectors.size() < needed)
        damaged();
    QByteArray data;
    data.reserve(qsizetype(needed * kMiniSectorSize));
    for (quint64 i = 0; i < needed; ++i)
        data.append(
            QByteArrayView(m_miniStream).sliced(qsizetype(sectors[i]) * kMiniSectorSize, kMiniSectorSize));
    data.truncate(qsizetype(size));
    return data;
}

} // namespace zef::workbook
