#pragma once

#include "centraldb/CentralDb.h"

#include <QString>

#include <optional>

namespace zef::exports {

// The partner's settings of one overview (central table payments): the data
// query, the job type, the target folder, the file-name query and the save
// and open switches, all as text.
struct OverviewConfig {
    QString SQL_PRIKAZ;
    QString TYP;
    QString CESTA;
    QString FILE_NAME_SQL;
    QString AUTO_SAVE;
    QString SILENT_SAVE;
    QString OPEN_AFTER_SAVE;
};

// The record of partner and overview, bound as values. Not exactly one
// record (none, or a duplicate the operator left): nothing; *count tells how
// many there were, for the log.
std::optional<OverviewConfig> loadOverviewConfig(CentralDb &db, const QString &partner,
                                                 const QString &overviewId, int *count = nullptr);

} // namespace zef::exports
