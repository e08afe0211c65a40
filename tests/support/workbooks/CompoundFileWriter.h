#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace zef::test {

// Writes the container of Office 97-2003 files: streams under the root,
// small ones (under 4096 bytes) in the mini stream as the format demands.
struct CompoundStream {
    QString name;
    QByteArray data;
};

struct CompoundOptions {
    int sectorSize = 512; // 512 (version 3) or 4096 (version 4)
    // How many allocation-table sectors the header lists (at most 109); the
    // rest go to the extra DIFAT sectors, as in files of over 7 MB.
    int headerFatEntries = 109;
};

QByteArray compoundFileBytes(const QList<CompoundStream> &streams, const CompoundOptions &options = {});

} // namespace zef::test
