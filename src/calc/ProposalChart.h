#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace zef {

class RegionalFormat;
struct Services;

// What the small picture of a proposal line draws: the daily sales of the
// days the proposal counts (the oldest first, a day without sales as 0), and
// the card's stock and minimum as two levels.
struct ProposalChartData {
    QList<QDate> days;
    QList<double> sales;
    double zasoba = 0;
    double minimum = 0;

    bool isEmpty() const { return days.isEmpty(); }
    // The highest value the picture must hold (at least 1).
    double top() const;
};

// The picture's tooltip: the days counted, the sales, stock and minimum, in
// the regional form ("Predaj za 5 dní: 12,5 ks, ...").
QString proposalChartTip(const ProposalChartData &data, const RegionalFormat &regional);

// Why the picture is not drawn when the central database keeps no daily sales.
QString proposalChartUnavailable();

// Reads the daily sales of one card with one query on the central database.
class ProposalChart {
public:
    explicit ProposalChart(Services &services) : m_services(services) {}

    // Whether the central database keeps the daily sales the picture draws
    // (a central database need not hold them): asked once per page entry,
    // not found out by a failing read at every row.
    bool sourceAvailable();

    // The pocetDni days up to today (the days ZEF.GetPredaj sums); zasoba and
    // minimum are the line's own figures. No days for pocetDni below 1.
    ProposalChartData load(const QString &kodId, int pocetDni, double zasoba, double minimum);

private:
    Services &m_services;
};

} // namespace zef
