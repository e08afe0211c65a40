#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace zef::workbook {

// The container of Office 97-2003 files (and of encrypted Office Open XML
// files): a small file system of streams inside one file. Only the streams
// directly under the root are looked up; an embedded object's streams live in
// sub-storages and are never taken for the document's own.
// Everything the file says (sector numbers, chains, sizes) is checked against
// the file: a chain that loops or leaves the file throws Problem::Damaged.
class CompoundFile {
public:
    static bool hasSignature(QByteArrayView bytes);

    // bytes must outlive this object.
    explicit CompoundFile(QByteArrayView bytes);

    // Names compare without regard to case, as the container does.
    bool hasStream(const QString &name) const;
    QByteArray readStream(const QString &name) const;

private:
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 left = 0;
        quint32 right = 0;
        quint32 child = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    QByteArrayView sector(quint32 index) const;
    std::vector<quint32> chain(quint32 start, const std::vector<quint32> &table, quint64 tableLimit) const;
    QByteArray readRegular(quint32 start, quint64 size) const;
    QByteArray readMini(quint32 start, quint64 size) const;
    void readTables();
    void readDirectory();
    void findRootStreams();
    const Entry *rootStream(const QString &name) const;

    QByteArrayView m_bytes;
    int m_sectorShift = 9;
    qint64 m_sectorSize = 512;
    quint32 m_sectorCount = 0; // sectors the file holds (a short last one counts)
    quint32 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    std::vector<Entry> m_entries;
    std::vector<quint32> m_rootStreams; // directory indexes of the root's streams
    QByteArray m_miniStream;
};

} // namespace zef::workbook
