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

// The allocation table's sectors beyond the 109 the header lists (files of
// over 7 MB with 512-byte sectors) are listed in DIFAT sectors.
struct CompoundOptions {
    int sectorSize = 512; // 512 (version 3) or 4096 (version 4)
};

QByteArray compoundFileBytes(const QList<CompoundStream> &streams, const CompoundOptions &options = {});

} // namespace zef::test
