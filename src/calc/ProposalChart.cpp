/*
 * Builds the data for a proposal line's sales picture and its tooltip from the central database.
 * sourceAvailable probes the daily sales source once, so a page can skip the picture. load then
 * reads one card's sales from the first counted day, sums them per calendar day and fills every
 * day up to today, so days and sales always have the same length. top and proposalChartTip only
 * read the filled data.
 */
#include "calc/ProposalChart.h"

#include "calc/CalcStatements.h"
#include "calc/ProposalExplanation.h"
#include "platform/RegionalFormat.h"
#include "platform/sql/DbError.h"
#include "services/Services.h"

#include <QHash>

#include <algorithm>

namespace zef {

double ProposalChartData::top() const
{
    // The floor of 1 keeps the picture's scale above zero when stock, minimum and every sale are 0
    // or negative.
    double top = std::max({1.0, zasoba, minimum});
    for (const double s : sales)
        top = std::max(top, s);
    return top;
}

QString proposalChartTip(const ProposalChartData &data, const RegionalFormat &regional)
{
    if (data.isEmpty())
        return {};
    double sum = 0;
    for (const double s : data.sales)
        sum += s;
    return QStringLiteral("Predaj za %1: %2 ks, zásoba: %3 ks, minimum: %4 ks")
        .arg(daysText(int(data.days.size())), regional.formatNumber(sum), regional.formatNumber(data.zasoba),
             regional.formatNumber(data.minimum));
}

QString proposalChartUnavailable()
{
    return QStringLiteral("Graf predajov nie je k dispozícii: centrálna databáza neposkytuje denné predaje.");
}

bool ProposalChart::sourceAvailable()
{
    // Any DbError, whatever its cause, counts as the source being absent.
    try {
        m_services.db.query(calcstatements::kDailySalesSource);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

ProposalChartData ProposalChart::load(const QString &kodId, int pocetDni, double zasoba, double minimum)
{
    ProposalChartData data;
    data.zasoba = zasoba;
    data.minimum = minimum;
    if (pocetDni < 1)
        return data;
    const QDate today = m_services.clock.today();
    // For pocetDni 3 and today the 10th, first is the 8th, so the 8th, 9th and 10th are drawn.
    const QDate first = today.addDays(-(pocetDni - 1));
    const SqlRows rows = m_services.db.query(
        calcstatements::kDailySales, {{QStringLiteral("partner"), m_services.state.Partner},
                                      {QStringLiteral("kod_id"), kodId},
                                      {QStringLiteral("den"), first.toString(QStringLiteral("dd.MM.yyyy"))}});
    QHash<QDate, double> sold;
    for (int r = 0; r < rows.count(); ++r) {
        const QVariant den = rows.value(r, 0);
        // The day column may arrive as a date or as a date with time; the time is dropped so that
        // rows of one day add up.
        const QDate day = den.typeId() == QMetaType::QDate ? den.toDate() : den.toDateTime().date();
        sold[day] += rows.value(r, 1).toDouble();
    }
    // A day without a row takes 0 from the hash's default.
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        data.days << day;
        data.sales << sold.value(day, 0);
    }
    return data;
}

} // namespace zef
