/*
 * Writes the import statistics as CSV files in the working folder and opens them. It queries the
 * central database for pending lines that could not be ordered and for recent import orders, and
 * turns each row into one ";"-joined line. captureNotOrdered keeps a per-partner snapshot of the
 * not-ordered lines, and notOrderedLines prefers that snapshot to a fresh query, so the capture
 * has to be taken before the processing removes the pending lines. The setting StatistikyImportu
 * picks which list is captured, and ImportObjPlatneKarty picks unknown codes or unused cards for
 * bulk imports.
 */
#include "import/ImportStatistics.h"

#include "import/ImportStatements.h"
#include "platform/CodePage.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <QDir>
#include <QFile>

namespace zef {

ImportStatistics::ImportStatistics(Services &services) : m_services(services)
{
}

QString ImportStatistics::folder() const
{
    // An empty m_folder falls back to the settings folder; absolutePath resolves a relative
    // setting against the current directory.
    return QDir(m_folder.isEmpty() ? m_services.settings.folder() : m_folder).absolutePath();
}

QString ImportStatistics::filePath(const QString &name) const
{
    // Beside zef.ini by default: the start-up housekeeping tidies that folder,
    // whatever the current directory of a scheduled job.
    return QDir(folder()).absoluteFilePath(name);
}

ImportStatistics::Variant ImportStatistics::bulkVariant()
{
    // Only the exact value "0" selects unknown codes; an empty or any other value selects unused
    // cards.
    return m_services.GetINI(QStringLiteral("ImportObjPlatneKarty")) == QLatin1String("0")
               ? Variant::BulkUnknownCodes
               : Variant::BulkUnusedCards;
}

void ImportStatistics::captureNotOrdered()
{
    Capture capture;
    capture.partner = m_services.state.Partner;
    const QString set = m_services.GetINI(QStringLiteral("StatistikyImportu"));
    // "1" captures one bulk list and "2" the single list; any other value captures no list.
    if (set == QLatin1String("1")) {
        if (bulkVariant() == Variant::BulkUnknownCodes)
            capture.bulkUnknownCodes = queryLines(importstatements::kBulkUnknownCodes, true);
        else
            capture.bulkUnusedCards = queryLines(importstatements::kBulkUnusedCards, true);
    } else if (set == QLatin1String("2")) {
        capture.single = queryLines(importstatements::kSingleUnusedCards, true);
    }
    // The capture is stored even when no list was taken, so its lists stay nullopt and
    // notOrderedLines falls back to querying.
    m_capture = capture;
}

void ImportStatistics::clearCapture()
{
    m_capture.reset();
}

QStringList ImportStatistics::notOrderedLines(Variant variant)
{
    // What was captured before the processing removed the lines, when it was
    // captured for this partner; otherwise what is pending now.
    if (m_capture && m_capture->partner == m_services.state.Partner) {
        // The list for the asked variant is chosen here; nullopt means it was not captured, while
        // a captured empty list is returned as empty.
        const std::optional<QStringList> &captured =
            variant == Variant::BulkUnusedCards    ? m_capture->bulkUnusedCards
            : variant == Variant::BulkUnknownCodes ? m_capture->bulkUnknownCodes
                                                   : m_capture->single;
        if (captured)
            return *captured;
    }
    switch (variant) {
    case Variant::BulkUnusedCards:
        return queryLines(importstatements::kBulkUnusedCards, true);
    case Variant::BulkUnknownCodes:
        return queryLines(importstatements::kBulkUnknownCodes, true);
    case Variant::Single:
        // Breaking out lets the single query after the switch also serve any value outside the
        // enum.
        break;
    }
    return queryLines(importstatements::kSingleUnusedCards, true);
}

// Each row becomes one line of regionally formatted fields joined by ";", with no header line; the
// recent-orders statement binds no partner.
QStringList ImportStatistics::queryLines(const QString &sql, bool bindPartner)
{
    QVariantMap binds;
    if (bindPartner)
        binds.insert(QStringLiteral("partner"), numberBind(m_services.state.Partner));
    const SqlRows rows = m_services.db.query(sql, binds);
    QStringList lines;
    lines.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        QStringList columns;
        for (int c = 0; c < rows.columns.size(); ++c)
            columns << m_services.regional.fieldText(rows.value(r, c));
        lines << columns.join(u';');
    }
    return lines;
}

void ImportStatistics::writeFile(const QString &name, const QStringList &lines)
{
    // Replaces the previous statistics only once the new file is complete.
    writeAnsiLines(filePath(name), lines);
}

void ImportStatistics::VykonajStatistikyImportuHromadne()
{
    const QString neobjednane = filePath(neobjednaneFileName());
    const QString sumare = filePath(sumareFileName());

    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - start"));
    const Variant variant = bulkVariant();
    if (variant == Variant::BulkUnusedCards)
        m_services.LogovanieSubor(
            QStringLiteral("Statistiky importu - stat.varianta 1 - vyber tovarov used=0"));
    else
        m_services.LogovanieSubor(
            QStringLiteral("Statistiky importu - stat.varianta 2 - vyber nenajdenych int.kodov"));
    const QStringList notOrdered = notOrderedLines(variant);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - statistika neobjednanych"));
    writeFile(neobjednaneFileName(), notOrdered);
    // The file is opened only when its size is above zero, so an empty statistics does not open
    // the viewer.
    if (ZistiVelkostSuboru(neobjednane) > 0)
        m_services.shell.open(neobjednane);

    const QStringList orders = queryLines(importstatements::kRecentImportOrders, false);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - statistika poctov, hmotnosti"));
    writeFile(sumareFileName(), orders);
    if (ZistiVelkostSuboru(sumare) > 0)
        m_services.shell.open(sumare);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - koniec"));
}

void ImportStatistics::VykonajStatistikyImportuJednotlivo()
{
    const QString neobjednane = filePath(neobjednaneFileName());
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - start"));
    m_services.LogovanieSubor(
        QStringLiteral("Statistiky importu - stat.varianta 2 - vyber tovarov used=0 jednotlivo"));
    const QStringList notOrdered = notOrderedLines(Variant::Single);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - statistika neobjednanych jednotlivo"));
    writeFile(neobjednaneFileName(), notOrdered);
    // Unlike the bulk statistics, this opens the file even when it has no lines.
    m_services.shell.open(neobjednane);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - koniec"));
}

} // namespace zef
