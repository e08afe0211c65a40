#include "import/ImportStatistics.h"

#include "platform/CodePage.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <QDir>
#include <QFile>

namespace zef {

namespace {

// The shop's name, found by the partner number that characters 1, 3, 5, 7
// and 9 of the line's identifier spell.
const QString kShopName = QStringLiteral(
    "where id=substr(oo.zef_identifikator,1,1)||substr(oo.zef_identifikator,3,1)||"
    "substr(oo.zef_identifikator,5,1)||substr(oo.zef_identifikator,7,1)||substr(oo.zef_identifikator,9,1)) "
    "as partnernazov \n");

// Pending lines whose card exists but is not in use.
const QString kBulkUnusedCards =
    QStringLiteral(
        "select kk.int_kod,kk.nazov, oo.pocet, oo.zef_identifikator,(select nazov from partneri \n") +
    kShopName +
    QStringLiteral("from objimport oo, karty kk where oo.int_kod=kk.int_kod and oo.partner=:partner and "
                   "kk.used=0 order by kk.int_kod");

// Pending lines whose internal code is no card at all.
const QString kBulkUnknownCodes =
    QStringLiteral("select oo.int_kod, oo.pocet, oo.zef_identifikator,(select nazov from partneri \n") +
    kShopName +
    QStringLiteral("from objimport oo where oo.int_kod not in (select int_kod from karty) and "
                   "oo.partner=:partner order by oo.int_kod");

const QString kSingleUnusedCards = QStringLiteral(
    "select kk.int_kod,kk.nazov, oo.pocet \n"
    "from objimport oo, karty kk where oo.int_kod=kk.int_kod and oo.partner=:partner and kk.used=0 "
    "order by kk.int_kod");

// The import orders of today and the two days before at the wholesaler.
const QString kRecentImportOrders = QStringLiteral(
    "select ol.datum,ol.id,ol.partner, ol.pocet_pol,(select nazov from miesta_dodania@kelto where "
    "rid=ol.miesto_dod) as parner_prevadzka,ol.suma_m, round(sum(((select hmotnost from sklad_karta@kelto "
    "where id=oo.kod_id)*oo.pocet)/1000),0) as hmotnost_kg \n"
    "from obj_odb_l@kelto ol, obj_odb_o@kelto oo where ol.rid=oo.rid_o and ol.datum>=trunc(sysdate)-2 and "
    "c_stamp.getuserc@kelto(ol.i_stamp)=1000 and ol.partner=34943 and ol.suma_m>0 \n"
    "group by ol.datum,ol.id,ol.partner, ol.pocet_pol,ol.miesto_dod,ol.suma_m order by ol.id");

} // namespace

ImportStatistics::ImportStatistics(Services &services) : m_services(services)
{
}

QString ImportStatistics::filePath(const QString &name) const
{
    return QDir(m_folder.isEmpty() ? QDir::currentPath() : m_folder).absoluteFilePath(name);
}

ImportStatistics::Variant ImportStatistics::bulkVariant()
{
    return m_services.GetINI(QStringLiteral("ImportObjPlatneKarty")) == QLatin1String("0")
               ? Variant::BulkUnknownCodes
               : Variant::BulkUnusedCards;
}

void ImportStatistics::captureNotOrdered()
{
    Capture capture;
    capture.partner = m_services.state.Partner;
    const QString set = m_services.GetINI(QStringLiteral("StatistikyImportu"));
    if (set == QLatin1String("1")) {
        if (bulkVariant() == Variant::BulkUnknownCodes)
            capture.bulkUnknownCodes = queryLines(kBulkUnknownCodes, true);
        else
            capture.bulkUnusedCards = queryLines(kBulkUnusedCards, true);
    } else if (set == QLatin1String("2")) {
        capture.single = queryLines(kSingleUnusedCards, true);
    }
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
        const std::optional<QStringList> &captured =
            variant == Variant::BulkUnusedCards    ? m_capture->bulkUnusedCards
            : variant == Variant::BulkUnknownCodes ? m_capture->bulkUnknownCodes
                                                   : m_capture->single;
        if (captured)
            return *captured;
    }
    switch (variant) {
    case Variant::BulkUnusedCards:
        return queryLines(kBulkUnusedCards, true);
    case Variant::BulkUnknownCodes:
        return queryLines(kBulkUnknownCodes, true);
    case Variant::Single:
        break;
    }
    return queryLines(kSingleUnusedCards, true);
}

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
    writeAnsiLines(filePath(name), lines);
}

void ImportStatistics::VykonajStatistikyImportuHromadne()
{
    const QString neobjednane = filePath(neobjednaneFileName());
    const QString sumare = filePath(sumareFileName());

    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - start"));
    QFile::remove(neobjednane);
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
    if (ZistiVelkostSuboru(neobjednane) > 0)
        m_services.shell.open(neobjednane);

    QFile::remove(sumare);
    const QStringList orders = queryLines(kRecentImportOrders, false);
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
    QFile::remove(neobjednane);
    m_services.LogovanieSubor(
        QStringLiteral("Statistiky importu - stat.varianta 2 - vyber tovarov used=0 jednotlivo"));
    const QStringList notOrdered = notOrderedLines(Variant::Single);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - statistika neobjednanych jednotlivo"));
    writeFile(neobjednaneFileName(), notOrdered);
    m_services.shell.open(neobjednane);
    m_services.LogovanieSubor(QStringLiteral("Statistiky importu - koniec"));
}

} // namespace zef
