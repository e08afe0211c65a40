/*
 * Reads one partner's overview record from the central database, binding partner and overview id
 * as values, and copies its columns into an OverviewConfig.
 */
#include "exports/OverviewConfig.h"

#include "exports/ExportStatements.h"

namespace zef::exports {

std::optional<OverviewConfig> loadOverviewConfig(CentralDb &db, const QString &partner,
                                                 const QString &overviewId, int *count)
{
    const SqlRows rows = db.query(exportstatements::kOverviewRecord,
                                  {{QStringLiteral("partner"), partner}, {QStringLiteral("id"), overviewId}});
    if (count)
        *count = rows.count();
    // The count is handed out before this check, so a caller logging it sees 0 or 2 when nothing
    // is returned.
    if (rows.count() != 1)
        return std::nullopt;
    auto text = [&rows](const char *column) { return rows.text(0, QLatin1String(column)); };
    OverviewConfig config;
    config.SQL_PRIKAZ = text("SQL_PRIKAZ");
    config.TYP = text("TYP");
    config.CESTA = text("CESTA");
    config.FILE_NAME_SQL = text("FILE_NAME_SQL");
    config.AUTO_SAVE = text("AUTO_SAVE");
    config.SILENT_SAVE = text("SILENT_SAVE");
    config.OPEN_AFTER_SAVE = text("OPEN_AFTER_SAVE");
    return config;
}

} // namespace zef::exports
